#include "packagefile_p.h"

#include <zentrin/passcollection.h>
#include <zentrin/passes.h>
#include <zentrin/passloader.h>
#include <zentrin/regularfile.h>

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace Zentrin {

FileStamp FileStamp::of(const QString &fileName)
{
    // stat itself: QFileInfo converts every time to local time, which costs more than
    // the call, and keeps only milliseconds and no inode.
    struct stat status;
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return { qint64(status.st_size), qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
             quint64(status.st_ino) };
}

Pass *PackagePlace::load(PassLoader &loader, const QString &fileName) const
{
    return entryName.isEmpty() ? loader.fromFileRegion(fileName, offset, size)
                               : loader.fromBundleEntry(fileName, entryName);
}

namespace {

// The passes of every entry of a bundle, all or none: read from the bundle's file
// `fileName` when asked for (from the entry's region where it has one), or from the
// entry's bytes for a bundle in memory.
std::vector<LoadedPass> loadEntries(const Passes &bundle, const QString &fileName, PassLoader &loader,
                                    QString *errorString)
{
    std::vector<LoadedPass> passes;
    const QStringList entries = bundle.entries();
    if (entries.isEmpty()) {
        *errorString = loader.errorString();
        return passes;
    }
    for (const QString &entry : entries) {
        LoadedPass loaded;
        if (fileName.isEmpty())
            loaded.pass.reset(loader.fromData(loaded.bytes = bundle.passData(entry)));
        else {
            if (!bundle.entryRegion(entry, &loaded.place.offset, &loaded.place.size))
                loaded.place.entryName = entry;
            loaded.pass.reset(loaded.place.load(loader, fileName));
        }
        if (!loaded.pass) {
            // Entry names are untrusted text: the reason quotes them as data.
            *errorString
                = QStringLiteral("entry %1 of the bundle: %2").arg(entry.toHtmlEscaped(), loader.errorString());
            passes.clear();
            return passes;
        }
        passes.push_back(std::move(loaded));
    }
    return passes;
}

} // namespace

std::vector<LoadedPass> loadPackage(const QByteArray &bytes, const QStringList &languages, QString *errorString)
{
    std::vector<LoadedPass> passes;
    PassLoader loader;
    loader.setLanguages(languages);
    if (std::unique_ptr<Pass> pass { loader.fromData(bytes) }) {
        passes.push_back({ bytes, std::move(pass) });
        return passes;
    }
    const std::unique_ptr<Passes> bundle { loader.error() == PassLoader::Error::BundleNotPass ? Passes::fromData(bytes)
                                                                                              : nullptr };
    if (!bundle) {
        *errorString = loader.errorString();
        return passes;
    }
    return loadEntries(*bundle, QString(), loader, errorString);
}

std::vector<LoadedPass> loadPackageFile(const QString &fileName, const QStringList &languages, QString *errorString)
{
    const FileStamp stamp = FileStamp::of(fileName);
    if (!stamp.isValid() || stamp.size > PassCollection::maximumFileSize) {
        QByteArray bytes;
        if (!readPackageFile(fileName, &bytes, errorString))
            return {};
        return loadPackage(bytes, languages, errorString);
    }
    PassLoader loader;
    loader.setLanguages(languages);
    std::vector<LoadedPass> passes;
    if (std::unique_ptr<Pass> pass { loader.fromFileRegion(fileName) }) {
        passes.push_back({ QByteArray(), std::move(pass) });
        return passes;
    }
    if (loader.error() != PassLoader::Error::BundleNotPass) {
        *errorString = loader.errorString();
        return passes;
    }
    const std::unique_ptr<Passes> bundle { Passes::fromFile(fileName) };
    if (bundle)
        passes = loadEntries(*bundle, fileName, loader, errorString);
    // Regions read from a file that changed meanwhile may be those of another file.
    if (!bundle || (!passes.empty() && FileStamp::of(fileName) != stamp)) {
        *errorString = QStringLiteral("the file changed while it was read");
        passes.clear();
    }
    return passes;
}

bool readPackageFile(const QString &fileName, QByteArray *bytes, QString *errorString)
{
    RegularFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *errorString = file.errorString();
        return false;
    }
    const qint64 size = file.size();
    if (size > PassCollection::maximumFileSize) {
        *errorString = QStringLiteral("larger than %1 bytes").arg(PassCollection::maximumFileSize);
        return false;
    }
    // The size it had when opened, allocated once: read() reserves all it may read, and a
    // device without a size (a pipe, a terminal) gives nothing rather than without end.
    *bytes = file.read(size);
    return true;
}

QString identityKey(const QString &passTypeIdentifier, const QString &serialNumber)
{
    return QString::number(passTypeIdentifier.size()) + QLatin1Char(':') + passTypeIdentifier + serialNumber;
}

QString identityOf(const Pass &pass)
{
    return identityKey(pass.passTypeIdentifier(), pass.serialNumber());
}

QString fileNameForIdentity(const QString &identity)
{
    const QByteArray hash = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.left(16).toHex()) + QStringLiteral(".pkpass");
}

} // namespace Zentrin
