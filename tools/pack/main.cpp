// zentrin-pack: writes a ZIP archive from directories and files. The build uses it
// to turn the sample pass sources into ".pkpass" packages and those into a bundle.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <zip.h>

#include <cstdio>
#include <ctime>
#include <map>

namespace {

const char usage[] = "Usage: zentrin-pack [--manifest] OUTPUT INPUT...\n"
                     "Writes the ZIP archive OUTPUT. A directory INPUT adds every file below it,\n"
                     "named by its path inside that directory; a file INPUT adds that file under\n"
                     "its own name. --manifest adds \"manifest.json\" with the SHA-1 of every member.\n";

// A fixed modification time keeps the packages byte-identical from build to build.
constexpr std::time_t memberTime = 1704067200; // 2024-01-01

const QString manifestName = QStringLiteral("manifest.json");

using Members = std::map<QString, QByteArray>; // sorted by name, so the archive order is stable

void fail(const QString &message)
{
    std::fprintf(stderr, "zentrin-pack: %s\n", qPrintable(message));
}

// Refuses a name that is already taken instead of replacing its bytes. Directories "a" and "b"
// that both hold "icon.png" collide, because members are named without the input directory.
bool readInto(Members &members, const QString &name, const QString &path)
{
    if (members.count(name)) {
        fail(QStringLiteral("two inputs give the member %1").arg(name));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    // An empty file still becomes a member, with no bytes.
    members[name] = file.readAll();
    return true;
}

// Stops at the first failure, which has been reported by then; members gathered so far stay in the
// map, and main() gives up without writing them.
bool collect(Members &members, const QString &input)
{
    const QFileInfo info(input);
    if (info.isFile())
        return readInto(members, info.fileName(), input);
    if (!info.isDir()) {
        fail(QStringLiteral("no such file or directory: %1").arg(input));
        return false;
    }
    const QDir root(input);
    // Hidden files (editor and version-control leftovers) are not part of a pass.
    QDirIterator it(input, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The iterator's paths begin with the input directory, which is removed here: for the
        // input "sample", "sample/en.lproj/pass.strings" is stored as "en.lproj/pass.strings".
        if (!readInto(members, root.relativeFilePath(path), path))
            return false;
    }
    return true;
}

// Maps each member's name to its SHA-1 in lower-case hex. The digests are of the uncompressed
// bytes, so the compression chosen in write() does not affect them.
QByteArray manifest(const Members &members)
{
    QJsonObject digests;
    for (const auto &[name, bytes] : members)
        digests.insert(name, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    return QJsonDocument(digests).toJson(QJsonDocument::Indented);
}

// Members are only registered in the loop; the output is written by zip_close(). ZIP_TRUNCATE
// discards what an existing archive held, so old members do not survive a rebuild.
bool write(const QString &output, const Members &members)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(output).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        // There is no archive handle to ask for a message after a failed open, so the text is made
        // from the error code alone.
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, error);
        fail(QStringLiteral("cannot create %1: %2").arg(output, QString::fromLocal8Bit(zip_error_strerror(&zipError))));
        zip_error_fini(&zipError);
        return false;
    }
    for (const auto &[name, bytes] : members) {
        // libzip reads the buffers at zip_close(); `members` outlives that call.
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        // On success the archive takes over the source. On failure it still belongs to this
        // function, which is why the branch below frees it; freeing a null source does nothing.
        const zip_int64_t index
            = source ? zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            fail(QStringLiteral("cannot add %1: %2").arg(name, QString::fromLocal8Bit(zip_strerror(archive))));
            // Releases the handle without writing the members added so far.
            zip_discard(archive);
            return false;
        }
        // Nested packages are compressed already.
        const bool nestedPackage = name.endsWith(QLatin1String(".pkpass"));
        // The level 9 is deflate's strongest and has no effect on stored members.
        zip_set_file_compression(archive, zip_uint64_t(index), nestedPackage ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(archive, zip_uint64_t(index), memberTime, 0);
    }
    // A failed close leaves the handle open, so it still has to be discarded after its error text
    // is read.
    if (zip_close(archive) != 0) {
        fail(QStringLiteral("cannot write %1: %2").arg(output, QString::fromLocal8Bit(zip_strerror(archive))));
        zip_discard(archive);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // The option counts only as the first argument; anywhere later it is taken as the output or an
    // input.
    const bool withManifest = !arguments.isEmpty() && arguments.constFirst() == QLatin1String("--manifest");
    if (withManifest)
        arguments.removeFirst();
    // At least an output and one input are needed. Wrong usage exits with 2, failures during the
    // work with 1.
    if (arguments.size() < 2) {
        std::fputs(usage, stderr);
        return 2;
    }

    const QString output = arguments.takeFirst();
    Members members;
    for (const QString &input : std::as_const(arguments)) {
        if (!collect(members, input))
            return 1;
    }
    if (withManifest) {
        // Tested after all inputs are collected, so a manifest found inside a directory is caught
        // as well as one named directly.
        if (members.count(manifestName)) {
            fail(QStringLiteral("the inputs already hold %1; it is written from the members").arg(manifestName));
            return 1;
        }
        // The right side is evaluated before operator[] adds the entry, so the manifest does not
        // list itself.
        members[manifestName] = manifest(members);
    }
    return write(output, members) ? 0 : 1;
}
