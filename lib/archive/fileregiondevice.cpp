/*
 * Reads a region of a file on request and gives up once the file is no longer the one first
 * opened. open() checks the region against the file's size and records an identity. Reads then go
 * through readData() and readFile() to descriptor(), which reopens the file when no descriptor is
 * held and compares the identity again. The keep flag decides whether the descriptor and the
 * read-ahead survive a read, and KeptOpen sets that flag for one scope.
 */
#include "fileregiondevice_p.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Zentrin {

namespace {

int openFile(const QString &fileName)
{
    int fd;
    // Without O_NONBLOCK, opening a FIFO waits for a writer; with it, the open returns
    // and the type check refuses the FIFO. Reads of a regular file do not heed the flag.
    do {
        fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

FileRegionDevice::Identity FileRegionDevice::identityOf(const struct stat &status)
{
    return { qint64(status.st_size), qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
             quint64(status.st_ino), quint64(status.st_dev) };
}

FileRegionDevice::FileRegionDevice(const QString &fileName, qint64 offset, qint64 size)
    : m_fileName(fileName)
    , m_offset(offset)
    , m_size(size)
{ }

FileRegionDevice::~FileRegionDevice()
{
    release();
}

bool FileRegionDevice::open(OpenMode mode)
{
    if (mode != ReadOnly || isOpen() || m_offset < 0)
        return false;
    const int fd = openFile(m_fileName);
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        setErrorString(QStringLiteral("cannot open %1").arg(m_fileName));
        return false;
    }
    m_identity = identityOf(status);
    if (m_size < 0)
        m_size = m_identity.size - m_offset;
    // With a file of 1000 bytes, offset 200 and size -1 give a region of 800, while offset 1200
    // gives -200 and is refused here.
    if (m_size < 0 || m_offset + m_size > m_identity.size) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_stale = false;
    if (!m_keep)
        release();
    return QIODevice::open(mode | Unbuffered);
}

void FileRegionDevice::close()
{
    release();
    QIODevice::close();
}

void FileRegionDevice::keepFileOpen(bool keep)
{
    m_keep = keep;
    if (!keep)
        release();
}

int FileRegionDevice::descriptor()
{
    // Stale lasts until the next successful open(): a file that gets its old identity back in
    // between is still refused.
    if (m_fd >= 0 || m_stale)
        return m_stale ? -1 : m_fd;
    const int fd = openFile(m_fileName);
    struct stat status;
    if (fd >= 0 && ::fstat(fd, &status) == 0 && identityOf(status) == m_identity) {
        m_fd = fd;
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    m_stale = true;
    setErrorString(QStringLiteral("%1 changed since it was read").arg(m_fileName));
    return -1;
}

void FileRegionDevice::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_readAhead.clear();
}

qint64 FileRegionDevice::readData(char *data, qint64 maxSize)
{
    const qint64 at = pos();
    const qint64 available = m_size - at;
    if (available <= 0)
        return available == 0 ? 0 : -1;
    if (m_stale)
        return -1;
    const qint64 wanted = std::min(maxSize, available);
    // While kept open, the small reads of a run (a member's local header, then its first
    // bytes, then the next member's header) come from one read of the file.
    if (m_keep && wanted < readAheadSize) {
        const qint64 held = m_readAhead.size();
        // With 960 bytes held from 0, a read of 30 at 950 ends at 980, so a new block is read from
        // 950. The block is never shorter than wanted, which is below readAheadSize and within
        // available.
        if (at < m_readAheadStart || at + wanted > m_readAheadStart + held) {
            const qint64 length = std::min(readAheadSize, available);
            m_readAhead.resize(length);
            // m_keep is set here, so readFile() does not call release(), which would clear the
            // buffer being filled.
            if (!readFile(m_readAhead.data(), at, length)) {
                m_readAhead.clear();
                return -1;
            }
            m_readAheadStart = at;
        }
        std::memcpy(data, m_readAhead.constData() + (at - m_readAheadStart), size_t(wanted));
        return wanted;
    }
    return readFile(data, at, wanted) ? wanted : -1;
}

bool FileRegionDevice::readFile(char *data, qint64 at, qint64 length)
{
    const int fd = descriptor();
    if (fd < 0)
        return false;
    qint64 done = 0;
    while (done < length) {
        // pread() takes an absolute position, here region offset plus position plus bytes done,
        // and may return less than asked, so the loop goes on from there.
        const ssize_t read = ::pread(fd, data + done, size_t(length - done), off_t(m_offset + at + done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        done += read;
    }
    if (!m_keep)
        release();
    // Fewer bytes than the region holds: the file shrank in place.
    if (done < length) {
        m_stale = true;
        return false;
    }
    return true;
}

FileBackedDevice::KeptOpen::KeptOpen(QIODevice *device)
    : m_device(dynamic_cast<FileBackedDevice *>(device))
{
    if (m_device) {
        m_wasKept = m_device->m_keep;
        m_device->m_keep = true;
    }
}

FileBackedDevice::KeptOpen::~KeptOpen()
{
    // Only the scope that found the flag unset releases, so a nested KeptOpen leaves the file open
    // for the outer one.
    if (m_device && !m_wasKept)
        m_device->keepFileOpen(false);
}

} // namespace Zentrin
