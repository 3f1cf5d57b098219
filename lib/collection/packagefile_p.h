#ifndef ZENTRIN_COLLECTION_PACKAGEFILE_P_H
#define ZENTRIN_COLLECTION_PACKAGEFILE_P_H

#include <zentrin/pass.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Zentrin {

class PassLoader;

// What a file looked like when last seen: a change by others shows as a new stamp.
struct FileStamp
{
    qint64 size = -1;
    qint64 modifiedNanoseconds = 0;
    quint64 inode = 0;

    // Invalid for anything but a regular file.
    static FileStamp of(const QString &fileName);
    bool isValid() const { return size >= 0; }
    bool operator==(const FileStamp &other) const
    {
        return size == other.size && modifiedNanoseconds == other.modifiedNanoseconds && inode == other.inode;
    }
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};

// Where in its file the package of a pass that reads the file when asked for lies: the
// region `offset` and `size` as PassLoader::fromFileRegion() takes it (the whole file, or
// a stored entry of a bundle), or the compressed entry `entryName` of a bundle.
struct PackagePlace
{
    qint64 offset = 0;
    qint64 size = -1;
    QString entryName {};

    // The pass loaded from that place of `fileName`; null, with the loader's error, as
    // the loader gives it.
    Pass *load(PassLoader &loader, const QString &fileName) const;
};

// One pass read from a file or from bytes, with the package it was loaded from: null
// bytes for a pass that reads its file when asked for, from `place`.
struct LoadedPass
{
    QByteArray bytes;
    std::unique_ptr<Pass> pass;
    PackagePlace place {};
};

// The passes a file or a buffer holds: one for a pass package, every entry for a
// bundle. Empty, with the loader's reason, when the bytes are neither, or when an
// entry of a bundle is no pass (all entries or none). Catalogs and localized pictures
// are chosen for `languages` (empty: the default locale's).
std::vector<LoadedPass> loadPackage(const QByteArray &bytes, const QStringList &languages, QString *errorString);

// The passes of a file, each loaded to read the file when asked for, so that none of
// its bytes stay: a pass package, each entry of a bundle stored without compression
// from its region of the file, a compressed entry inflated again for each read. Empty,
// with the reason, as loadPackage() gives it, or when the file cannot be read or changed
// while it was read.
std::vector<LoadedPass> loadPackageFile(const QString &fileName, const QStringList &languages, QString *errorString);

// The bytes of a file, bounded by PassCollection::maximumFileSize; false with a reason.
bool readPackageFile(const QString &fileName, QByteArray *bytes, QString *errorString);

// Pass type identifier and serial number as one key, the identifier's length first:
// no two pairs give the same key, whatever characters they hold.
QString identityKey(const QString &passTypeIdentifier, const QString &serialNumber);
// The identity of a pass in a collection, identityKey() of its pass.
QString identityOf(const Pass &pass);
// The name of the file that holds a pass of that identity: made from a hash, so that no
// text of the pass reaches the file system.
QString fileNameForIdentity(const QString &identity);

} // namespace Zentrin

#endif
