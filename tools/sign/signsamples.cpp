// zentrin-sign-samples: makes a test certificate authority and signs copies of pass
// packages with it, so that the build's sample passes can be verified like issued ones.

#include "signing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <zip.h>

#include <cstdio>

using Signing::Credential;

namespace {

// Expands the arguments into a flat list of packages, copies each into the output directory, reads
// the manifest and identifiers back from the copy and puts the signature into that copy. One
// Authority lives for the whole run, so the signatures share a root, whose certificate is written
// last. The first package that fails ends the run with status 1, before the anchor file is
// written.
const char usage[] = "Usage: zentrin-sign-samples OUTPUT_DIR INPUT...\n"
                     "Writes a copy of each package INPUT (of each \".pkpass\" file in a directory INPUT)\n"
                     "to OUTPUT_DIR with a \"signature\" of its \"manifest.json\" by a certificate for\n"
                     "the pass type and team its \"pass.json\" names, issued by a new test authority.\n"
                     "Then writes that authority's root certificate to OUTPUT_DIR/test-anchor.pem.\n";

void fail(const QString &message)
{
    std::fprintf(stderr, "zentrin-sign-samples: %s\n", qPrintable(message));
}

// The whole member, or a null array when the archive has no member of that name.
QByteArray readMember(zip_t *archive, const char *name)
{
    zip_stat_t stat;
    // The size from zip_stat() sets the buffer's length below, so a name it cannot find skips the
    // open and leaves a null pointer.
    zip_file_t *file = zip_stat(archive, name, 0, &stat) == 0 ? zip_fopen(archive, name, 0) : nullptr;
    if (!file)
        return {};
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    // A short read, or the -1 of a failed one, gives the same null array as a missing member, so
    // callers never see the uninitialised bytes.
    return read == zip_int64_t(stat.size) ? bytes : QByteArray();
}

// A chain of three levels: the root issues the intermediate, which issues the signers. The
// credentials are made anew for each object, so an anchor matches only signatures from the same
// Authority.
class Authority
{
public:
    Authority()
    {
        // Starting an hour back keeps the certificates valid for a verifier whose clock runs a
        // little behind.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const Credential::Validity longLived { now.addSecs(-3600), now.addYears(20) };
        m_root = Credential::create({ QStringLiteral("Zentrin Sample Root"), QString(), QString() },
                                    Credential::Authority, longLived);
        m_intermediate
            = Credential::create({ QStringLiteral("Zentrin Sample Pass Intermediate"), QString(), QString() },
                                 Credential::Authority, longLived, &m_root);
    }

    QByteArray anchorPem() const { return m_root.certificatePem(); }

    // The signature of `manifest` by a signer for the pass type and team, made once for each pair.
    QByteArray sign(const QByteArray &manifest, const QString &passType, const QString &team)
    {
        // The line break keeps pairs apart that would otherwise join to the same text, such as
        // "ab" with "c" and "a" with "bc".
        const QString key = passType + u'\n' + team;
        auto signer = m_signers.constFind(key);
        if (signer == m_signers.cend()) {
            const QDateTime now = QDateTime::currentDateTimeUtc();
            // insert() returns the new entry's iterator, so both paths reach the signing below
            // with a valid signer. Its ten years end well within the issuer's twenty.
            signer = m_signers.insert(
                key,
                Credential::create({ QStringLiteral("Pass Type ID: ") + passType, passType, team }, Credential::Signer,
                                   { now.addSecs(-3600), now.addYears(10) }, &m_intermediate));
        }
        // Only the intermediate goes along as an extra certificate; a verifier has to get the root
        // from the anchor file.
        return Signing::signDetached(manifest, *signer, { m_intermediate }, QDateTime::currentDateTimeUtc());
    }

private:
    Credential m_root;
    Credential m_intermediate;
    QHash<QString, Credential> m_signers;
};

bool signCopy(Authority &authority, const QString &package, const QString &copy)
{
    // QFile::copy() refuses to overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(copy);
    if (!QFile::copy(package, copy)) {
        fail(QStringLiteral("cannot copy %1 to %2").arg(package, copy));
        return false;
    }
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(copy).constData(), 0, &error);
    if (!archive) {
        fail(QStringLiteral("%1 is not a ZIP archive").arg(package));
        return false;
    }
    const QByteArray manifest = readMember(archive, "manifest.json");
    // A missing or malformed pass.json becomes an empty object and then empty strings, so the one
    // check below covers those cases too.
    const QJsonObject passJson = QJsonDocument::fromJson(readMember(archive, "pass.json")).object();
    const QString passType = passJson.value(QLatin1String("passTypeIdentifier")).toString();
    const QString team = passJson.value(QLatin1String("teamIdentifier")).toString();
    if (manifest.isNull() || passType.isEmpty() || team.isEmpty()) {
        fail(QStringLiteral("%1 lacks a manifest.json or the identifiers in pass.json").arg(package));
        zip_discard(archive);
        return false;
    }

    // libzip reads the buffer at zip_close(), which this function calls while it lives.
    const QByteArray signature = authority.sign(manifest, passType, team);
    // The final 0 tells libzip not to free the buffer, which the QByteArray owns.
    zip_source_t *source = zip_source_buffer(archive, signature.constData(), zip_uint64_t(signature.size()), 0);
    // The overwrite flag replaces a signature the package already has; without it, adding a second
    // member of that name would fail. Once added, the source belongs to the archive, so it is
    // freed only on this failure path.
    if (!source || zip_file_add(archive, "signature", source, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        fail(QStringLiteral("cannot add the signature to %1: %2")
                 .arg(copy, QString::fromLocal8Bit(zip_strerror(archive))));
        zip_discard(archive);
        return false;
    }
    // A failed zip_close() leaves the archive open, so its error text can still be read and it
    // must then be discarded.
    if (zip_close(archive) != 0) {
        fail(QStringLiteral("cannot write %1: %2").arg(copy, QString::fromLocal8Bit(zip_strerror(archive))));
        zip_discard(archive);
        return false;
    }
    return true;
}

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    fail(QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString()));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.size() < 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const QDir output(arguments.takeFirst());
    if (!output.mkpath(QStringLiteral("."))) {
        fail(QStringLiteral("cannot create %1").arg(output.path()));
        return 1;
    }

    QStringList packages;
    for (const QString &input : std::as_const(arguments)) {
        // A path that does not exist is not a directory either; it joins the list and is reported
        // when signCopy() cannot copy it.
        if (!QFileInfo(input).isDir()) {
            packages.append(input);
            continue;
        }
        const QDir directory(input);
        // Subdirectories are not searched, and sorting by name gives a fixed signing order.
        const QStringList names = directory.entryList({ QStringLiteral("*.pkpass") }, QDir::Files, QDir::Name);
        for (const QString &name : names)
            packages.append(directory.filePath(name));
    }

    Authority authority;
    for (const QString &package : std::as_const(packages)) {
        if (!signCopy(authority, package, output.filePath(QFileInfo(package).fileName())))
            return 1;
    }
    return writeFile(output.filePath(QStringLiteral("test-anchor.pem")), authority.anchorPem()) ? 0 : 1;
}
