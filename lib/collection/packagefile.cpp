#include "packagefile_p.h"

#include <zentrin/passcollection.h>
#include <zentrin/passes.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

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

std::vector<LoadedPass> loadPackage(const QByteArray &bytes, QString *errorString)
{
    std::vector<LoadedPass> passes;
    if (std::unique_ptr<Pass> pass { Pass::fromData(bytes) }) {
        passes.push_back({ bytes, std::move(pass) });
        return passes;
    }
    const std::unique_ptr<Passes> bundle { Passes::fromData(bytes) };
    const QStringList entries = bundle ? bundle->entries() : QStringList();
    if (entries.isEmpty()) {
        *errorString = QStringLiteral("not a pass package");
        return passes;
    }
    for (const QString &entry : entries) {
        QByteArray entryBytes = bundle->passData(entry);
        std::unique_ptr<Pass> pass { Pass::fromData(entryBytes) };
        if (!pass) {
            // Entry names are untrusted text: the reason quotes them as data.
            *errorString = QStringLiteral("entry %1 of the bundle is not a pass package").arg(entry.toHtmlEscaped());
            passes.clear();
            return passes;
        }
        passes.push_back({ std::move(entryBytes), std::move(pass) });
    }
    return passes;
}

bool readPackageFile(const QString &fileName, QByteArray *bytes, QString *errorString)
{
    QFile file(fileName);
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

QString identityOf(const Pass &pass)
{
    return pass.passTypeIdentifier() + QLatin1Char('\n') + pass.serialNumber();
}

QString fileNameForIdentity(const QString &identity)
{
    const QByteArray hash = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.left(16).toHex()) + QStringLiteral(".pkpass");
}

bool writePackageFile(const QString &fileName, const QByteArray &bytes, QString *errorString)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *errorString = file.errorString();
        return false;
    }
    return true;
}

} // namespace Zentrin
