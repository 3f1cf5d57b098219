#ifndef ZENTRIN_ZIPARCHIVE_P_H
#define ZENTRIN_ZIPARCHIVE_P_H

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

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

    QString name() const { return m_name; }
    bool isDirectory() const { return m_directory != nullptr; }
    bool isFile() const { return m_index >= 0 && !isDirectory(); }
    const ZipDirectory *directory() const { return m_directory; }

    // The member's uncompressed bytes behind a read-only device, or null when the
    // member cannot be read in full (bad method, encrypted, CRC mismatch, truncated,
    // or larger than ZipArchive::maximumMemberSize).
    std::unique_ptr<QIODevice> createDevice(ReadError *error = nullptr) const;

private:
    friend class ZipArchive;
    const ZipArchive *m_archive = nullptr;
    QString m_name;
    qint64 m_index = -1;
    ZipDirectory *m_directory = nullptr;
};

class ZipDirectory
{
public:
    // Any entry of that exact name, or null.
    const ZipEntry *entry(const QString &name) const { return m_entries.value(name); }
    // The member file of that exact name, or null (also when the name is a directory).
    const ZipEntry *file(const QString &name) const;
    // Every entry name once, in order of first appearance in the archive.
    QStringList entryNames() const { return m_names; }

private:
    friend class ZipArchive;
    QStringList m_names;
    QHash<QString, ZipEntry *> m_entries;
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

private:
    friend class ZipEntry;
    struct DeviceSource;

    ZipDirectory *ensureDirectory(ZipDirectory *parent, const QString &name);
    ZipEntry *ensureEntry(ZipDirectory *parent, const QString &name);
    void buildTree();
    QByteArray read(qint64 index, ZipEntry::ReadError *error) const;

    QIODevice *m_device;
    QByteArray m_bytes; // keeps a QBuffer's data alive while libzip reads it in place
    std::unique_ptr<DeviceSource> m_source;
    zip *m_zip = nullptr;
    ZipDirectory *m_root = nullptr;
    std::deque<ZipDirectory> m_directories;
    std::deque<ZipEntry> m_entries;
};

} // namespace Zentrin

#endif
