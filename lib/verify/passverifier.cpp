/*
 * Judges a pass package by a chain of evidence: the signature covers the bytes of the manifest,
 * the manifest's digests cover the other files, and the signer's certificate must lead to a trust
 * anchor. Both public entry points wrap their input in a device and pass it to the private
 * verify(), which fills one result object step by step and stops at the first check that fails.
 * What was learned before that stays in the result beside the verdict. Trust anchors collect in an
 * OpenSSL store that verification reads, so they have to be added before the call.
 */
#include "passverifier_p.h"

#include "manifest_p.h"
#include "passjson_p.h"
#include "signature_p.h"
#include "verificationresult_p.h"
#include "ziparchive_p.h"

#include <zentrin/regularfile.h>

#include <openssl/pem.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>
#include <vector>

namespace Zentrin {

namespace {

const QString manifestName = QStringLiteral("manifest.json");
const QString signatureName = QStringLiteral("signature");

using ArchiveFiles = QHash<QString, const ZipEntry *>;

// Every member file of the archive by its path from the root, except the manifest
// and the signature. Walks without recursion, since the nesting depth is the archive's choice.
ArchiveFiles collectFiles(const ZipDirectory *root)
{
    ArchiveFiles files;
    std::vector<std::pair<QString, const ZipDirectory *>> pending { { QString(), root } };
    while (!pending.empty()) {
        // Moved out before pop_back() destroys the element and before emplace_back() below can
        // reallocate the vector.
        const auto [prefix, directory] = std::move(pending.back());
        pending.pop_back();
        const QStringList names = directory->entryNames();
        for (const QString &name : names) {
            const ZipEntry *entry = directory->entry(name);
            const QString path = prefix + name;
            // A directory "de.lproj" is queued with the prefix "de.lproj/", which makes its member
            // "de.lproj/pass.strings". The two special names are left out at the root only, so
            // "sub/signature" counts as an ordinary file that the manifest has to list.
            if (entry->isDirectory())
                pending.emplace_back(path + u'/', entry->directory());
            else if (entry->isFile() && !(prefix.isEmpty() && (name == manifestName || name == signatureName)))
                files.insert(path, entry);
        }
    }
    return files;
}

// A null device gives empty bytes, just as an empty member does, so readBoundedMember() and
// compareFiles() go by `error` and not by the size.
QByteArray readMember(const ZipEntry *entry, ZipEntry::ReadError *error)
{
    std::unique_ptr<QIODevice> device = entry->createDevice(error);
    return device ? device->readAll() : QByteArray();
}

// Reads a root member of at most `limit` bytes; false with a reason otherwise.
bool readBoundedMember(const ZipEntry *entry, qint64 limit, QByteArray *bytes, QString *error)
{
    ZipEntry::ReadError readError = ZipEntry::ReadError::None;
    *bytes = readMember(entry, &readError);
    if (readError == ZipEntry::ReadError::None && bytes->size() <= limit)
        return true;
    // ReadError::None at this point means that the read succeeded but the size test failed, so it
    // is reported like the archive's own TooLarge.
    const bool tooLarge = readError == ZipEntry::ReadError::None || readError == ZipEntry::ReadError::TooLarge;
    *error = tooLarge ? QStringLiteral("%1 is larger than the limit of %2 bytes").arg(entry->name()).arg(limit)
                      : QStringLiteral("%1 cannot be read from the archive").arg(entry->name());
    return false;
}

// Fills in the status of every file named by the archive or the manifest. Returns false
// when the content bound stopped hashing before every file was checked.
bool compareFiles(const ArchiveFiles &archiveFiles, const ManifestDigests &digests, VerificationResultPrivate *result)
{
    // NotInManifest is also the mark for "not compared yet": the hashing loop below replaces it
    // for files that have a digest, and it stays as the final status of those that have none.
    for (auto it = archiveFiles.cbegin(); it != archiveFiles.cend(); ++it)
        result->files.insert(it.key(), VerificationResult::NotInManifest);
    for (auto it = digests.cbegin(); it != digests.cend(); ++it) {
        if (!archiveFiles.contains(it.key()))
            result->files.insert(it.key(), VerificationResult::NotInArchive);
    }

    qint64 hashedBytes = 0;
    bool complete = true;
    // In name order, so that which files the content bound leaves unchecked does not
    // depend on hashing order.
    for (auto it = result->files.begin(); it != result->files.end(); ++it) {
        const auto digest = digests.constFind(it.key());
        // Passes over names that only the manifest has, which are already NotInArchive, and files
        // without a digest. What remains is in both maps, so the lookup in archiveFiles below
        // finds an entry.
        if (it.value() != VerificationResult::NotInManifest || digest == digests.cend())
            continue;
        // The sum is tested before the read, so the file that crosses the bound is still hashed
        // and only the files after it become Unchecked.
        if (hashedBytes > PassVerifier::maximumContentSize) {
            it.value() = VerificationResult::Unchecked;
            complete = false;
            continue;
        }
        ZipEntry::ReadError readError = ZipEntry::ReadError::None;
        const QByteArray bytes = readMember(archiveFiles.value(it.key()), &readError);
        hashedBytes += bytes.size();
        if (readError != ZipEntry::ReadError::None) {
            it.value() = VerificationResult::Unreadable;
            continue;
        }
        // The digest's length selects the algorithm: 20 bytes mean SHA-1 and anything else
        // SHA-256. This relies on parseManifest() accepting only 40 or 64 hex digits.
        const auto algorithm = digest->size() == 20 ? QCryptographicHash::Sha1 : QCryptographicHash::Sha256;
        it.value() = QCryptographicHash::hash(bytes, algorithm) == *digest ? VerificationResult::Matching
                                                                           : VerificationResult::Modified;
    }
    return complete;
}

// Returns an empty string when nothing mismatches, which verify() takes as a pass. The map is
// ordered, so the same package gives the same text.
QString describeMismatches(const QMap<QString, VerificationResult::FileStatus> &files)
{
    static constexpr int namesShown = 5;
    QStringList names;
    qsizetype count = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // Unchecked is no evidence of a change; verify() handles it through the return value of
        // compareFiles().
        if (it.value() == VerificationResult::Matching || it.value() == VerificationResult::Unchecked)
            continue;
        // Counting goes on after the fifth name: seven mismatches give five names and " and 2
        // more".
        if (++count <= namesShown)
            names.append(it.key());
    }
    if (count == 0)
        return {};
    QString text = QStringLiteral("files do not match the manifest: ") + names.join(QStringLiteral(", "));
    if (count > namesShown)
        text += QStringLiteral(" and %1 more").arg(count - namesShown);
    return text;
}

bool identifiersMatch(const ZipDirectory *root, const VerificationResultPrivate &result, QString *error)
{
    QJsonObject passJson;
    if (const ZipEntry *entry = root->file(QStringLiteral("pass.json"))) {
        ZipEntry::ReadError readError = ZipEntry::ReadError::None;
        // Read as the reader reads it, so that a pass it shows is judged by what it shows.
        QJsonParseError strictError;
        QJsonParseError error;
        passJson = readPassJson(readMember(entry, &readError), &strictError, &error);
    }
    const QString passTypeIdentifier = passJson.value(QLatin1String("passTypeIdentifier")).toString();
    const QString teamIdentifier = passJson.value(QLatin1String("teamIdentifier")).toString();
    // A missing pass.json leaves the object empty and ends here. The next two tests refuse an
    // empty signer identifier before comparing, because a key missing from pass.json also reads as
    // an empty string and the two would count as equal.
    if (passJson.isEmpty()) {
        *error = QStringLiteral("pass.json cannot be read to compare the signer's identifiers");
    } else if (result.passTypeIdentifier.isEmpty() || result.passTypeIdentifier != passTypeIdentifier) {
        *error = QStringLiteral("the signer's pass type identifier \"%1\" is not pass.json's \"%2\"")
                     .arg(result.passTypeIdentifier, passTypeIdentifier);
    } else if (result.teamIdentifier.isEmpty() || result.teamIdentifier != teamIdentifier) {
        *error = QStringLiteral("the signer's team identifier \"%1\" is not pass.json's \"%2\"")
                     .arg(result.teamIdentifier, teamIdentifier);
    } else {
        return true;
    }
    return false;
}

// Hands `result` over to the returned value. Each path through verify() ends in one call of this,
// so the pointer must not be used afterwards.
VerificationResult finish(VerificationResultPrivate *result, VerificationResult::Verdict verdict, const QString &reason)
{
    result->verdict = verdict;
    result->reason = reason;
    return VerificationResult(result);
}

} // namespace

PassVerifierPrivate::PassVerifierPrivate()
    : anchors(X509_STORE_new())
{ }

// The order of the checks decides which verdict a package with several problems gets: structure
// first, then the signature over the manifest, the files, the certificate chain and last the
// identifiers.
VerificationResult PassVerifierPrivate::verify(QIODevice *device) const
{
    auto *result = new VerificationResultPrivate;
    ZipArchive archive(device);
    if (!archive.open(QIODevice::ReadOnly))
        return finish(result, VerificationResult::Malformed, QStringLiteral("the package is not a ZIP archive"));
    // What is signed must be what every reader reads.
    if (const QString ambiguity = archive.ambiguity(); !ambiguity.isEmpty())
        return finish(result, VerificationResult::Malformed,
                      QStringLiteral("ZIP readers could read the package differently: ") + ambiguity);
    const ZipDirectory *root = archive.directory();
    // The entries are borrowed from `archive`, which therefore has to outlive this map.
    const ArchiveFiles archiveFiles = collectFiles(root);

    const ZipEntry *manifestEntry = root->file(manifestName);
    QByteArray manifestBytes;
    QString manifestError;
    ManifestDigests digests;
    if (!manifestEntry)
        manifestError = QStringLiteral("the package has no manifest.json");
    else if (readBoundedMember(manifestEntry, PassVerifier::maximumManifestSize, &manifestBytes, &manifestError))
        parseManifest(manifestBytes, &digests, &manifestError);
    // Without a readable manifest every file is reported as not in it.
    const bool contentChecked = compareFiles(archiveFiles, digests, result);

    const ZipEntry *signatureEntry = root->file(signatureName);
    if (!signatureEntry)
        return finish(result, VerificationResult::Unsigned, QStringLiteral("the package has no signature"));
    // Held back until the signature is known to exist, so that a package with neither member is
    // Unsigned and not Malformed.
    if (!manifestError.isEmpty())
        return finish(result, VerificationResult::Malformed, manifestError);

    QByteArray signatureBytes;
    QString signatureError;
    std::unique_ptr<DetachedSignature> signature;
    if (readBoundedMember(signatureEntry, PassVerifier::maximumSignatureSize, &signatureBytes, &signatureError))
        signature = DetachedSignature::parse(signatureBytes, &signatureError);
    // Null both when the member could not be read and when it did not parse; signatureError has
    // the reason from whichever step failed.
    if (!signature)
        return finish(result, VerificationResult::Malformed, signatureError);

    // Filled in before the signature is checked, so a Tampered or Untrusted result still names the
    // signer that the package claims. Until the later checks pass, these values are claims only.
    result->signerSubject = signature->signerSubject();
    result->passTypeIdentifier = signature->signerAttribute(NID_userId);
    result->teamIdentifier = signature->signerAttribute(NID_organizationalUnitName);
    result->signingTime = signature->signingTime();
    QString identifierError;
    // Needs the two identifiers set just above. The outcome is recorded now but turned into a
    // verdict only at the end, so graver problems are reported first.
    result->identifiersMatch = identifiersMatch(root, *result, &identifierError);

    // Checks the manifest's raw bytes, not the parsed digests, since the signature was made over
    // the exact text.
    switch (signature->checkContent(manifestBytes, &signatureError)) {
    case DetachedSignature::ContentCheck::Matches:
        break;
    case DetachedSignature::ContentCheck::DoesNotMatch:
        return finish(result, VerificationResult::Tampered, signatureError);
    case DetachedSignature::ContentCheck::Unreadable:
        return finish(result, VerificationResult::Malformed, signatureError);
    }
    // With the manifest's bytes confirmed, its digests can speak for the files, so a mismatch here
    // means that the files differ from what was signed.
    const QString mismatches = describeMismatches(result->files);
    if (!mismatches.isEmpty())
        return finish(result, VerificationResult::Tampered, mismatches);
    // Comes after the mismatches, because one changed file settles the matter even when others
    // were not hashed. Without this test a package with Unchecked files could go on to Verified.
    if (!contentChecked) {
        return finish(result, VerificationResult::Malformed,
                      QStringLiteral("the package holds more than the limit of %1 bytes to check")
                          .arg(PassVerifier::maximumContentSize));
    }

    // A signing time still to come is a claim no clock supports; judging at it would
    // accept certificates that are not valid yet.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // For a pass signed in March with a certificate that ended in June, the chain is checked as of
    // March. Without a valid signing time, the current time is used.
    const bool atSigningTime = result->signingTime.isValid() && result->signingTime <= now;
    result->certificateTime
        = atSigningTime ? VerificationResult::CheckedAtSigningTime : VerificationResult::CheckedAtVerificationTime;
    result->certificateCheckTime = atSigningTime ? result->signingTime : now;
    QString chainError;
    switch (signature->checkChain(anchors.get(), result->certificateCheckTime, &chainError)) {
    case DetachedSignature::ChainCheck::Trusted:
        break;
    case DetachedSignature::ChainCheck::SelfSigned:
        return finish(result, VerificationResult::SelfSigned,
                      QStringLiteral("the signer's certificate is self-signed and not a trust anchor"));
    case DetachedSignature::ChainCheck::Untrusted:
        return finish(result, VerificationResult::Untrusted,
                      QStringLiteral("the signer's certificate chain is not trusted: %1").arg(chainError));
    }
    if (!result->identifiersMatch)
        return finish(result, VerificationResult::IdentifierMismatch, identifierError);
    return finish(result, VerificationResult::Verified, QString());
}

PassVerifier::PassVerifier()
    : d(std::make_unique<PassVerifierPrivate>())
{ }

PassVerifier::PassVerifier(PassVerifier &&other) noexcept = default;
PassVerifier &PassVerifier::operator=(PassVerifier &&other) noexcept = default;
PassVerifier::~PassVerifier() = default;

int PassVerifier::addTrustAnchors(const QByteArray &pem)
{
    // The read loop below ends on an OpenSSL error even for good input; the scope takes it off the
    // thread's queue again on return.
    const OpenSslErrorScope errorScope;
    BioPtr bio = memoryBio(pem);
    std::vector<X509Ptr> certificates;
    while (bio) {
        X509Ptr certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
        if (!certificate)
            break;
        // Collected first and added to the store only after the whole text has been read, so two
        // good certificates followed by a broken block return 0 and leave the store unchanged.
        certificates.push_back(std::move(certificate));
    }
    // The end of the text shows as "no start line"; anything else is a broken block.
    const unsigned long code = ERR_peek_last_error();
    if (!bio || ERR_GET_LIB(code) != ERR_LIB_PEM || ERR_GET_REASON(code) != PEM_R_NO_START_LINE)
        return 0;
    int added = 0;
    // The store takes its own reference to a certificate, so the X509Ptr can release this one.
    for (const X509Ptr &certificate : certificates)
        added += X509_STORE_add_cert(d->anchors.get(), certificate.get()) == 1 ? 1 : 0;
    return added;
}

int PassVerifier::addTrustAnchorsFromFile(const QString &fileName)
{
    RegularFile file(fileName);
    // A file that cannot be opened gives 0, the same as one that holds no certificate.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return addTrustAnchors(file.readAll());
}

int PassVerifier::trustAnchorCount() const
{
    // The get1 call returns a new stack with a reference on each certificate; X509StackPtr
    // releases both.
    X509StackPtr certificates(X509_STORE_get1_all_certs(d->anchors.get()));
    return certificates ? sk_X509_num(certificates.get()) : 0;
}

VerificationResult PassVerifier::verify(const QByteArray &package) const
{
    QBuffer buffer;
    // Set before open(), because QBuffer ignores setData() while it is open.
    buffer.setData(package);
    buffer.open(QIODevice::ReadOnly);
    return d->verify(&buffer);
}

VerificationResult PassVerifier::verifyFile(const QString &fileName) const
{
    RegularFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only the reason is set; the verdict keeps the default of a new result, since no package
        // was read to judge.
        auto *result = new VerificationResultPrivate;
        result->reason = QStringLiteral("%1 cannot be opened: %2").arg(fileName, file.errorString());
        return VerificationResult(result);
    }
    return d->verify(&file);
}

} // namespace Zentrin
