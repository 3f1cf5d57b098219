/*
 * Reads the members of a zip archive into memory through libzip. ZipArchive::open() hands libzip a
 * source, either the bytes of a QBuffer or callbacks on another device, and buildTree() then turns
 * the flat member names into nested directories and entries. Those live in the archive and link to
 * each other by plain pointers, so they are usable only while it exists. ZipEntry::createDevice()
 * goes back through its archive to ZipArchive::read(), which unpacks the whole member and checks
 * its size and checksum before a device is made from it.
 */
#include "ziparchive_p.h"

#include <QBuffer>

#include <zip.h>

#include <algorithm>

namespace Zentrin {

namespace {

// Codes without a case of their own, such as seek and read failures, come out as Unreadable.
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
    QIODevice *device = nullptr;
    zip_uint64_t size = 0;
    zip_uint64_t offset = 0;
    zip_error_t error;

    // libzip drives the source through this one function. A command that fails stores its reason
    // in `error` before returning -1, because libzip fetches it afterwards with ZIP_SOURCE_ERROR.
    static zip_int64_t callback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *self = static_cast<DeviceSource *>(userdata);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            self->offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // Seeks before every read, since other users of the device may have moved its position
            // in the meantime.
            if (!self->device->seek(qint64(self->offset))) {
                zip_error_set(&self->error, ZIP_ER_SEEK, 0);
                return -1;
            }
            const qint64 read = self->device->read(static_cast<char *>(data), qint64(length));
            if (read < 0) {
                zip_error_set(&self->error, ZIP_ER_READ, 0);
                return -1;
            }
            // A short read advances by what really arrived; 0 tells libzip that the data has
            // ended.
            self->offset += zip_uint64_t(read);
            return read;
        }
        case ZIP_SOURCE_CLOSE:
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
            // `data` holds the requested offset and its origin. libzip's helper turns them into an
            // absolute position and sets `error` when that falls outside 0 to `size`.
            const zip_int64_t offset
                = zip_source_seek_compute_offset(self->offset, self->size, data, length, &self->error);
            if (offset < 0)
                return -1;
            self->offset = zip_uint64_t(offset);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return zip_int64_t(self->offset);
        // Nothing to release here: the ZipArchive owns this object through m_source.
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The list ends at -1 and has to match the cases above: libzip relies on it to know
            // what the source can do.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        default:
            zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// Returns null on failure. The status starts as Unreadable, which is what an entry without a
// member index reports, such as a directory known only from the paths below it. The QBuffer shares
// the unpacked bytes, so reading it needs the archive no more.
std::unique_ptr<QIODevice> ZipEntry::createDevice(ReadError *error) const
{
    ReadError status = ReadError::Unreadable;
    std::unique_ptr<QIODevice> device;
    if (m_archive && m_index >= 0) {
        QByteArray bytes = m_archive->read(m_index, &status);
        if (status == ReadError::None) {
            auto buffer = std::make_unique<QBuffer>();
            buffer->setData(bytes);
            buffer->open(QIODevice::ReadOnly);
            device = std::move(buffer);
        }
    }
    if (error)
        *error = status;
    return device;
}

const ZipEntry *ZipDirectory::file(const QString &name) const
{
    const ZipEntry *entry = m_entries.value(name);
    return entry && entry->isFile() ? entry : nullptr;
}

ZipArchive::ZipArchive(QIODevice *device)
    : m_device(device)
{ }

ZipArchive::~ZipArchive()
{
    // Discarding closes the source, which can still call back into m_source or use m_bytes; both
    // outlive this body because members are destroyed after it.
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipArchive::open(QIODevice::OpenMode mode)
{
    // The mode must be exactly ReadOnly, and an archive that is already open is refused.
    if (m_zip || mode != QIODevice::ReadOnly || !m_device || !m_device->isReadable())
        return false;
    // libzip takes an empty source for a new, empty archive; for a reader it is no archive.
    if (m_device->size() <= 0)
        return false;

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = nullptr;
    if (auto *buffer = qobject_cast<QBuffer *>(m_device)) {
        // Holding a share of the buffer's data keeps the pointer given to libzip valid; the 0
        // below tells libzip not to free it.
        m_bytes = buffer->data();
        source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    } else {
        m_source = std::make_unique<DeviceSource>();
        m_source->device = m_device;
        m_source->size = zip_uint64_t(m_device->size());
        zip_error_init(&m_source->error);
        source = zip_source_function_create(&DeviceSource::callback, m_source.get(), &error);
    }
    if (source) {
        // On success the archive takes over the source; only after a failure does it still have to
        // be freed here.
        m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!m_zip)
            zip_source_free(source);
    }
    zip_error_fini(&error);
    if (!m_zip)
        return false;
    buildTree();
    return true;
}

// Reuses an entry of that name, even one already made for a file: members "a" and "a/b" give one
// entry with both an index and a directory. Callers keep the returned pointer, so m_directories
// must not move its elements as it grows.
ZipDirectory *ZipArchive::ensureDirectory(ZipDirectory *parent, const QString &name)
{
    ZipEntry *entry = ensureEntry(parent, name);
    if (!entry->m_directory) {
        m_directories.emplace_back();
        entry->m_directory = &m_directories.back();
    }
    return entry->m_directory;
}

ZipEntry *ZipArchive::ensureEntry(ZipDirectory *parent, const QString &name)
{
    // A new name inserts a null pointer, which marks the entry as still to be made. m_names thus
    // gets each name once, in order of first appearance.
    ZipEntry *&slot = parent->m_entries[name];
    if (!slot) {
        m_entries.emplace_back();
        slot = &m_entries.back();
        slot->m_archive = this;
        slot->m_name = name;
        parent->m_names.append(name);
    }
    return slot;
}

void ZipArchive::buildTree()
{
    m_directories.emplace_back();
    m_root = &m_directories.back();

    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        // With this flag libzip returns the name as UTF-8, converting it where it guesses another
        // encoding.
        const char *rawName = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
        if (!rawName)
            continue;
        const QString name = QString::fromUtf8(rawName);
        const bool isDirectoryEntry = name.endsWith(u'/');
        // Empty parts vanish, so "/a//b" is the same as "a/b", and a name of slashes alone is
        // skipped.
        const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;

        ZipDirectory *directory = m_root;
        // "a/b/" makes two directories; "a/b" makes one and leaves "b" as the file.
        const qsizetype directoryParts = isDirectoryEntry ? parts.size() : parts.size() - 1;
        for (qsizetype i = 0; i < directoryParts; ++i)
            directory = ensureDirectory(directory, parts.at(i));
        if (!isDirectoryEntry) {
            ZipEntry *entry = ensureEntry(directory, parts.constLast());
            if (entry->m_index < 0) // the first of duplicate names wins
                entry->m_index = index;
        }
    }
}

QByteArray ZipArchive::read(qint64 index, ZipEntry::ReadError *error) const
{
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
        expected = qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(maximumMemberSize)));

    QByteArray bytes;
    bytes.reserve(expected + 1);
    constexpr qint64 chunkSize = 64 * 1024;
    int failure = ZIP_ER_OK;
    for (;;) {
        // A member as large as declared fills the reservation and then reads its end
        // into the one spare byte; only one that runs longer grows the array.
        const qint64 used = bytes.size();
        const qint64 spare = bytes.capacity() - used;
        // For a declared size of 100 and a capacity of 101, the first read asks for 101 and gets
        // 100, the second asks for 1 and gets 0. The limit plus one lets an oversized member show
        // itself, and keeps `room` above zero.
        const qint64 room = std::min(spare > 0 ? spare : chunkSize, maximumMemberSize + 1 - used);
        bytes.resize(used + room);
        const zip_int64_t got = zip_fread(file, bytes.data() + used, zip_uint64_t(room));
        if (got < 0) {
            failure = zip_error_code_zip(zip_file_get_error(file));
            bytes.resize(used);
            break;
        }
        bytes.resize(used + got);
        if (got == 0)
            break;
        if (bytes.size() > maximumMemberSize) {
            zip_fclose(file);
            *error = ZipEntry::ReadError::TooLarge;
            return {};
        }
    }
    // zip_fclose reports a CRC mismatch that the last read did not.
    const int closing = zip_fclose(file);
    // A failed read takes precedence over the result of closing; either one discards the bytes
    // already unpacked.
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
