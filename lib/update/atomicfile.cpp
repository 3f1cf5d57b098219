/*
 * Replaces a file so that a reader finds either the old contents or the new, never a mix. The
 * bytes go to a hidden temporary file in the target's folder, which is renamed over the target
 * once complete. The order matters: contents, permissions, modification time, fsync, close,
 * rename, then a sync of the folder. A failure before the rename takes effect leaves the target as
 * it was.
 */
#include <zentrin/atomicfile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zentrin {

namespace {

// Names tried for the temporary file before giving up; a clash means another writer
// picked the same random name at the same moment.
constexpr int temporaryNameAttempts = 16;

// Returns false so that callers can report and leave in one statement; a null errorString drops
// the reason.
bool fail(QString *errorString, const QString &reason)
{
    if (errorString)
        *errorString = reason;
    return false;
}

QString systemReason(const QString &what, const QString &path, int error)
{
    return what + QLatin1String(" \"") + QDir::toNativeSeparators(path) + QLatin1String("\": ")
        + qt_error_string(error);
}

// write() may take only part of the data, so the loop moves on by what it took, and a call
// interrupted by a signal is repeated. After false, errno still holds the error of write().
bool writeAll(int fd, const QByteArray &contents)
{
    const char *data = contents.constData();
    qint64 left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Makes the rename itself durable. A folder that cannot be synced does not undo a
// replacement that has already happened, so its failure is not reported.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool writeFileAtomically(const QString &filePath, const QByteArray &contents, QString *errorString)
{
    return writeFileAtomically(filePath, contents, QDateTime(), errorString);
}

bool writeFileAtomically(const QString &filePath, const QByteArray &contents, const QDateTime &modificationTime,
                         QString *errorString)
{
    if (filePath.isEmpty())
        return fail(errorString, QStringLiteral("No file name given"));
    QFileInfo target(filePath);
    // A link is followed, so that the rename replaces the file it points to and the link survives.
    // A dangling link has no canonical path and is itself replaced.
    if (target.isSymLink()) {
        const QString resolved = target.canonicalFilePath();
        if (!resolved.isEmpty())
            target.setFile(resolved);
    }
    const QString targetPath = target.absoluteFilePath();
    const QByteArray encodedTarget = QFile::encodeName(targetPath);
    const QString folder = target.absolutePath();

    struct stat old;
    // When stat() fails the target counts as new, and the file keeps the mode open() gave it: 0666
    // less the umask.
    const bool replacing = ::stat(encodedTarget.constData(), &old) == 0;

    QString temporaryPath;
    QByteArray encodedTemporary;
    int fd = -1;
    for (int attempt = 0; attempt < temporaryNameAttempts && fd < 0; ++attempt) {
        // The same folder as the target, because rename() cannot move a file across file systems.
        temporaryPath = folder + QLatin1String("/.") + target.fileName() + u'.'
            + QString::number(QRandomGenerator::global()->generate64(), 36) + QLatin1String(".tmp");
        encodedTemporary = QFile::encodeName(temporaryPath);
        // O_EXCL refuses a name that exists, so another writer's file is never opened; only that
        // clash earns another attempt.
        fd = ::open(encodedTemporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(errorString, systemReason(QStringLiteral("Cannot create a temporary file in"), folder, errno));
    }
    if (fd < 0)
        return fail(errorString, systemReason(QStringLiteral("Cannot create a temporary file in"), folder, EEXIST));

    // The error number is read before the clean-up can change it.
    const auto discard = [&](const QString &what, const QString &path, int error) {
        // fd is captured by reference: once it is set to -1 below, the descriptor is not closed a
        // second time.
        if (fd >= 0)
            ::close(fd);
        ::unlink(encodedTemporary.constData());
        return fail(errorString, systemReason(what, path, error));
    };
    if (!writeAll(fd, contents))
        return discard(QStringLiteral("Cannot write"), temporaryPath, errno);
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        return discard(QStringLiteral("Cannot set the permissions of"), temporaryPath, errno);
    if (modificationTime.isValid()) {
        const qint64 msecs = modificationTime.toMSecsSinceEpoch();
        // Rounds down, also before 1970, because the nanoseconds must not be negative: -1500 ms
        // gives (-1500 - 999) / 1000 = -2 seconds and a remainder of 500 ms.
        const qint64 seconds = msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000;
        const timespec times[2] = { { 0, UTIME_OMIT }, { time_t(seconds), long(msecs - seconds * 1000) * 1000000L } };
        if (::futimens(fd, times) != 0)
            return discard(QStringLiteral("Cannot set the modification time of"), temporaryPath, errno);
    }
    // Syncing before the rename keeps a crash from leaving the new name on contents that never
    // reached the disk.
    if (::fsync(fd) != 0)
        return discard(QStringLiteral("Cannot sync"), temporaryPath, errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return discard(QStringLiteral("Cannot write"), temporaryPath, errno);
    if (::rename(encodedTemporary.constData(), encodedTarget.constData()) != 0)
        return discard(QStringLiteral("Cannot replace"), targetPath, errno);
    syncFolder(QFile::encodeName(folder));
    return true;
}

} // namespace Zentrin
