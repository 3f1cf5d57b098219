#ifndef ZENTRIN_ZIPARCHIVE_P_H
#define ZENTRIN_ZIPARCHIVE_P_H

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct zip;
struct zip_source;

namespace Zentrin {

class ZipArchive;
class ZipDirectory;

// One name inside a directory of the archive: a member file, a directory, or
// (for a malformed archive) both. A name that is a directory is not a file.
class ZipEntry
{
public:
    // Why a member cannot be read; Unreadable covers damaged or truncated data.
    enum class ReadError { None, Unreadable, TooLarge, Encrypted, UnsupportedCompression, ChecksumMismatch };

    QString name() const { return QString::fromUtf8(m_name, m_nameSize); }
    // The same name as UTF-8, valid as long as the archive.
    QByteArrayView utf8Name() const { return QByteArrayView(m_name, m_nameSize); }
    bool isDirectory() const { return m_directory != nullptr; }
    bool isFile() const { return m_index >= 0 && !isDirectory(); }
    const ZipDirectory *directory() const { return m_directory; }
    // The member's index in the central directory, as ZipArchive::storedRegions() lists
    // them; -1 for a name that is only a directory.
    qint64 index() const { return m_index; }

    // The member's uncompressed bytes behind a read-only device, or null when the
    // member cannot be read in full (bad method, encrypted, CRC mismatch, truncated,
    // or larger than ZipArchive::maximumMemberSize).
    std::unique_ptr<QIODevice> createDevice(ReadError *error = nullptr) const;
    // The same bytes without the device: empty when the member cannot be read in full.
    QByteArray read(ReadError *error = nullptr) const;
    // The same with a tighter bound: a member of more than `limit` bytes is TooLarge,
    // found out as soon as that much is decompressed.
    QByteArray read(qint64 limit, ReadError *error = nullptr) const;
    // The first `length` bytes (fewer when the member is shorter), for a look at a
    // header: unchecked, since the checksum covers the whole member; empty when the
    // member cannot be read.
    QByteArray readPrefix(qint64 length) const;

private:
    friend class ZipArchive;
    const ZipArchive *m_archive = nullptr;
    // UTF-8, held by libzip (or by the archive, for a name that libzip gives in another form).
    const char *m_name = nullptr;
    qint64 m_index = -1;
    const ZipDirectory *m_directory = nullptr;
    quint32 m_nameSize = 0;
    quint32 m_parent = 0; // the directory that lists the entry
};

class ZipDirectory
{
public:
    // Any entry of that exact name, or null.
    const ZipEntry *entry(const QString &name) const;
    // The member file of that exact name, or null (also when the name is a directory).
    const ZipEntry *file(const QString &name) const;
    // Every entry name once, in order of first appearance in the archive (a new list each time).
    QStringList entryNames() const;
    // The entries of entryNames(), in the same order.
    QList<const ZipEntry *> entries() const;

private:
    friend class ZipArchive;
    const ZipArchive *m_archive = nullptr;
    quint32 m_id = 0;
    // The directory's entries in the archive's list of children.
    quint32 m_firstChild = 0;
    quint32 m_childCount = 0;
};

// Read-only view of a ZIP archive held in a QIODevice. Does not own the device,
// which must outlive the archive.
class ZipArchive
{
public:
    // Bound on the uncompressed size of one member, checked against the bytes
    // actually inflated. Real pass files are kilobytes, images a few megabytes.
    static constexpr qint64 maximumMemberSize = 32 * 1024 * 1024;

    explicit ZipArchive(QIODevice *device);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Only QIODevice::ReadOnly is supported. True when the device holds a readable archive.
    bool open(QIODevice::OpenMode mode);
    // Valid after a successful open, for the archive's lifetime.
    const ZipDirectory *directory() const { return m_root; }
    // Why readers of the ZIP format could disagree on what the open archive holds, or
    // an empty string: two members whose names lead to one path here (of which this
    // reader takes the first in the central directory), a name that is both a file and
    // a directory, a member whose local header differs from its central directory
    // record, bytes before the first member, between members or before the central
    // directory (where a reader that walks the local headers finds other members), or a
    // data descriptor that differs from its central directory record. Reads the central
    // directory and the local headers again.
    QString ambiguity() const;

    // Where a member's bytes lie in the device, for a member stored as it is.
    struct StoredRegion
    {
        qint64 offset = -1;
        qint64 size = -1;
        bool isValid() const { return offset >= 0; }
    };
    // The region of each member by its index(), read from the central directory and the
    // local headers. Invalid for a member that is compressed, encrypted or of Zip64 sizes,
    // whose local header or libzip's reading disagrees with its central directory record,
    // or whose data runs past the device or into the central directory; all invalid when
    // the archive has a layout ambiguity (overlapping members among them).
    std::vector<StoredRegion> storedRegions() const;

private:
    friend class ZipEntry;
    friend class ZipDirectory;
    struct DeviceSource;

    struct TreeBuilder;
    struct Layout;

    void buildTree();
    // The device's bytes at offset, fewer at its end.
    QByteArray readRaw(qint64 offset, qint64 length) const;
    // The part of ambiguity() that libzip does not check: where the members lie.
    QString layoutAmbiguity() const;
    // The end records, the central directory and each member's local header, as read.
    Layout readLayout() const;
    // Where the members of a directory that agrees with its end lie in ways readers
    // could take differently, or an empty string.
    QString layoutProblem(const Layout &layout) const;
    // A libzip handle over the device with `flags`, its device source in `source` when
    // it needs one; null with libzip's error code when libzip refuses the archive.
    zip *openZip(int flags, std::unique_ptr<DeviceSource> *source, int *zipError) const;
    // The slot of `name` in `directory`'s entries, or the free slot where it would go.
    qsizetype slotOf(quint32 directory, const char *name, qsizetype size) const;
    const ZipEntry *find(const ZipDirectory *directory, const QString &name) const;
    QByteArray read(qint64 index, qint64 limit, ZipEntry::ReadError *error) const;
    QByteArray readPrefix(qint64 index, qint64 length) const;

    QIODevice *m_device;
    QByteArray m_bytes; // keeps a QBuffer's data alive while libzip reads it in place
    std::unique_ptr<DeviceSource> m_source;
    zip *m_zip = nullptr;
    ZipDirectory *m_root = nullptr;
    // The whole name tree in a few arrays: every entry, every directory, each directory's
    // entries in order (as indices into m_entries), and one open-addressing index by
    // directory and name (an entry's index plus one, zero for a free slot).
    std::vector<ZipEntry> m_entries;
    std::vector<ZipDirectory> m_directories;
    std::vector<quint32> m_children;
    std::vector<quint32> m_slots;
    // Names that libzip gives in a form other than valid UTF-8, as a QString would read them.
    std::vector<QByteArray> m_repairedNames;
    // The central directory indices of the first two members found to lead to one path.
    qint64 m_sharedPath[2] = { -1, -1 };
};

} // namespace Zentrin

#endif
