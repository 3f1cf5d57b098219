#include <zentrin/regularfile.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zentrin {

RegularFile::RegularFile(const QString &fileName, QObject *parent)
    : QFile(fileName, parent)
    , m_fileName(fileName)
{ }

RegularFile::RegularFile(QObject *parent)
    : QFile(parent)
{ }

RegularFile::~RegularFile() = default;

void RegularFile::setFileName(const QString &fileName)
{
    if (!isOpen())
        m_fileName = fileName;
    QFile::setFileName(fileName);
}

// A QFile opened from a descriptor forgets its name.
QString RegularFile::fileName() const
{
    return m_fileName;
}

bool RegularFile::open(OpenMode mode)
{
    if (isOpen())
        return QFile::open(mode); // warns, as QFile does
    if (mode & (WriteOnly | Append | Truncate | NewOnly)) {
        setErrorString(QStringLiteral("opens only for reading"));
        return false;
    }
    // Without O_NONBLOCK, opening a FIFO waits for a writer; with it, the open returns
    // at once and the type of what it opened decides.
    const int descriptor
        = ::open(QFile::encodeName(m_fileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        setErrorString(qt_error_string(errno));
        return false;
    }
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        setErrorString(QStringLiteral("not a regular file"));
        return false;
    }
    // Reads of a regular file do not block in any case; the flag goes so that none
    // of the file's later users meets it.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags == -1 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        const int error = errno;
        ::close(descriptor);
        setErrorString(qt_error_string(error));
        return false;
    }
    if (!QFile::open(descriptor, mode, AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
}

} // namespace Zentrin
