/*
 * Opens a ZIP archive on a QIODevice through libzip and serves its members as a tree of
 * directories and entries. open() creates the libzip handle and buildTree() then splits the flat
 * member names into arrays of entries, directories and child lists, which refer to one another by
 * index and are found through a hash table. Entries and directories hold a pointer back to the
 * archive and forward lookups and reads to it, so they are valid only while it lives. Apart from
 * libzip, readLayout() parses the archive's own records; ambiguity() uses that to explain why two
 * readers could disagree, and storedRegions() to find members whose bytes can be read in place.
 */
#include "ziparchive_p.h"

#include "fileregiondevice_p.h"
#include "wtf8_p.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QVarLengthArray>
#include <QtEndian>

#include <zip.h>

#include <algorithm>
#include <cstring>

namespace Zentrin {

namespace {

// Sizes and signatures of the ZIP records that the layout check reads itself.
constexpr qsizetype localHeaderSize = 30;
// These sizes cover the fixed part of a record. Names, extra fields and comments follow it with
// lengths stated inside it, so a record's full size is this constant plus those lengths.
constexpr qsizetype centralHeaderSize = 46;
constexpr qsizetype endRecordSize = 22;
constexpr qsizetype zip64LocatorSize = 20;
constexpr qsizetype zip64EndRecordSize = 56;
constexpr quint32 localHeaderSignature = 0x04034b50;
constexpr quint32 centralHeaderSignature = 0x02014b50;
constexpr quint32 endSignature = 0x06054b50;
constexpr quint32 zip64EndSignature = 0x06064b50;
constexpr quint32 zip64LocatorSignature = 0x07064b50;
constexpr quint32 dataDescriptorSignature = 0x08074b50;
constexpr quint16 zip64ExtraField = 0x0001;
constexpr quint16 dataDescriptorFlag = 0x0008;
// Traditional and strong encryption.
constexpr quint16 encryptedFlags = 0x0001 | 0x0040;
constexpr quint16 storedMethod = 0;

// The value at `at`, which the caller has checked to lie inside the bytes.
template<typename T>
T littleEndian(const QByteArray &bytes, qsizetype at)
{
    // Record fields start at any byte offset; qFromLittleEndian accepts an unaligned pointer,
    // where a plain cast and dereference would not be allowed.
    return qFromLittleEndian<T>(bytes.constData() + at);
}

// Folds libzip's many codes into the few that callers tell apart. Any code without a case becomes
// Unreadable, even ZIP_ER_OK, so call it only after a failure.
ZipEntry::ReadError readErrorOf(int zipError)
{
    switch (zipError) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP:
        return ZipEntry::ReadError::Encrypted;
    case ZIP_ER_COMPNOTSUPP:
        return ZipEntry::ReadError::UnsupportedCompression;
    case ZIP_ER_CRC:
        return ZipEntry::ReadError::ChecksumMismatch;
    default:
        return ZipEntry::ReadError::Unreadable;
    }
}

} // namespace

// A libzip source that reads through a QIODevice without copying it up front.
// It keeps its own offset, so the device's position is only borrowed for each read,
// and the size taken at the start, which a file would otherwise ask the system for
// at every seek.
struct ZipArchive::DeviceSource
{
    // Not owned. It has to stay alive and readable for as long as the libzip handle that uses this
    // source.
    QIODevice *device = nullptr;
    zip_uint64_t size = 0;
    zip_uint64_t offset = 0;
    // Holds the reason for the last failed command until libzip fetches it with ZIP_SOURCE_ERROR.
    // openZip() initialises it before libzip can call back.
    zip_error_t error;

    // libzip drives the source through this one function, one command per call. A negative result
    // means failure, and the matching code must be in the error member by then, because libzip
    // asks for it in a separate call.
    static zip_int64_t callback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *self = static_cast<DeviceSource *>(userdata);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            self->offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // The seek is needed for every read: readRaw() and a second source opened by
            // ambiguity() move the position of the same device in between.
            if (!self->device->seek(qint64(self->offset))) {
                zip_error_set(&self->error, ZIP_ER_SEEK, 0);
                return -1;
            }
            const qint64 read = self->device->read(static_cast<char *>(data), qint64(length));
            if (read < 0) {
                zip_error_set(&self->error, ZIP_ER_READ, 0);
                return -1;
            }
            // Advances by what was really read, not by what was asked for. A short read is
            // allowed, and libzip takes 0 as the end of the data.
            self->offset += zip_uint64_t(read);
            return read;
        }
        case ZIP_SOURCE_CLOSE:
            // The device stays open, since later member reads and raw reads still use it.
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *stat = static_cast<zip_stat_t *>(data);
            zip_stat_init(stat);
            stat->size = self->size;
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->error, data, length);
        case ZIP_SOURCE_SEEK: {
            // Decodes the seek request in the data argument and rejects a target outside the
            // archive, setting the error itself, so a failure only needs to be passed on.
            const zip_int64_t offset
                = zip_source_seek_compute_offset(self->offset, self->size, data, length, &self->error);
            if (offset < 0)
                return -1;
            self->offset = zip_uint64_t(offset);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return zip_int64_t(self->offset);
        // The struct belongs to the unique_ptr filled by openZip(), so deleting it here would free
        // it twice.
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // SEEK and TELL mark the source as seekable, which libzip needs to reach the central
            // directory at the end. No write command is listed, so the source is read-only. The
            // final -1 ends the variable argument list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        default:
            zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// Decompresses the whole member into memory and wraps it in a buffer, so the device does not
// depend on the archive afterwards. Null means an error; an empty member gives a valid device with
// no bytes.
std::unique_ptr<QIODevice> ZipEntry::createDevice(ReadError *error) const
{
    ReadError status = ReadError::Unreadable;
    const QByteArray bytes = read(&status);
    if (error)
        *error = status;
    if (status != ReadError::None)
        return nullptr;
    auto buffer = std::make_unique<QBuffer>();
    // The data must be set before the buffer is opened, because QBuffer ignores setData() while
    // open. It shares the array, so the local variable may go out of scope.
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

QByteArray ZipEntry::read(ReadError *error) const
{
    return read(ZipArchive::maximumMemberSize, error);
}

// Gives an empty array for an entry without a member index, such as a directory, and also when
// reading fails, so callers cannot tell these from an empty member.
QByteArray ZipEntry::readPrefix(qint64 length) const
{
    return m_archive && m_index >= 0 ? m_archive->readPrefix(m_index, length) : QByteArray();
}

// A caller can lower the size limit but not raise it above maximumMemberSize. An entry with no
// member behind it reports Unreadable. The local status is there because the archive's read()
// writes through its error pointer unconditionally, while callers here may pass null.
QByteArray ZipEntry::read(qint64 limit, ReadError *error) const
{
    ReadError status = ReadError::Unreadable;
    QByteArray bytes;
    if (m_archive && m_index >= 0)
        bytes = m_archive->read(m_index, std::min(limit, ZipArchive::maximumMemberSize), &status);
    if (error)
        *error = status;
    return bytes;
}

// Looks up one level only. Stored names are single path parts without slashes, so "a/b" matches
// nothing here; a caller has to step through "a" first.
const ZipEntry *ZipDirectory::entry(const QString &name) const
{
    return m_archive->find(this, name);
}

// Returns null both for a missing name and for an entry that is not a file.
const ZipEntry *ZipDirectory::file(const QString &name) const
{
    const ZipEntry *entry = m_archive->find(this, name);
    return entry && entry->isFile() ? entry : nullptr;
}

QStringList ZipDirectory::entryNames() const
{
    QStringList names;
    names.reserve(m_childCount);
    // A directory's children are one unbroken run of m_children, and each element there is an
    // index into m_entries. With m_firstChild 5 and m_childCount 3, the run is elements 5, 6 and
    // 7.
    for (quint32 i = m_firstChild; i < m_firstChild + m_childCount; ++i)
        names.append(m_archive->m_entries[m_archive->m_children[i]].name());
    return names;
}

// The pointers lead into the archive's own entry array, which does not change once open() has
// built the tree. They end with the archive.
QList<const ZipEntry *> ZipDirectory::entries() const
{
    QList<const ZipEntry *> entries;
    entries.reserve(m_childCount);
    for (quint32 i = m_firstChild; i < m_firstChild + m_childCount; ++i)
        entries.append(&m_archive->m_entries[m_archive->m_children[i]]);
    return entries;
}

ZipArchive::ZipArchive(QIODevice *device)
    : m_device(device)
{ }

// Discarding closes the handle without writing anything. It has to happen in the destructor body,
// while m_source and m_bytes still exist, because the handle reads through them.
ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

// Succeeds at most once per archive, and only for exactly ReadOnly: a mode with further flags
// added is refused. A failure leaves m_zip null, which the methods that can be called without an
// open archive test for.
bool ZipArchive::open(QIODevice::OpenMode mode)
{
    if (m_zip || mode != QIODevice::ReadOnly || !m_device || !m_device->isReadable())
        return false;
    // libzip takes an empty source for a new, empty archive; for a reader it is no archive.
    if (m_device->size() <= 0)
        return false;

    // QByteArray shares its data, so this makes no copy. The reference held here keeps alive the
    // bytes that libzip's buffer source points into.
    if (auto *buffer = qobject_cast<QBuffer *>(m_device))
        m_bytes = buffer->data();
    int zipError = ZIP_ER_OK;
    m_zip = openZip(ZIP_RDONLY, &m_source, &zipError);
    if (!m_zip)
        return false;
    buildTree();
    return true;
}

// Opens an independent libzip handle, used for the archive itself and again for the stricter check
// in ambiguity(). Each handle needs a DeviceSource of its own because the read offset lives there,
// and the caller must keep that source alive longer than the handle. For a QBuffer the source
// stays null. On failure the result is null and the code is in zipError.
zip *ZipArchive::openZip(int flags, std::unique_ptr<DeviceSource> *source, int *zipError) const
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *zipSource = nullptr;
    if (qobject_cast<QBuffer *>(m_device)) {
        // The 0 tells libzip not to free the bytes, which belong to m_bytes.
        zipSource = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    } else {
        *source = std::make_unique<DeviceSource>();
        (*source)->device = m_device;
        (*source)->size = zip_uint64_t(m_device->size());
        zip_error_init(&(*source)->error);
        zipSource = zip_source_function_create(&DeviceSource::callback, source->get(), &error);
    }
    zip *opened = nullptr;
    if (zipSource) {
        // Success hands the source over to the libzip handle, which frees it later. On failure it
        // still belongs to this function and has to be freed here.
        opened = zip_open_from_source(zipSource, flags, &error);
        if (!opened)
            zip_source_free(zipSource);
    }
    *zipError = zip_error_code_zip(&error);
    zip_error_fini(&error);
    return opened;
}

// Returns the first reason why another reader could see different content, or an empty string if
// none is found or the archive is not open. The findings of buildTree() come first since they cost
// no reading; the raw layout is examined last, after libzip's own checks pass.
QString ZipArchive::ambiguity() const
{
    if (!m_zip)
        return {};
    // The full names are shown because they can differ although the paths are equal: "a/b" and
    // "a//b" both split into "a" and "b" and end up at one entry.
    if (m_sharedPath[0] >= 0) {
        const auto nameOf = [this](qint64 index) {
            return QString::fromUtf8(zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS));
        };
        return QStringLiteral("the members \"%1\" and \"%2\" are one file to this reader")
            .arg(nameOf(m_sharedPath[0]), nameOf(m_sharedPath[1]));
    }
    // Members "a" and "a/b" lead here: "a" gets a member index from the first and a directory from
    // the second.
    for (const ZipEntry &entry : m_entries) {
        if (entry.m_index >= 0 && entry.m_directory)
            return QStringLiteral("\"%1\" is both a file and a directory").arg(entry.name());
    }
    // libzip's stricter reading compares every local header with its directory record.
    std::unique_ptr<DeviceSource> source;
    int zipError = ZIP_ER_OK;
    // ZIP_CHECKCONS takes effect only while opening, so a second handle is opened for the check
    // and dropped at once, before its source goes out of scope.
    if (zip *checked = openZip(ZIP_RDONLY | ZIP_CHECKCONS, &source, &zipError)) {
        zip_discard(checked);
        return layoutAmbiguity();
    }
    switch (zipError) {
    case ZIP_ER_EXISTS:
        return QStringLiteral("two members have the same name");
    case ZIP_ER_INCONS:
        return QStringLiteral("a member's local header differs from its central directory record");
    default:
        return QStringLiteral("the archive fails the ZIP format's consistency checks");
    }
}

// Returns bytes of the archive itself, cut off at its end: 30 bytes from offset 90 of a 100-byte
// archive give 10. Callers must therefore check the size they got. Offsets taken from 64-bit
// fields can turn negative in the cast to qint64, and these give an empty array too.
QByteArray ZipArchive::readRaw(qint64 offset, qint64 length) const
{
    const qint64 size = m_device->size();
    if (offset < 0 || offset >= size || length <= 0)
        return {};
    length = std::min(length, size - offset);
    if (!m_bytes.isEmpty())
        return m_bytes.mid(offset, length);
    // Moves the device's position and does not put it back.
    return m_device->seek(offset) ? m_device->read(length) : QByteArray();
}

// The central directory's records, each with the start of its local header.
struct ZipArchive::Layout
{
    // What a central directory record says of where its member lies and what it holds.
    struct Member
    {
        // Offset and sizes start as the record's 32-bit values and are replaced by 64-bit ones
        // where a Zip64 field supplies them.
        quint64 offset = 0;
        quint64 compressedSize = 0;
        quint64 uncompressedSize = 0;
        quint32 crc = 0;
        quint16 flags = 0;
        quint16 method = 0;
        // Set when the record has a Zip64 extra field, whether or not a value was taken from it.
        // It decides the width of the sizes in a data descriptor.
        bool zip64 = false;
        QByteArray name;
        // The local header and as many bytes after it as the record's name has; shorter
        // when the archive ends first.
        QByteArray local;
    };

    quint64 directoryOffset = 0;
    // In central directory order, which is the order of libzip's indices.
    std::vector<Member> members;
    // Why the end records and the directory do not agree; empty when they do.
    QString problem;
};

// Works backwards from the end record to the central directory, then walks the directory's
// records. A problem with the end records returns early, with no members listed. The archive must
// be open, because the member count is compared with libzip's.
ZipArchive::Layout ZipArchive::readLayout() const
{
    Layout layout;
    const qint64 size = m_device->size();
    // The end record is the last one whose comment runs to the end of the archive.
    const qint64 tailStart = std::max<qint64>(0, size - endRecordSize - 0xFFFF);
    // A comment has at most 65,535 bytes, so the end record starts within the last 65,557 bytes. A
    // smaller archive is read whole.
    const QByteArray tail = readRaw(tailStart, size - tailStart);
    // The search starts at the last place where a whole record fits, which keeps the reads below
    // in bounds, and is negative for an archive under 22 bytes. In a 1000-byte tail with a 5-byte
    // comment it goes from 978 down to 973, where 973 + 22 + 5 reaches the end.
    qsizetype end = tail.size() - endRecordSize;
    while (end >= 0
           && (littleEndian<quint32>(tail, end) != endSignature
               || end + endRecordSize + littleEndian<quint16>(tail, end + 20) != tail.size()))
        --end;
    if (end < 0) {
        layout.problem = QStringLiteral("bytes follow the end of the central directory");
        return layout;
    }
    quint64 count = littleEndian<quint16>(tail, end + 10);
    quint64 directorySize = littleEndian<quint32>(tail, end + 12);
    quint64 directoryOffset = littleEndian<quint32>(tail, end + 16);
    quint64 directoryEnd = quint64(tailStart + end);
    // All ones in a field say that the real value is in the Zip64 end record, found through a
    // locator directly before the end record. An archive may also truly hold 65,535 members, so a
    // missing locator is no error here: the plain values stay and the checks below judge them.
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
        const QByteArray locator = readRaw(qint64(directoryEnd) - zip64LocatorSize, zip64LocatorSize);
        if (locator.size() == zip64LocatorSize && littleEndian<quint32>(locator, 0) == zip64LocatorSignature) {
            const quint64 recordOffset = littleEndian<quint64>(locator, 8);
            const QByteArray record = readRaw(qint64(recordOffset), zip64EndRecordSize);
            if (record.size() == zip64EndRecordSize && littleEndian<quint32>(record, 0) == zip64EndSignature) {
                count = littleEndian<quint64>(record, 32);
                directorySize = littleEndian<quint64>(record, 40);
                directoryOffset = littleEndian<quint64>(record, 48);
                // With a Zip64 end record, the directory has to end where that record starts, not
                // at the plain end record.
                directoryEnd = recordOffset;
            }
        }
    }
    // A directory of 100 bytes at offset 900 must be followed by its end record at 1000. If 10
    // bytes were put in front of the archive, the record would sit at 1010 and the stated offsets
    // would no longer match.
    if (directoryOffset + directorySize != directoryEnd) {
        layout.problem = QStringLiteral("bytes lie between the central directory and its end");
        return layout;
    }
    layout.directoryOffset = directoryOffset;

    const QByteArray directory = readRaw(qint64(directoryOffset), qint64(directorySize));
    // An incomplete or foreign record ends the loop without an error of its own. The count
    // comparison after the loop reports members that were not reached.
    for (qsizetype at = 0; at + centralHeaderSize <= directory.size()
         && littleEndian<quint32>(directory, at) == centralHeaderSignature;) {
        Layout::Member record;
        record.flags = littleEndian<quint16>(directory, at + 8);
        record.method = littleEndian<quint16>(directory, at + 10);
        record.crc = littleEndian<quint32>(directory, at + 16);
        record.compressedSize = littleEndian<quint32>(directory, at + 20);
        record.uncompressedSize = littleEndian<quint32>(directory, at + 24);
        const qsizetype nameSize = littleEndian<quint16>(directory, at + 28);
        const qsizetype extraSize = littleEndian<quint16>(directory, at + 30);
        // The start of the next record. A name of 5 bytes, an extra field of 20 and no comment put
        // it 46 + 5 + 20 = 71 bytes further on.
        const qsizetype next
            = at + centralHeaderSize + nameSize + extraSize + littleEndian<quint16>(directory, at + 32);
        record.offset = littleEndian<quint32>(directory, at + 42);
        // Has to precede the reads of name and extra fields, which rely on the whole record lying
        // inside the directory.
        if (next > directory.size())
            break;
        record.name = directory.mid(at + centralHeaderSize, nameSize);
        // The Zip64 field holds, in this order, the values whose 32-bit fields are all ones.
        const qsizetype extraEnd = at + centralHeaderSize + nameSize + extraSize;
        // Each extra field is a 2-byte id, a 2-byte length and its data. A length that runs past
        // the record is cut at extraEnd, and every round moves on by at least the 4 header bytes,
        // so the loop ends.
        for (qsizetype field = at + centralHeaderSize + nameSize; field + 4 <= extraEnd;) {
            const qsizetype fieldEnd = std::min(field + 4 + littleEndian<quint16>(directory, field + 2), extraEnd);
            if (littleEndian<quint16>(directory, field) == zip64ExtraField) {
                record.zip64 = true;
                qsizetype value = field + 4;
                // Values that fit their 32-bit field are skipped and take no space here. If only
                // the offset is all ones, the first 8 bytes are the offset; if both sizes are too,
                // the offset comes after 16 bytes.
                for (quint64 *target : { &record.uncompressedSize, &record.compressedSize, &record.offset }) {
                    if (*target == 0xFFFFFFFF && value + 8 <= fieldEnd) {
                        *target = littleEndian<quint64>(directory, value);
                        value += 8;
                    }
                }
            }
            field = fieldEnd;
        }
        // Read at once with the header: a stored member's region needs the local name.
        record.local = record.offset <= quint64(size) ? readRaw(qint64(record.offset), localHeaderSize + nameSize)
                                                      : QByteArray();
        layout.members.push_back(std::move(record));
        at = next;
    }
    // The records must match both the announced count and libzip's. The second comparison is what
    // lets storedRegions() use a libzip index as an index into members.
    if (layout.members.size() != count || qint64(layout.members.size()) != zip_get_num_entries(m_zip, 0))
        layout.problem = QStringLiteral("the central directory does not hold the members its end announces");
    return layout;
}

// A layout with a problem may lack its members, so their positions are examined only when the
// directory itself was read without one.
QString ZipArchive::layoutAmbiguity() const
{
    const Layout layout = readLayout();
    return layout.problem.isEmpty() ? layoutProblem(layout) : layout.problem;
}

// Walks the members by position and tracks in expected where the next one has to start. A member
// at 0 with a 5-byte name, no extra field and 10 bytes of data puts the next at 30 + 5 + 10 = 45.
// Returns the first mismatch, or an empty string if the chain ends exactly at the central
// directory.
QString ZipArchive::layoutProblem(const Layout &layout) const
{
    // Members lie one after another from the first byte to the central directory, so that
    // a reader that walks the local headers finds the same members.
    std::vector<const Layout::Member *> records;
    records.reserve(layout.members.size());
    for (const Layout::Member &member : layout.members)
        records.push_back(&member);
    // The directory may list members in another order than they lie in the file. Sorting pointers
    // leaves layout.members in libzip's order. Two records with one offset end up side by side,
    // and the second is reported as an overlap.
    std::sort(records.begin(), records.end(),
              [](const Layout::Member *a, const Layout::Member *b) { return a->offset < b->offset; });
    const quint64 directoryOffset = layout.directoryOffset;
    quint64 expected = 0;
    const Layout::Member *previous = nullptr;
    for (const Layout::Member *record : records) {
        // For the first member expected is 0, so a mismatch there can only be leading bytes. The
        // messages after that may use previous, which is set from the second member on.
        if (record->offset != expected) {
            if (!previous)
                return QStringLiteral("%1 bytes come before the first member").arg(record->offset);
            if (record->offset < expected)
                return QStringLiteral("the members \"%1\" and \"%2\" overlap")
                    .arg(QString::fromUtf8(previous->name), QString::fromUtf8(record->name));
            return QStringLiteral("%1 bytes lie between the members \"%2\" and \"%3\"")
                .arg(record->offset - expected)
                .arg(QString::fromUtf8(previous->name), QString::fromUtf8(record->name));
        }
        const QByteArray &local = record->local;
        if (local.size() < localHeaderSize)
            return QStringLiteral("the member \"%1\" has no local header").arg(QString::fromUtf8(record->name));
        // Name and extra lengths come from the local header, since that is what a reader walking
        // the file would use; the extra field there can differ in length from the one in the
        // directory.
        expected = record->offset + localHeaderSize + littleEndian<quint16>(local, 26)
            + littleEndian<quint16>(local, 28) + record->compressedSize;
        // The flag in either header is enough, because a reader may go by only one of them.
        if ((record->flags | littleEndian<quint16>(local, 6)) & dataDescriptorFlag) {
            // CRC and both sizes, the sizes of 64 bits in a Zip64 member, perhaps after a signature.
            const qsizetype width = record->zip64 ? 8 : 4;
            // Reads the longest form, 16 bytes or 24 for Zip64. Near the end of the archive fewer
            // may arrive, which agrees() checks before it reads a value.
            const QByteArray descriptor = readRaw(qint64(expected), 4 + 4 + 2 * width);
            const auto size = [&](qsizetype at) {
                return width == 8 ? littleEndian<quint64>(descriptor, at) : littleEndian<quint32>(descriptor, at);
            };
            const auto agrees = [&](qsizetype at) {
                return at + 4 + 2 * width <= descriptor.size() && littleEndian<quint32>(descriptor, at) == record->crc
                    && size(at + 4) == record->compressedSize && size(at + 4 + width) == record->uncompressedSize;
            };
            const bool signedDescriptor
                = descriptor.size() >= 4 && littleEndian<quint32>(descriptor, 0) == dataDescriptorSignature;
            // The signature is optional, and a CRC can happen to equal it. So the form with a
            // signature counts only if its values agree too, and otherwise the form without one is
            // tried. The descriptor then adds 16 or 12 bytes, in a Zip64 member 24 or 20.
            if (signedDescriptor && agrees(4))
                expected += 4 + 4 + 2 * width;
            else if (agrees(0))
                expected += 4 + 2 * width;
            else
                return QStringLiteral("the data descriptor of \"%1\" differs from its central directory record")
                    .arg(QString::fromUtf8(record->name));
        }
        previous = record;
    }
    // Without any members expected is still 0, so an empty archive passes only if its directory
    // starts at the first byte.
    if (expected < directoryOffset)
        return QStringLiteral("%1 bytes come before the central directory").arg(directoryOffset - expected);
    if (expected > directoryOffset)
        return QStringLiteral("the last member overlaps the central directory");
    return {};
}

// Gives one region for each libzip index, telling where a stored member's bytes lie in the device.
// A region is filled in only if the directory record, the local header and libzip all agree on the
// member; the others keep their initial value. An archive that is not open gives an empty list.
std::vector<ZipArchive::StoredRegion> ZipArchive::storedRegions() const
{
    const zip_int64_t count = m_zip ? zip_get_num_entries(m_zip, 0) : 0;
    std::vector<StoredRegion> regions(size_t(std::max<zip_int64_t>(count, 0)));
    if (regions.empty())
        return regions;
    // Held for the whole function because readLayout() does a separate raw read for each member.
    const FileRegionDevice::KeptOpen kept(m_device);
    // Only where every reader finds the same members does a member's place say what it holds.
    const Layout layout = readLayout();
    if (!layout.problem.isEmpty() || !layoutProblem(layout).isEmpty())
        return regions;
    const quint64 deviceSize = quint64(m_device->size());
    for (size_t index = 0; index < regions.size(); ++index) {
        // The index is in range because an empty problem means that members has exactly as many
        // elements as libzip counts.
        const Layout::Member &record = layout.members[index];
        const QByteArray &local = record.local;
        const qsizetype nameSize = record.name.size();
        // The length of the local header is tested before any field in it is read, so the order of
        // these conditions matters. The local bytes were read to fit the record's name, which is
        // why everything after the first 30 can be compared with it directly.
        if (record.zip64 || record.method != storedMethod || (record.flags & encryptedFlags)
            || record.compressedSize != record.uncompressedSize || local.size() < localHeaderSize + nameSize
            || littleEndian<quint32>(local, 0) != localHeaderSignature
            || littleEndian<quint16>(local, 8) != storedMethod || (littleEndian<quint16>(local, 6) & encryptedFlags)
            || littleEndian<quint16>(local, 26) != nameSize || local.mid(localHeaderSize) != record.name)
            continue;
        // Without a data descriptor the local header repeats the sizes.
        if (!(littleEndian<quint16>(local, 6) & dataDescriptorFlag)
            && (littleEndian<quint32>(local, 18) != record.compressedSize
                || littleEndian<quint32>(local, 22) != record.uncompressedSize))
            continue;
        // libzip reads the same member there, unencrypted and stored, of the same size.
        zip_stat_t stat;
        // The raw form is needed since a converted name could differ from the bytes in the record.
        // The view made from it stops at a zero byte, so a name containing one does not match and
        // gets no region.
        const char *rawName = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_RAW);
        if (!rawName || QByteArrayView(rawName) != QByteArrayView(record.name)
            || zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0
            || (stat.valid & (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD))
                != (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD)
            || stat.comp_method != ZIP_CM_STORE || stat.encryption_method != ZIP_EM_NONE
            || stat.size != record.uncompressedSize || stat.comp_size != record.compressedSize)
            continue;
        // The data starts after the local extra field, not the directory's. A member at offset 0
        // with a 5-byte name and 4 extra bytes has its data at 30 + 5 + 4 = 39.
        const quint64 dataOffset = record.offset + localHeaderSize + nameSize + littleEndian<quint16>(local, 28);
        const quint64 dataEnd = dataOffset + record.compressedSize;
        if (dataEnd > layout.directoryOffset || dataEnd > deviceSize)
            continue;
        regions[index] = { qint64(dataOffset), qint64(record.compressedSize) };
    }
    return regions;
}

// Builds the name tree from libzip's names, which it keeps for the archive's lifetime.
struct ZipArchive::TreeBuilder
{
    ZipArchive &archive;
    // Each entry's directory, or -1 for one that is not a directory.
    std::vector<qint64> directoryOf;

    // Finds or adds the entry for one name part under a parent directory and returns its index in
    // m_entries. A slot holds that index plus one, so that 0 can mean free. The name is not
    // copied: it must outlive the archive's entries.
    quint32 ensureEntry(quint32 parent, const char *name, qsizetype size)
    {
        // Growing has to come before the slot is looked up, because it moves all slots. A table of
        // 16 holds 8 entries; for the ninth, 18 exceeds 16 and the table doubles to 32.
        if ((archive.m_entries.size() + 1) * 2 > archive.m_slots.size())
            growIndex(archive.m_entries.size() + 1);
        const qsizetype slot = archive.slotOf(parent, name, size);
        if (archive.m_slots[size_t(slot)] != 0)
            return archive.m_slots[size_t(slot)] - 1;
        ZipEntry entry;
        entry.m_archive = &archive;
        entry.m_name = name;
        entry.m_nameSize = quint32(size);
        entry.m_parent = parent;
        archive.m_entries.push_back(entry);
        // directoryOf must stay as long as m_entries, as both are read with the same index.
        directoryOf.push_back(-1);
        archive.m_slots[size_t(slot)] = quint32(archive.m_entries.size());
        return quint32(archive.m_entries.size() - 1);
    }

    // Returns the directory's id rather than a pointer, since adding directories can move the
    // array. An entry already there as a file simply gains a directory as well, which ambiguity()
    // later reports.
    quint32 ensureDirectory(quint32 parent, const char *name, qsizetype size)
    {
        const quint32 entry = ensureEntry(parent, name, size);
        if (directoryOf[entry] < 0)
            directoryOf[entry] = qint64(addDirectory());
        return quint32(directoryOf[entry]);
    }

    quint32 addDirectory()
    {
        ZipDirectory directory;
        directory.m_archive = &archive;
        directory.m_id = quint32(archive.m_directories.size());
        archive.m_directories.push_back(directory);
        return directory.m_id;
    }

    // Makes room for at least `entries` entries, keeping the index at most half full.
    void growIndex(size_t entries)
    {
        // The size has to stay a power of two, because slotOf() wraps around with a bit mask.
        // Doubling from 16 keeps it so.
        size_t size = std::max<size_t>(16, archive.m_slots.size());
        while (size < entries * 2)
            size *= 2;
        // An entry's slot depends on the table size, so the old slots are useless and all entries
        // are placed anew.
        archive.m_slots.assign(size, 0);
        for (size_t i = 0; i < archive.m_entries.size(); ++i) {
            const ZipEntry &entry = archive.m_entries[i];
            archive.m_slots[size_t(archive.slotOf(entry.m_parent, entry.m_name, entry.m_nameSize))] = quint32(i + 1);
        }
    }

    // Lists each directory's entries in the order they were added, and links the
    // entries to their directories, now that neither array moves any more.
    void finish()
    {
        std::vector<ZipEntry> &entries = archive.m_entries;
        std::vector<ZipDirectory> &directories = archive.m_directories;
        // Shrinking may move the elements, so it must come before any pointer into these arrays is
        // taken.
        entries.shrink_to_fit();
        directories.shrink_to_fit();
        for (const ZipEntry &entry : entries)
            ++directories[entry.m_parent].m_childCount;
        // Turns the counts into start positions: counts 2, 0 and 3 give starts 0, 2 and 2. The
        // counts go back to zero because the next loop uses them as fill positions and so brings
        // them up to their final values again.
        quint32 first = 0;
        for (ZipDirectory &directory : directories) {
            directory.m_firstChild = first;
            first += directory.m_childCount;
            directory.m_childCount = 0;
        }
        archive.m_children.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            ZipDirectory &directory = directories[entries[i].m_parent];
            archive.m_children[directory.m_firstChild + directory.m_childCount++] = quint32(i);
            if (directoryOf[i] >= 0)
                entries[i].m_directory = &directories[size_t(directoryOf[i])];
        }
        // There is at least one directory even in an empty archive, since buildTree() adds the
        // root before anything else.
        archive.m_root = &directories.front();
    }
};

// Splits every member name at its slashes and adds the directories on the way, including those
// with no member of their own. It needs m_zip and is run once, by open().
void ZipArchive::buildTree()
{
    TreeBuilder builder { *this, {} };
    // Has to be the first directory added: top-level entries take its id as their parent, and
    // finish() takes the first directory as the root.
    const quint32 root = builder.addDirectory();

    // For 100 members the table is made for 104 entries and gets 256 slots. With no members it
    // still gets 16, which lookups need in order to find a free slot and stop.
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    // Usually one entry for each member and a few for directories; it grows if there are more.
    builder.growIndex(size_t(std::max<zip_int64_t>(count, 0)) + 4);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char *name = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
        if (!name)
            continue;
        qsizetype size = qsizetype(std::strlen(name));
        // Invalid bytes are replaced, and the new name is kept in m_repairedNames because the
        // entries point into it. Two different broken names can become equal this way and are then
        // recorded as sharing a path.
        if (!QByteArrayView(name, size).isValidUtf8()) {
            m_repairedNames.push_back(QString::fromUtf8(name, size).toUtf8());
            name = m_repairedNames.back().constData();
            size = m_repairedNames.back().size();
        }
        const bool isDirectoryEntry = size > 0 && name[size - 1] == '/';

        // The name's parts between slashes, empty ones left out.
        QVarLengthArray<std::pair<qsizetype, qsizetype>, 8> parts;
        // "a//b/" gives the parts (0, 1) and (3, 1) as start and length, and its last slash makes
        // both of them directories.
        for (qsizetype start = 0; start < size;) {
            const void *slash = std::memchr(name + start, '/', size_t(size - start));
            const qsizetype end = slash ? static_cast<const char *>(slash) - name : size;
            if (end > start)
                parts.append({ start, end - start });
            start = end + 1;
        }
        // A name that is empty or consists of slashes names nothing in the tree, so the member
        // gets no entry.
        if (parts.isEmpty())
            continue;

        quint32 directory = root;
        const qsizetype directoryParts = isDirectoryEntry ? parts.size() : parts.size() - 1;
        for (qsizetype i = 0; i < directoryParts; ++i)
            directory = builder.ensureDirectory(directory, name + parts[i].first, parts[i].second);
        // A directory's own member leaves no index in the entry, so listing a directory twice is
        // not recorded as a shared path.
        if (!isDirectoryEntry) {
            const auto [start, partSize] = parts.back();
            ZipEntry &entry = m_entries[builder.ensureEntry(directory, name + start, partSize)];
            if (entry.m_index < 0) { // the first of duplicate names wins
                entry.m_index = index;
            } else if (m_sharedPath[0] < 0) {
                // Only the first colliding pair is kept, which is all that ambiguity() names.
                m_sharedPath[0] = entry.m_index;
                m_sharedPath[1] = index;
            }
        }
    }
    builder.finish();
}

// Returns the slot of the matching entry or, if there is none, the free slot where it would go, so
// the same search serves lookup and insertion. It steps on from the hashed position until one of
// the two turns up, which is sure to happen while the table is at most half full. The directory id
// goes into the seed so that equal names in different directories spread out.
qsizetype ZipArchive::slotOf(quint32 directory, const char *name, qsizetype size) const
{
    const size_t mask = m_slots.size() - 1;
    const size_t hash = qHash(QByteArrayView(name, size), QHashSeed::globalSeed() + directory);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 slot = m_slots[i];
        if (slot == 0)
            return qsizetype(i);
        const ZipEntry &entry = m_entries[slot - 1];
        if (entry.m_parent == directory && entry.m_nameSize == quint32(size)
            && std::memcmp(entry.m_name, name, size_t(size)) == 0)
            return qsizetype(i);
    }
}

// The name is encoded first because entries are compared byte for byte. A miss ends at a free slot
// and adds nothing.
const ZipEntry *ZipArchive::find(const ZipDirectory *directory, const QString &name) const
{
    const Wtf8::Encoded encoded(name);
    const quint32 slot = m_slots[size_t(slotOf(directory->m_id, encoded.data(), encoded.size()))];
    return slot != 0 ? &m_entries[slot - 1] : nullptr;
}

// Returns at most length bytes from the start of a member, fewer if it ends or fails earlier, and
// reports no error.
QByteArray ZipArchive::readPrefix(qint64 index, qint64 length) const
{
    const FileRegionDevice::KeptOpen kept(m_device);
    // A stored, unencrypted member's data is its bytes: read as they lie, without the
    // checksum layer, which a prefix never reaches the end of.
    zip_stat_t stat;
    // libzip fills in only the fields it marks as valid, so both marks are tested before the
    // values are used.
    const zip_uint64_t needed = ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    const bool stored = zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & needed) == needed
        && stat.comp_method == ZIP_CM_STORE && stat.encryption_method == ZIP_EM_NONE;
    // With ZIP_FL_COMPRESSED libzip hands out the bytes as they lie in the archive, which equal
    // the content only for a stored member. Other members go through the decompressor.
    zip_file_t *file
        = length > 0 ? zip_fopen_index(m_zip, zip_uint64_t(index), stored ? ZIP_FL_COMPRESSED : 0) : nullptr;
    if (!file)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    // One call may deliver less than asked for, so it is repeated. End and error both stop the
    // loop, and the bytes obtained so far are kept.
    while (done < length) {
        const zip_int64_t got = zip_fread(file, bytes.data() + done, zip_uint64_t(length - done));
        if (got <= 0)
            break;
        done += got;
    }
    zip_fclose(file);
    bytes.resize(done);
    return bytes;
}

// Returns the complete member or nothing: any failure drops the bytes already read. The limit is
// inclusive, so a member of exactly that size passes and one byte more gives TooLarge. The error
// pointer must not be null.
QByteArray ZipArchive::read(qint64 index, qint64 limit, ZipEntry::ReadError *error) const
{
    // A file read when asked for is opened once for the member, not for each chunk.
    const FileRegionDevice::KeptOpen kept(m_device);
    *error = ZipEntry::ReadError::Unreadable;
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        *error = readErrorOf(zip_error_code_zip(zip_get_error(m_zip)));
        return {};
    }

    // The declared size only sizes the first allocation; the bound is checked
    // against what actually comes out of the decompressor.
    qint64 expected = 0;
    zip_stat_t stat;
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
        expected = qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(limit)));

    QByteArray bytes;
    bytes.reserve(expected + 1);
    constexpr qint64 chunkSize = 64 * 1024;
    int failure = ZIP_ER_OK;
    for (;;) {
        // A member as large as declared fills the reservation and then reads its end
        // into the one spare byte; only one that runs longer grows the array.
        const qint64 used = bytes.size();
        const qint64 spare = bytes.capacity() - used;
        // The room goes one byte beyond the limit, as reading that byte is what shows that a
        // member is too large. With a limit of 100 and 100 bytes read, 1 byte is still asked for.
        // The room is thus never 0 here, and a result of 0 does mean the end.
        const qint64 room = std::min(spare > 0 ? spare : chunkSize, limit + 1 - used);
        bytes.resize(used + room);
        const zip_int64_t got = zip_fread(file, bytes.data() + used, zip_uint64_t(room));
        if (got < 0) {
            // The code has to be taken before zip_fclose() frees the file and its error with it.
            failure = zip_error_code_zip(zip_file_get_error(file));
            bytes.resize(used);
            break;
        }
        bytes.resize(used + got);
        if (got == 0)
            break;
        if (bytes.size() > limit) {
            zip_fclose(file);
            *error = ZipEntry::ReadError::TooLarge;
            return {};
        }
    }
    // zip_fclose reports a CRC mismatch that the last read did not.
    const int closing = zip_fclose(file);
    // An error while reading takes precedence over one found at closing. Even when all bytes
    // arrived, a failed checksum discards them.
    if (failure != ZIP_ER_OK || closing != 0) {
        *error = readErrorOf(failure != ZIP_ER_OK ? failure : closing);
        return {};
    }
    // A member that declared far more than it held gives back the unused reservation,
    // which would otherwise live as long as its bytes.
    if (bytes.size() < bytes.capacity() / 2)
        bytes.squeeze();
    *error = ZipEntry::ReadError::None;
    return bytes;
}

} // namespace Zentrin
