/*
 * Serves an archive member as a random-access device by inflating all of it into memory. open()
 * inflates once to learn the size. readData() copies from m_bytes and has inflate() fill them
 * again when they were dropped, so while not kept open each read inflates the whole member,
 * however few bytes it asks for.
 */
#include "memberfiledevice_p.h"

#include "ziparchive_p.h"

#include <cstring>

namespace Zentrin {

MemberFileDevice::MemberFileDevice(const QString &fileName, const QString &memberName)
    : m_file(fileName)
    , m_memberName(memberName)
{ }

MemberFileDevice::~MemberFileDevice() = default;

bool MemberFileDevice::open(OpenMode mode)
{
    if (mode != ReadOnly || isOpen())
        return false;
    m_file.keepFileOpen(true);
    const bool inflated = m_file.open(ReadOnly) && inflate();
    m_file.keepFileOpen(false);
    if (!inflated) {
        m_file.close();
        m_bytes = QByteArray();
        setErrorString(QStringLiteral("cannot read the entry %1 of %2").arg(m_memberName, m_file.fileName()));
        return false;
    }
    m_size = m_bytes.size();
    if (!m_keep)
        m_bytes = QByteArray();
    return QIODevice::open(mode | Unbuffered);
}

void MemberFileDevice::close()
{
    m_bytes = QByteArray();
    m_file.close();
    QIODevice::close();
}

void MemberFileDevice::keepFileOpen(bool keep)
{
    m_keep = keep;
    if (!keep)
        m_bytes = QByteArray();
}

bool MemberFileDevice::inflate()
{
    // Null means not held. An empty member is stored below as a non-null empty array, so it is not
    // inflated again while kept.
    if (!m_bytes.isNull())
        return true;
    if (m_stale)
        return false;
    // One descriptor for the directory's read and the member's.
    const KeptOpen kept(&m_file);
    ZipArchive archive(&m_file);
    const ZipEntry *member = archive.open(ReadOnly) ? archive.directory()->file(m_memberName) : nullptr;
    // Stays Unreadable when the archive does not open or the member is missing, so both end in the
    // failure branch.
    ZipEntry::ReadError error = ZipEntry::ReadError::Unreadable;
    QByteArray bytes = member ? member->read(&error) : QByteArray();
    // An archive that changed in place inflates to other bytes, if at all.
    if (error != ZipEntry::ReadError::None || (m_size >= 0 && bytes.size() != m_size)) {
        // Until a first open() has succeeded no size is known, so a failure then does not count as
        // a change.
        m_stale = m_size >= 0;
        return false;
    }
    m_bytes = bytes.isNull() ? QByteArray("") : std::move(bytes);
    return true;
}

qint64 MemberFileDevice::readData(char *data, qint64 maxSize)
{
    const qint64 available = m_size - pos();
    if (available <= 0)
        return available == 0 ? 0 : -1;
    if (!inflate())
        return -1;
    const qint64 count = std::min(maxSize, available);
    std::memcpy(data, m_bytes.constData() + pos(), size_t(count));
    if (!m_keep)
        m_bytes = QByteArray();
    return count;
}

} // namespace Zentrin
