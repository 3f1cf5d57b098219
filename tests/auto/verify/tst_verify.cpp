/*
 * Checks which verdict PassVerifier reaches on signed packages, most of them built in memory with
 * certificates made at run time. initTestCase creates a root, an intermediate and several signers
 * that the other functions share. A package comes about in a fixed order: files, a manifest of
 * their digests, a signature over the manifest's bytes, then the archive. A change made before
 * signing gives a consistent package, and the same change made afterwards gives a tampered one, so
 * the rows differ mainly in where they step in. Other tests cover files on disk, archives written
 * header by header and OpenSSL's error queue.
 */
#include <zentrin/pass.h>
#include <zentrin/passverifier.h>

#include "packagebuilder.h"
#include "packagefiles.h"
#include "rawzip.h"
#include "signing.h"
#include "toolrun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <openssl/err.h>
#include <unistd.h>

using namespace Zentrin;
using Signing::Credential;

namespace {

using File = PackageFile;
using Files = PackageFiles;

// These two go both into pass.json and into the signers' certificates. A package is Verified only
// if the two sides agree, so the mismatch tests change one side alone.
const QString passType = QStringLiteral("pass.com.example.ticket");
const QString team = QStringLiteral("TEAM123456");

// The order matters: callers take pass.json as the first element, and the archive tests address
// pass.json, icon.png and de.lproj/pass.strings as members 0, 1 and 2.
Files passFiles()
{
    QJsonObject passJson = PackageBuilder::passObject("eventTicket");
    passJson.insert(QStringLiteral("passTypeIdentifier"), passType);
    passJson.insert(QStringLiteral("teamIdentifier"), team);
    return {
        { QStringLiteral("pass.json"), QJsonDocument(passJson).toJson(QJsonDocument::Compact) },
        { QStringLiteral("icon.png"), QByteArray("\x89PNG\r\n\x1a\n icon pixels", 21) },
        { QStringLiteral("de.lproj/pass.strings"), QByteArray("\"Gate\" = \"Tor\";") },
    };
}

// The size is also the seed, so a given size yields the same bytes in each run and a failure can
// be repeated.
QByteArray randomBytes(qsizetype size)
{
    // Left uninitialized because the loop below writes each byte.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// The subject of an authority, which names no pass type or team.
Signing::CertificateSubject authority(const QString &commonName)
{
    return { commonName, QString(), QString() };
}

// yearsAgo(0) is the present moment, which is how the rows below ask for a signature made now.
QDateTime yearsAgo(int years)
{
    return QDateTime::currentDateTimeUtc().addYears(-years);
}

// A manifest listing `count` names, none of them in the package.
QByteArray manifestListing(int count)
{
    // For a count of 2 this gives {"f0":"aa…","f1":"aa…"}. Forty hexadecimal digits are the length
    // of a SHA-1 digest, so each entry is well formed and only their number can be objected to.
    QByteArray json = "{";
    for (int i = 0; i < count; ++i) {
        if (i)
            json += ',';
        json += "\"f" + QByteArray::number(i) + "\":\"" + QByteArray(40, 'a') + '"';
    }
    return json + '}';
}

// The members of a signed package, stored, for archives written header by header.
QList<RawZip::Member> storedMembers(const Files &files, const QByteArray &manifest, const QByteArray &signature)
{
    // The files keep their order and the manifest and signature follow, so an index into the
    // result is the same as an index into passFiles().
    QList<RawZip::Member> members;
    for (const auto &[name, bytes] : files)
        members.append(RawZip::stored(name.toUtf8(), bytes));
    members.append(RawZip::stored("manifest.json", manifest));
    members.append(RawZip::stored("signature", signature));
    return members;
}

QByteArray rawArchive(const QList<RawZip::Member> &members)
{
    RawZip zip;
    for (const RawZip::Member &member : members)
        zip.add(member);
    return zip.build();
}

// Runs `call` on a thread of its own and says whether it returned by itself. A call
// that opens a FIFO for reading the usual way waits for a writer: after a wait far
// longer than a refusal takes, this becomes that writer and closes at once, so that
// such a call returns (having read nothing) and the test fails instead of hanging.
bool returnsWithoutWriter(const QString &fileName, const std::function<void()> &call)
{
    // The call usually writes to its caller's local variables by reference. Both ways out of this
    // function wait for the thread to finish first, so those variables outlive it and the QThread
    // is not destroyed while running.
    const std::unique_ptr<QThread> thread(QThread::create(call));
    thread->start();
    // Ten seconds is only the limit for a call that hangs; one that refuses the file returns from
    // here at once.
    if (thread->wait(QDeadlineTimer(10 * 1000)))
        return true;
    // Tries again every 100 ms, because the call may not have reached its open() yet or may open
    // the FIFO more than once.
    while (!thread->wait(QDeadlineTimer(100))) {
        // Fails while no reader has the FIFO open yet.
        const int writer = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // Opening with O_NONBLOCK fails instead of waiting when there is no reader. Once a reader
        // is there, closing the only writer gives it the end of the file.
        if (writer >= 0)
            ::close(writer);
    }
    return false;
}

} // namespace

// The credentials are made once in initTestCase, which Qt Test runs before any other slot. Data
// functions use them too, so their rows hold packages that are already signed.
class tst_Verify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void verdict_data();
    void verdict();
    void signerDetails();
    void certificateTime();
    void fileNames();
    void contentBound();
    void trustAnchors_data();
    void trustAnchors();
    void verifyFile();
    void filesThatAreNotRegular_data();
    void filesThatAreNotRegular();
    void signedSamples_data();
    void signedSamples();
    void opensslErrorQueueLeftAlone();
    void ambiguousArchives_data();
    void ambiguousArchives();
    void absentIdentifiers_data();
    void absentIdentifiers();

private:
    // Signs the manifest of `files` and packs them with it.
    QByteArray signedPackage(const Files &files, const Credential &signer, const QList<Credential> &chain,
                             const QDateTime &signingTime = QDateTime::currentDateTimeUtc()) const;
    // The usual pass, signed by the pass-type certificate through the intermediate.
    QByteArray genuinePackage() const { return signedPackage(passFiles(), m_signer, { m_intermediate }); }

    // The anchor that most tests give the verifier. The authority above the other signers here,
    // m_intermediate, is issued by it.
    Credential m_root;
    Credential m_intermediate;
    Credential m_signer;
    // Valid from three to two years ago: good for a signature dated in that year, expired for one
    // judged today.
    Credential m_expiredSigner;
    // This signer and the next differ from m_signer in one identifier each, so that a mismatch can
    // be put down to that identifier.
    Credential m_otherTypeSigner;
    Credential m_otherTeamSigner;
    // Holds the FIFO and the link to it, which have to exist from the data function until the rows
    // have run.
    QTemporaryDir m_dir;
};

// Signs the very bytes that go into the archive. An invalid signing time leaves the time out of
// the signature, and the verifier then judges the certificates at the present time.
QByteArray tst_Verify::signedPackage(const Files &files, const Credential &signer, const QList<Credential> &chain,
                                     const QDateTime &signingTime) const
{
    const QByteArray manifest = Signing::manifestFor(files);
    return assemble(files, manifest, Signing::signDetached(manifest, signer, chain, signingTime));
}

void tst_Verify::initTestCase()
{
    // Ten years on each side cover the oldest signing time used, two and a half years ago, and the
    // latest, eighteen months ahead. The authorities are therefore never the reason why a chain
    // fails on its dates.
    const Credential::Validity longLived { yearsAgo(10), QDateTime::currentDateTimeUtc().addYears(10) };
    m_root = Credential::create(authority(QStringLiteral("Test Root CA")), Credential::Authority, longLived);
    // The last argument is the issuer. Left out, as for the root, the certificate is signed with
    // its own key, so the issuers have to be created first.
    m_intermediate = Credential::create(authority(QStringLiteral("Test Pass Intermediate")), Credential::Authority,
                                        longLived, &m_root);
    m_signer = Credential::create({ QStringLiteral("Pass Type ID: ") + passType, passType, team }, Credential::Signer,
                                  Credential::currentYear(), &m_intermediate);
    m_expiredSigner = Credential::create({ QStringLiteral("Expired"), passType, team }, Credential::Signer,
                                         { yearsAgo(3), yearsAgo(2) }, &m_intermediate);
    m_otherTypeSigner
        = Credential::create({ QStringLiteral("Other type"), QStringLiteral("pass.com.example.other"), team },
                             Credential::Signer, Credential::currentYear(), &m_intermediate);
    m_otherTeamSigner = Credential::create({ QStringLiteral("Other team"), passType, QStringLiteral("TEAM999999") },
                                           Credential::Signer, Credential::currentYear(), &m_intermediate);
}

// Rows that use assemble() with the manifest and signature made here change something after
// signing. Rows that use signedPackage() sign what they pack, so their fault lies in the
// certificates or in the content itself.
void tst_Verify::verdict_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<int>("expectedVerdict");
    // A file the verdict names, and its status.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("expectedStatus");

    const Files files = passFiles();
    const QByteArray manifest = Signing::manifestFor(files);
    const QByteArray signature = Signing::signDetached(manifest, m_signer, { m_intermediate }, yearsAgo(0));
    // An empty name tells verdict() to skip the check of a file's status, so the status in such a
    // row has no effect.
    const QString none;
    const int matching = VerificationResult::Matching;

    QTest::addRow("verified: signer chains through the intermediate to the root")
        << genuinePackage() << int(VerificationResult::Verified) << QStringLiteral("icon.png") << matching;
    {
        // Digests of 64 hexadecimal digits instead of 40: the verifier has to accept both lengths
        // in a manifest.
        QJsonObject sha256;
        for (const auto &[name, bytes] : files)
            sha256.insert(name,
                          QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        const QByteArray sha256Manifest = QJsonDocument(sha256).toJson();
        QTest::addRow("verified: SHA-256 digests in the manifest")
            << assemble(files, sha256Manifest, Signing::signDetached(sha256Manifest, m_signer, { m_intermediate }, {}))
            << int(VerificationResult::Verified) << QStringLiteral("pass.json") << matching;
    }
    {
        // The directory entry is not in the manifest. Were it counted as a file, the package would
        // be Tampered because of an unlisted name.
        PackageBuilder builder;
        builder.addDirectory(QStringLiteral("de.lproj/"));
        for (const auto &[name, bytes] : files)
            builder.addFile(name, bytes);
        builder.addFile(QStringLiteral("manifest.json"), manifest).addFile(QStringLiteral("signature"), signature);
        QTest::addRow("verified: a directory entry is not a file")
            << builder.build() << int(VerificationResult::Verified) << QStringLiteral("de.lproj")
            << int(VerificationResult::Unchecked);
    }
    {
        // Read as the reader reads it: the trailing comma is repaired, the identifiers match.
        QByteArray trailingComma = files.constFirst().second;
        // Turns {"a":1} into {"a":1,} with a line break before the brace. The text is signed after
        // the change, so its digest matches and only the reading of the identifiers is put to the
        // test.
        trailingComma.insert(trailingComma.lastIndexOf('}'), ",\n");
        QTest::addRow("verified: a pass.json that needs the trailing-comma repair")
            << signedPackage(withFile(files, QStringLiteral("pass.json"), trailingComma), m_signer, { m_intermediate })
            << int(VerificationResult::Verified) << QStringLiteral("pass.json") << matching;
    }
    // Three years ago plus six months is two and a half years ago, in the middle of the signer's
    // year of validity.
    QTest::addRow("verified: expired signer judged at the signing time")
        << signedPackage(files, m_expiredSigner, { m_intermediate }, yearsAgo(3).addMonths(6))
        << int(VerificationResult::Verified) << none << matching;

    // The manifest and its signature still agree with each other; only the digest of the image
    // gives the change away.
    QTest::addRow("tampered: image changed after signing")
        << assemble(withFile(files, QStringLiteral("icon.png"), "other pixels"), manifest, signature)
        << int(VerificationResult::Tampered) << QStringLiteral("icon.png") << int(VerificationResult::Modified);
    // The signature and all listed digests are right here, so the verifier also has to go through
    // the archive for names that the manifest lacks.
    QTest::addRow("tampered: extra file not in the manifest")
        << assemble(withFile(files, QStringLiteral("en.lproj/pass.strings"), "\"a\" = \"b\";"), manifest, signature)
        << int(VerificationResult::Tampered) << QStringLiteral("en.lproj/pass.strings")
        << int(VerificationResult::NotInManifest);
    QTest::addRow("tampered: file listed but missing")
        << assemble(withoutFile(files, QStringLiteral("de.lproj/pass.strings")), manifest, signature)
        << int(VerificationResult::Tampered) << QStringLiteral("de.lproj/pass.strings")
        << int(VerificationResult::NotInArchive);
    {
        // Here each digest matches, since the manifest was made anew, and so icon.png counts as
        // Matching. What fails is the signature, which covers the bytes of the earlier manifest.
        const Files edited = withFile(files, QStringLiteral("icon.png"), "other pixels");
        QTest::addRow("tampered: manifest rewritten for an edited image")
            << assemble(edited, Signing::manifestFor(edited), signature) << int(VerificationResult::Tampered)
            << QStringLiteral("icon.png") << matching;
    }
    {
        // Created without an issuer, so the certificate is signed with its own key.
        const Credential stranger = Credential::create({ QStringLiteral("Stranger"), passType, team },
                                                       Credential::Signer, Credential::currentYear());
        const QByteArray strangerSignature = Signing::signDetached(manifest, stranger, {}, yearsAgo(0));
        // This package has two faults at once, an edited image and a signer nobody vouches for.
        // The row fixes which one is reported.
        QTest::addRow("tampered before untrusted: edited image in a self-signed package")
            << assemble(withFile(files, QStringLiteral("icon.png"), "other pixels"), manifest, strangerSignature)
            << int(VerificationResult::Tampered) << QStringLiteral("icon.png") << int(VerificationResult::Modified);
        QTest::addRow("self-signed: signer certificate signed by its own key")
            << assemble(files, manifest, strangerSignature) << int(VerificationResult::SelfSigned) << none << matching;
        // The same case with a certificate that may issue others: being an authority does not lift
        // it out of SelfSigned.
        const Credential selfSignedAuthority = Credential::create({ QStringLiteral("Homemade"), passType, team },
                                                                  Credential::Authority, Credential::currentYear());
        QTest::addRow("self-signed: signer certificate is a self-signed authority")
            << signedPackage(files, selfSignedAuthority, {}) << int(VerificationResult::SelfSigned) << none << matching;
    }

    // Digests are compared even without a signature, so icon.png is Matching. In the next row
    // there is no manifest to compare with, and the same file is NotInManifest.
    QTest::addRow("unsigned: no signature")
        << assemble(files, manifest, QByteArray()) << int(VerificationResult::Unsigned) << QStringLiteral("icon.png")
        << matching;
    QTest::addRow("unsigned: neither signature nor manifest")
        << assemble(files, QByteArray(), QByteArray()) << int(VerificationResult::Unsigned)
        << QStringLiteral("icon.png") << int(VerificationResult::NotInManifest);

    {
        // A complete and correct chain, with its own root packed in the signature. Certificates
        // that a package brings along must not become anchors.
        const Credential otherRoot = Credential::create(authority(QStringLiteral("Other Root")), Credential::Authority,
                                                        Credential::currentYear());
        const Credential otherIntermediate
            = Credential::create(authority(QStringLiteral("Other Intermediate")), Credential::Authority,
                                 Credential::currentYear(), &otherRoot);
        const Credential otherSigner
            = Credential::create({ QStringLiteral("Other signer"), passType, team }, Credential::Signer,
                                 Credential::currentYear(), &otherIntermediate);
        QTest::addRow("untrusted: chain ends at another root")
            << signedPackage(files, otherSigner, { otherIntermediate, otherRoot }) << int(VerificationResult::Untrusted)
            << none << matching;
    }
    // The signature carries only the signer's certificate. The root is known, but it did not issue
    // the signer itself, so there is no way from one to the other.
    QTest::addRow("untrusted: intermediate missing from the signature")
        << signedPackage(files, m_signer, {}) << int(VerificationResult::Untrusted) << none << matching;
    {
        // Each link of this chain is properly signed and it does end at the trusted root. It fails
        // because m_signer was not created as an authority and so may not issue certificates.
        const Credential underling
            = Credential::create({ QStringLiteral("Issued by a pass certificate"), passType, team }, Credential::Signer,
                                 Credential::currentYear(), &m_signer);
        QTest::addRow("untrusted: issuer is a pass-type certificate, not an authority")
            << signedPackage(files, underling, { m_signer, m_intermediate }) << int(VerificationResult::Untrusted)
            << none << matching;
    }
    // The same signer is Verified above with a date inside its validity. Without a date the
    // present time counts, and by then it has been expired for two years.
    QTest::addRow("untrusted: expired signer without a signing time")
        << signedPackage(files, m_expiredSigner, { m_intermediate }, QDateTime()) << int(VerificationResult::Untrusted)
        << none << matching;
    // The signer's validity began only an hour ago, so a claimed signing time of a year ago falls
    // before it.
    QTest::addRow("untrusted: signing time before the signer was issued")
        << signedPackage(files, m_signer, { m_intermediate }, yearsAgo(1)) << int(VerificationResult::Untrusted) << none
        << matching;
    {
        // Two authorities that issued each other, the signer under one of them.
        const Credential first
            = Credential::create(authority(QStringLiteral("Loop A")), Credential::Authority, Credential::currentYear());
        const Credential second = Credential::create(authority(QStringLiteral("Loop B")), Credential::Authority,
                                                     Credential::currentYear(), &first);
        // The self-signed Loop A is not packed, only the one issued by Loop B. A walk up the
        // issuers thus goes from the signer to A, B, A and so on, and has to be stopped by the
        // verifier.
        const Credential firstBySecond = first.reissued(Credential::Authority, Credential::currentYear(), second);
        const Credential loopSigner = Credential::create({ QStringLiteral("Loop signer"), passType, team },
                                                         Credential::Signer, Credential::currentYear(), &first);
        QTest::addRow("untrusted: certificate chain loop")
            << signedPackage(files, loopSigner, { firstBySecond, second }) << int(VerificationResult::Untrusted) << none
            << matching;
    }

    // Files, signature and chain are all in order in these rows, so the verdict rests on comparing
    // the certificate's identifiers with those in pass.json.
    QTest::addRow("identifier mismatch: signer for another pass type")
        << signedPackage(files, m_otherTypeSigner, { m_intermediate }) << int(VerificationResult::IdentifierMismatch)
        << none << matching;
    QTest::addRow("identifier mismatch: signer of another team")
        << signedPackage(files, m_otherTeamSigner, { m_intermediate }) << int(VerificationResult::IdentifierMismatch)
        << none << matching;
    {
        // The broken text is what gets signed, so its digest matches. The fault is that no
        // identifiers can be read from it to compare with the certificate.
        const Files broken = withFile(files, QStringLiteral("pass.json"), "{\"passTypeIdentifier\": ");
        QTest::addRow("identifier mismatch: pass.json is not JSON")
            << signedPackage(broken, m_signer, { m_intermediate }) << int(VerificationResult::IdentifierMismatch)
            << none << matching;
    }

    QTest::addRow("malformed: garbage signature")
        << assemble(files, manifest, randomBytes(2000)) << int(VerificationResult::Malformed) << none << matching;
    // One byte too many after an otherwise good signature: the whole member has to be used up by
    // the structure, not just its beginning.
    QTest::addRow("malformed: signature with bytes after the structure")
        << assemble(files, manifest, signature + '\0') << int(VerificationResult::Malformed) << none << matching;
    QTest::addRow("malformed: garbage manifest")
        << assemble(files, "{\"icon.png\": \"00", signature) << int(VerificationResult::Malformed) << none << matching;
    QTest::addRow("malformed: manifest is an array")
        << assemble(files, "[\"icon.png\"]", signature) << int(VerificationResult::Malformed) << none << matching;
    // 39 digits fit neither a SHA-1 digest of 40 nor a SHA-256 digest of 64.
    QTest::addRow("malformed: manifest value of 39 hex digits")
        << assemble(files, "{\"icon.png\": \"" + QByteArray(39, 'a') + "\"}", signature)
        << int(VerificationResult::Malformed) << none << matching;
    // The signature is made from the finished manifest, so no manifest can hold the signature's
    // digest.
    QTest::addRow("malformed: manifest lists the signature")
        << assemble(files, "{\"signature\": \"" + QByteArray(40, 'a') + "\"}", signature)
        << int(VerificationResult::Malformed) << none << matching;
    QTest::addRow("malformed: signature without a manifest")
        << assemble(files, QByteArray(), signature) << int(VerificationResult::Malformed) << none
        << int(VerificationResult::NotInManifest);
    // Starts with the marker of a ZIP local header, so looking at the first four bytes alone would
    // not turn it away.
    QTest::addRow("malformed: not a ZIP archive")
        << QByteArray("PK\x03\x04 but nothing more") << int(VerificationResult::Malformed) << none << matching;

    // Hostile packages: each must end in a clear verdict, quickly.
    QTest::addRow("malformed: manifest listing 100000 files") << assemble(files, manifestListing(100000), signature)
                                                              << int(VerificationResult::Malformed) << none << matching;
    // The smallest count over the limit. None of the listed names is in the package, so without
    // the limit the files would be reported as missing.
    QTest::addRow("malformed: manifest listing one file more than the limit")
        << assemble(files, manifestListing(PassVerifier::maximumManifestEntries + 1), signature)
        << int(VerificationResult::Malformed) << none << matching;
    QTest::addRow("malformed: huge signature")
        << assemble(files, manifest, randomBytes(PassVerifier::maximumSignatureSize * 16))
        << int(VerificationResult::Malformed) << none << matching;
    {
        // The chain fills the limit exactly and the signer's own certificate comes on top, which
        // makes one too many. Each of these certificates is a real issuer of the signer, so only
        // their number is wrong.
        QList<Credential> crowd;
        for (int i = 0; i < PassVerifier::maximumSignatureCertificates; ++i)
            crowd.append(m_intermediate.reissued(Credential::Authority, Credential::currentYear(), m_root));
        QTest::addRow("malformed: signature carrying too many certificates")
            << signedPackage(files, m_signer, crowd) << int(VerificationResult::Malformed) << none << matching;
    }
}

void tst_Verify::verdict()
{
    QFETCH(QByteArray, package);
    QFETCH(int, expectedVerdict);
    QFETCH(QString, file);
    QFETCH(int, expectedStatus);

    PassVerifier verifier;
    // The return value is the number of anchors added. Checking it here keeps a failed anchor from
    // showing up later as a puzzling Untrusted.
    QCOMPARE(verifier.addTrustAnchors(m_root.certificatePem()), 1);
    const VerificationResult result = verifier.verify(package);
    QCOMPARE(result.verdict(), VerificationResult::Verdict(expectedVerdict));
    QCOMPARE(result.isVerified(), expectedVerdict == VerificationResult::Verified);
    // A reason is given for each verdict except Verified, and for that one it has to be empty.
    QCOMPARE(result.reason().isEmpty(), result.isVerified());
    if (!file.isEmpty())
        QCOMPARE(result.fileStatus(file), VerificationResult::FileStatus(expectedStatus));
}

void tst_Verify::signerDetails()
{
    PassVerifier verifier;
    verifier.addTrustAnchors(m_root.certificatePem());
    // Within the signer's validity, which began an hour ago.
    const QDateTime signingTime = QDateTime::currentDateTimeUtc().addSecs(-600);

    const VerificationResult verified
        = verifier.verify(signedPackage(passFiles(), m_signer, { m_intermediate }, signingTime));
    QVERIFY(verified.isVerified());
    QVERIFY2(verified.signerSubject().contains(QStringLiteral("CN=Pass Type ID: ") + passType),
             qPrintable(verified.signerSubject()));
    // The pass type is also looked for in the subject's UID attribute, since the common name is
    // free text that merely happens to contain it.
    QVERIFY2(verified.signerSubject().contains(QStringLiteral("UID=") + passType),
             qPrintable(verified.signerSubject()));
    QCOMPARE(verified.passTypeIdentifier(), passType);
    QCOMPARE(verified.teamIdentifier(), team);
    QVERIFY(verified.identifiersMatch());
    // A signing time is stored in whole seconds, so the milliseconds are taken off before
    // comparing: 12:00:05.678 becomes 12:00:05.000.
    QCOMPARE(verified.signingTime(), signingTime.addMSecs(-signingTime.time().msec()));

    // An untrusted signer is still named, so that the user can be told who signed.
    PassVerifier trustsNothing;
    const VerificationResult untrusted = trustsNothing.verify(genuinePackage());
    QCOMPARE(untrusted.verdict(), VerificationResult::Untrusted);
    QCOMPARE(untrusted.passTypeIdentifier(), passType);
    QVERIFY(untrusted.signerSubject().contains(QStringLiteral("Pass Type ID")));
    // Trust and identifiers are judged separately: the identifiers match although the chain leads
    // to no anchor.
    QVERIFY(untrusted.identifiersMatch());

    const VerificationResult otherType
        = verifier.verify(signedPackage(passFiles(), m_otherTypeSigner, { m_intermediate }));
    QCOMPARE(otherType.passTypeIdentifier(), QStringLiteral("pass.com.example.other"));
    QVERIFY(!otherType.identifiersMatch());
    // The reason has to name the certificate's pass type, so that a reader can see what the
    // package was signed for.
    QVERIFY2(otherType.reason().contains(QStringLiteral("pass.com.example.other")), qPrintable(otherType.reason()));

    const VerificationResult unsigned_ = verifier.verify(assemble(passFiles(), Signing::manifestFor(passFiles()), {}));
    QVERIFY(unsigned_.signerSubject().isEmpty());
    QVERIFY(unsigned_.passTypeIdentifier().isEmpty());
    // pass.json does give both identifiers, but without a certificate there is nothing they could
    // match.
    QVERIFY(!unsigned_.identifiersMatch());
}

void tst_Verify::certificateTime()
{
    PassVerifier verifier;
    verifier.addTrustAnchors(m_root.certificatePem());

    // Two and a half years ago, inside the validity of the expired signer.
    const QDateTime signingTime = yearsAgo(3).addMonths(6);
    const VerificationResult atSigning
        = verifier.verify(signedPackage(passFiles(), m_expiredSigner, { m_intermediate }, signingTime));
    QCOMPARE(atSigning.certificateTime(), VerificationResult::CheckedAtSigningTime);
    QCOMPARE(atSigning.certificateCheckTime(), atSigning.signingTime());

    // The check time must lie between a moment before the call and one after it. The second of
    // slack on each side allows for times cut to whole seconds.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const VerificationResult atVerification
        = verifier.verify(signedPackage(passFiles(), m_signer, { m_intermediate }, QDateTime()));
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
    QVERIFY(atVerification.isVerified());
    QVERIFY(!atVerification.signingTime().isValid());
    QCOMPARE(atVerification.certificateTime(), VerificationResult::CheckedAtVerificationTime);
    QVERIFY(atVerification.certificateCheckTime() >= before && atVerification.certificateCheckTime() <= after);

    // The signer accepted at the start of this test, now without a signing time: the verdict turns
    // on the date alone.
    const VerificationResult expiredNow
        = verifier.verify(signedPackage(passFiles(), m_expiredSigner, { m_intermediate }, QDateTime()));
    QCOMPARE(expiredNow.verdict(), VerificationResult::Untrusted);
    QVERIFY2(expiredNow.reason().contains(QStringLiteral("expired")), qPrintable(expiredNow.reason()));

    // A signer whose certificate becomes valid next year, claiming to have signed then.
    const Credential futureSigner = Credential::create(
        { QStringLiteral("Not yet valid"), passType, team }, Credential::Signer,
        { QDateTime::currentDateTimeUtc().addYears(1), QDateTime::currentDateTimeUtc().addYears(2) }, &m_intermediate);
    // Eighteen months ahead lies inside the signer's validity, which runs from one to two years
    // ahead. Believing the claimed time would therefore make this package Verified.
    const QDateTime futureTime = QDateTime::currentDateTimeUtc().addMonths(18);
    const VerificationResult future
        = verifier.verify(signedPackage(passFiles(), futureSigner, { m_intermediate }, futureTime));
    // The claimed time is still reported as the signature gives it, but the certificates are
    // judged at the present time instead.
    QCOMPARE(future.signingTime(), futureTime.addMSecs(-futureTime.time().msec()));
    QCOMPARE(future.certificateTime(), VerificationResult::CheckedAtVerificationTime);
    QCOMPARE(future.verdict(), VerificationResult::Untrusted);
    QVERIFY2(future.reason().contains(QStringLiteral("not yet valid")), qPrintable(future.reason()));

    // With no signature there are no certificates to judge, so the check time has to stay invalid
    // and not hold the time of the call.
    const VerificationResult notChecked = verifier.verify(assemble(passFiles(), {}, {}));
    QCOMPARE(notChecked.certificateTime(), VerificationResult::CertificatesNotChecked);
    QVERIFY(!notChecked.certificateCheckTime().isValid());
}

void tst_Verify::fileNames()
{
    PassVerifier verifier;
    verifier.addTrustAnchors(m_root.certificatePem());
    const Files files = withFile(passFiles(), QStringLiteral("fr.lproj/images/logo.png"), "logo");
    // icon.png is left out of the manifest but put into the archive below, so it has to turn up as
    // NotInManifest.
    const QByteArray manifest = Signing::manifestFor(withoutFile(files, QStringLiteral("icon.png")));
    const QByteArray signature = Signing::signDetached(manifest, m_signer, { m_intermediate }, {});
    PackageBuilder builder;
    for (const auto &[name, bytes] : withoutFile(files, QStringLiteral("icon.png")))
        builder.addFile(name, bytes);
    // Member names as some zip tools write them; the adapter folds the empty segment away.
    builder.addFile(QStringLiteral("icon.png"), "unlisted")
        .addFile(QStringLiteral("manifest.json"), manifest)
        .addFile(QStringLiteral("signature"), signature)
        .addFile(QStringLiteral("de.lproj/manifest.json"), "nested, so a file like any other");

    const VerificationResult result = verifier.verify(builder.build());
    // The names come sorted. The manifest and signature at the top level are left out, while a
    // manifest.json inside a folder is listed like any other file.
    const QStringList expected { QStringLiteral("de.lproj/manifest.json"), QStringLiteral("de.lproj/pass.strings"),
                                 QStringLiteral("fr.lproj/images/logo.png"), QStringLiteral("icon.png"),
                                 QStringLiteral("pass.json") };
    QCOMPARE(result.files(), expected);
    // A path with two folders has to be found in the manifest under its full name.
    QCOMPARE(result.fileStatus(QStringLiteral("fr.lproj/images/logo.png")), VerificationResult::Matching);
    QCOMPARE(result.fileStatus(QStringLiteral("de.lproj/manifest.json")), VerificationResult::NotInManifest);
    QCOMPARE(result.fileStatus(QStringLiteral("icon.png")), VerificationResult::NotInManifest);
    QCOMPARE(result.verdict(), VerificationResult::Tampered);
    QVERIFY2(result.reason().contains(QStringLiteral("icon.png")), qPrintable(result.reason()));
}

void tst_Verify::contentBound()
{
    // Highly compressible members, each within the archive's bound per member, that
    // together hold more than the verifier hashes for one package.
    constexpr qsizetype memberSize = 30 * 1024 * 1024;
    // One repeated byte packs down to very little. The copies in the list share this buffer, so
    // the test's own input stays small in memory until it is packed.
    const QByteArray large(memberSize, 'z');
    Files files = passFiles();
    // The division rounds down, so adding 2 takes the total past the bound by more than one whole
    // member. If the bound were 100 MiB, for example, this would give 3 + 2 = 5 members, or 150
    // MiB.
    const int count = int(PassVerifier::maximumContentSize / large.size()) + 2;
    for (int i = 0; i < count; ++i)
        files.append({ QStringLiteral("strip%1.png").arg(i), large });

    PassVerifier verifier;
    verifier.addTrustAnchors(m_root.certificatePem());
    // Properly signed by a trusted chain, so the amount of content is the only thing that can make
    // it Malformed.
    const VerificationResult result = verifier.verify(signedPackage(files, m_signer, { m_intermediate }));
    QCOMPARE(result.verdict(), VerificationResult::Malformed);
    // Files hashed before the bound was reached keep their result; the last one is Unchecked, so
    // it is not passed off as matching.
    QCOMPARE(result.fileStatus(QStringLiteral("icon.png")), VerificationResult::Matching);
    QCOMPARE(result.fileStatus(QStringLiteral("strip0.png")), VerificationResult::Matching);
    QCOMPARE(result.fileStatus(QStringLiteral("strip%1.png").arg(count - 1)), VerificationResult::Unchecked);
}

void tst_Verify::trustAnchors_data()
{
    QTest::addColumn<QByteArray>("pem");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<int>("expectedVerdict");

    const QByteArray root = m_root.certificatePem();
    const QByteArray intermediate = m_intermediate.certificatePem();
    QTest::addRow("the root") << root << 1 << int(VerificationResult::Verified);
    // An anchor need not be self-signed: the chain may end at whichever certificate was added,
    // here below the root.
    QTest::addRow("the intermediate alone ends the chain") << intermediate << 1 << int(VerificationResult::Verified);
    QTest::addRow("two certificates with text around them") << "Root:\n" + root + "\nIntermediate:\n" + intermediate
            + "end\n" << 2 << int(VerificationResult::Verified);
    // Here the chain is one certificate long, the signer being an anchor itself.
    QTest::addRow("the signer's own certificate")
        << m_signer.certificatePem() << 1 << int(VerificationResult::Verified);
    // A private key is valid PEM too, so blocks have to be told apart by their kind and not only
    // by their form.
    QTest::addRow("a private key is not a certificate")
        << m_root.privateKeyPem() << 0 << int(VerificationResult::Untrusted);
    QTest::addRow("no PEM at all") << QByteArray("not a certificate") << 0 << int(VerificationResult::Untrusted);
    QByteArray broken = root;
    // Writes over eight characters in the middle of the encoded data. An asterisk is no Base64
    // character, so the block keeps its length and its markers but cannot be decoded.
    broken.replace(100, 8, "********");
    // Either all blocks are added or none. The intermediate alone would be enough for Verified, as
    // a row above shows, so an anchor left behind by the failed call would change the verdict
    // here.
    QTest::addRow("one broken block adds none") << intermediate + broken << 0 << int(VerificationResult::Untrusted);
}

void tst_Verify::trustAnchors()
{
    QFETCH(QByteArray, pem);
    QFETCH(int, expectedCount);
    QFETCH(int, expectedVerdict);

    PassVerifier verifier;
    QCOMPARE(verifier.addTrustAnchors(pem), expectedCount);
    QCOMPARE(verifier.trustAnchorCount(), expectedCount);
    // Judging a good package shows that the anchors have an effect and are not merely counted.
    QCOMPARE(verifier.verify(genuinePackage()).verdict(), VerificationResult::Verdict(expectedVerdict));

    // Adding the same anchors again counts them once.
    verifier.addTrustAnchors(pem);
    QCOMPARE(verifier.trustAnchorCount(), expectedCount);

    // The anchors move with the verifier.
    PassVerifier moved(std::move(verifier));
    // Uses only the new object, since the old one has been moved from.
    QCOMPARE(moved.verify(genuinePackage()).verdict(), VerificationResult::Verdict(expectedVerdict));
}

void tst_Verify::verifyFile()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString anchorFile = directory.filePath(QStringLiteral("root.pem"));
    const QString packageFile = directory.filePath(QStringLiteral("ticket.pkpass"));
    for (const auto &[name, bytes] :
         { File { anchorFile, m_root.certificatePem() }, File { packageFile, genuinePackage() } }) {
        // Closed at the end of each round, which writes out the data before the verifier opens the
        // file by name.
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    PassVerifier verifier;
    // A file that cannot be read adds no anchors, and the verifier can still be used afterwards,
    // as the next line shows.
    QCOMPARE(verifier.addTrustAnchorsFromFile(directory.filePath(QStringLiteral("missing.pem"))), 0);
    QCOMPARE(verifier.addTrustAnchorsFromFile(anchorFile), 1);
    const VerificationResult verified = verifier.verifyFile(packageFile);
    QVERIFY2(verified.isVerified(), qPrintable(verified.reason()));

    const VerificationResult missing = verifier.verifyFile(directory.filePath(QStringLiteral("missing.pkpass")));
    // A package that cannot be read gets a verdict like any other, with a reason that names the
    // file and an empty list of files.
    QCOMPARE(missing.verdict(), VerificationResult::Malformed);
    QVERIFY(missing.reason().contains(QStringLiteral("missing.pkpass")));
    QVERIFY(missing.files().isEmpty());
}

void tst_Verify::filesThatAreNotRegular_data()
{
    QTest::addColumn<QString>("fileName");
    QVERIFY(m_dir.isValid());
    const QString fifo = m_dir.filePath(QStringLiteral("pipe"));
    const QString link = m_dir.filePath(QStringLiteral("pipe-link"));
    // A failed check in a data function leaves it at once, before any row is added.
    QVERIFY(makeFifoWithLink(fifo, link));
    QTest::addRow("FIFO") << fifo;
    // The link itself says nothing about its target, so the verifier has to judge the file behind
    // it.
    QTest::addRow("symbolic link to a FIFO") << link;
    // Reading /dev/null ends at once, so this row would never hang. It fails only if the verifier
    // takes the device for an empty file.
    QTest::addRow("device") << QStringLiteral("/dev/null");
}

// Anchors and packages are read only from regular files: anything else is refused at
// once rather than waited on or read without end.
void tst_Verify::filesThatAreNotRegular()
{
    QFETCH(QString, fileName);

    PassVerifier verifier;
    // A value the call does not return on success or refusal, so that 0 below has to come from the
    // call itself.
    int added = -1;
    // added is written on the other thread, but that thread has ended when the helper returns, so
    // it can be read here without a lock.
    QVERIFY2(returnsWithoutWriter(fileName, [&] { added = verifier.addTrustAnchorsFromFile(fileName); }),
             "the anchors' file was waited on");
    QCOMPARE(added, 0);
    QCOMPARE(verifier.trustAnchorCount(), 0);

    VerificationResult result;
    QVERIFY2(returnsWithoutWriter(fileName, [&] { result = verifier.verifyFile(fileName); }),
             "the package's file was waited on");
    QCOMPARE(result.verdict(), VerificationResult::Malformed);
    // The reason begins with the name as it was given, also for the link, and not with the name of
    // its target.
    QVERIFY2(result.reason().startsWith(fileName), qPrintable(result.reason()));
    QVERIFY2(result.reason().contains(QStringLiteral("not a regular file")), qPrintable(result.reason()));
    QVERIFY(result.files().isEmpty());
}

// The sample passes as the build packs them, and copies that the build signed with a
// test authority whose root it writes beside them.
void tst_Verify::signedSamples_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("signedCopy");

    const QDir samples(qEnvironmentVariable("ZENTRIN_SAMPLE_PASSES_DIR"));
    const QDir signedSamples(qEnvironmentVariable("ZENTRIN_SIGNED_SAMPLES_DIR"));
    const QStringList names = samples.entryList({ QStringLiteral("*.pkpass") }, QDir::Files, QDir::Name);
    // A row that fails when the build left no samples where the environment says.
    if (names.isEmpty())
        QTest::addRow("no sample passes in %s", qPrintable(samples.path())) << QString() << QString();
    // A signed copy has the same file name as its sample and lies in the other directory.
    for (const QString &name : names)
        QTest::addRow("%s", qPrintable(name)) << samples.filePath(name) << signedSamples.filePath(name);
}

void tst_Verify::signedSamples()
{
    QFETCH(QString, sample);
    QFETCH(QString, signedCopy);
    // Stops the row that stands for an empty samples directory; without it the test would run on
    // no data and pass.
    QVERIFY(!sample.isEmpty());

    PassVerifier verifier;
    const QString anchor
        = QDir(qEnvironmentVariable("ZENTRIN_SIGNED_SAMPLES_DIR")).filePath(QStringLiteral("test-anchor.pem"));
    QCOMPARE(verifier.addTrustAnchorsFromFile(anchor), 1);

    const VerificationResult unsignedSample = verifier.verifyFile(sample);
    QCOMPARE(unsignedSample.verdict(), VerificationResult::Unsigned);

    const VerificationResult result = verifier.verifyFile(signedCopy);
    QVERIFY2(result.isVerified(), qPrintable(result.reason()));
    QVERIFY(result.identifiersMatch());
    // The build signs the copies with a signing time, so the certificates are judged at that time
    // and the samples do not fail once the test certificate has expired.
    QCOMPARE(result.certificateTime(), VerificationResult::CheckedAtSigningTime);
    // Every file of the sample is covered, the manifest and the signature are not files.
    QCOMPARE(result.files(), unsignedSample.files());
    QVERIFY(result.files().contains(QStringLiteral("pass.json")));
    QVERIFY(!result.files().contains(QStringLiteral("signature")));
    // The verdict alone would not show a file that was left Unchecked, so each one is looked at.
    for (const QString &file : result.files())
        QCOMPARE(result.fileStatus(file), VerificationResult::Matching);

    // The same copy judged without the test root is signed by an unknown authority.
    QCOMPARE(PassVerifier().verifyFile(signedCopy).verdict(), VerificationResult::Untrusted);
}

void tst_Verify::opensslErrorQueueLeftAlone()
{
    PassVerifier verifier;
    verifier.addTrustAnchors(m_root.certificatePem());
    // The queue belongs to the thread and may hold errors left by earlier tests, so it is emptied
    // to make the count at the end exact.
    ERR_clear_error();
    // Plays the part of an application that has an OpenSSL error of its own waiting while it calls
    // the verifier.
    ERR_raise(ERR_LIB_USER, 42);
    const unsigned long applicationError = ERR_peek_last_error();

    // Every failing path pushes OpenSSL errors of its own.
    verifier.addTrustAnchors("-----BEGIN CERTIFICATE-----\nbroken\n-----END CERTIFICATE-----\n");
    // These calls fail at different steps: a signature that cannot be parsed, a chain without its
    // intermediate, and a manifest that gained a space after it was signed.
    verifier.verify(assemble(passFiles(), Signing::manifestFor(passFiles()), randomBytes(500)));
    verifier.verify(signedPackage(withFile(passFiles(), QStringLiteral("icon.png"), "x"), m_signer, {}));
    const QByteArray manifest = Signing::manifestFor(passFiles());
    verifier.verify(assemble(passFiles(), manifest + ' ', Signing::signDetached(manifest, m_signer, {}, {})));

    // The last error being ours shows that nothing was added after it. The first one taken out
    // being ours shows that nothing stands before it, and the 0 that the queue then is empty.
    QCOMPARE(ERR_peek_last_error(), applicationError);
    QCOMPARE(ERR_get_error(), applicationError);
    QCOMPARE(ERR_get_error(), 0UL);
}

// Archives that ZIP readers can read differently: this reader takes the first of
// two members of one name and the central directory's names, others the last or the
// local headers', so an unsigned file could hide behind a signed one.
void tst_Verify::ambiguousArchives_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QString>("named"); // in the reason
    // Whether the reader still shows the signed pass: the verdict changes, not what is shown.
    QTest::addColumn<bool>("readerShowsSigned");

    // The rows start from one correctly signed set of members and change only the layout of the
    // archive, so the files the signature covers stay good.
    const Files files = passFiles();
    const QByteArray manifest = Signing::manifestFor(files);
    const QByteArray signature = Signing::signDetached(manifest, m_signer, { m_intermediate }, yearsAgo(0));
    const QList<RawZip::Member> signedMembers = storedMembers(files, manifest, signature);
    QJsonObject forged = PackageBuilder::passObject("eventTicket");
    forged.insert(QStringLiteral("passTypeIdentifier"), passType);
    forged.insert(QStringLiteral("teamIdentifier"), team);
    // Only the description differs from the signed pass. The identifiers stay the same, so they
    // would not give the forged one away.
    forged.insert(QStringLiteral("description"), QStringLiteral("Forged"));
    const QByteArray forgedJson = QJsonDocument(forged).toJson(QJsonDocument::Compact);

    // The signed package itself, written this way, verifies.
    QVERIFY(PassVerifier().verify(rawArchive(signedMembers)).verdict() != VerificationResult::Malformed);

    // Two members with the very same name: the first matches the manifest and the second does not.
    QTest::addRow("a second pass.json after the signed one")
        << rawArchive(signedMembers + QList { RawZip::stored("pass.json", forgedJson) }) << QStringLiteral("pass.json") << false;
    // The stored name differs by its slash but leads to the same file once the slash is dropped,
    // so names have to be compared after they are cleaned up. The reason still quotes the name as
    // stored.
    QTest::addRow("a second pass.json with a leading slash")
        << rawArchive(signedMembers + QList { RawZip::stored("/pass.json", forgedJson) })
        << QStringLiteral("/pass.json") << false;
    QTest::addRow("a second catalog behind a double slash")
        << rawArchive(signedMembers + QList { RawZip::stored("de.lproj//pass.strings", "\"Gate\" = \"Exit\";") })
        << QStringLiteral("de.lproj//pass.strings") << false;
    // A copy, so changing a member here leaves signedMembers as it is for the rows below.
    QList<RawZip::Member> renamed = signedMembers;
    // The central directory goes on calling this member icon.png; only the header in front of its
    // data says pass.json.
    renamed[1].localName = "pass.json"; // icon.png's local header
    QTest::addRow("a local header naming another member") << rawArchive(renamed) << QStringLiteral("local header") << false;
    // icon.png would have to be both a file and a folder holding pass.json, so what an unpacking
    // tool makes of it depends on the tool.
    QTest::addRow("a file that is also a directory")
        << rawArchive(signedMembers + QList { RawZip::stored("icon.png/pass.json", forgedJson) })
        << QStringLiteral("icon.png") << false;

    // A reader that walks the local headers from the start finds other members than
    // the central directory lists.
    const QByteArray forgedArchive = rawArchive({ RawZip::stored("pass.json", forgedJson) });
    QList<RawZip::Member> prefixed = signedMembers;
    // These bytes go in front of the first member's local header. The archive's own central
    // directory does not list what they contain.
    prefixed[0].before = forgedArchive;
    QTest::addRow("a complete archive with another pass.json before the signed one")
        << rawArchive(prefixed) << QStringLiteral("before the first member") << true;
    QList<RawZip::Member> between = signedMembers;
    // Member 1 is icon.png, so the bytes lie between it and pass.json, the two names the reason
    // has to give.
    between[1].before = forgedArchive;
    QTest::addRow("another pass.json between two members")
        << rawArchive(between) << QStringLiteral("between the members \"pass.json\" and \"icon.png\"") << true;
    // Built here by hand because rawArchive() takes members only and has no place for bytes before
    // the directory.
    RawZip beforeDirectory;
    for (const RawZip::Member &member : signedMembers)
        beforeDirectory.add(member);
    beforeDirectory.setBytesBeforeDirectory(forgedArchive);
    QTest::addRow("another pass.json before the central directory")
        << beforeDirectory.build() << QStringLiteral("before the central directory") << true;

    // A streaming reader takes a member's CRC and sizes from its data descriptor.
    QList<RawZip::Member> described;
    for (const RawZip::Member &member : signedMembers)
        described.append(RawZip::withDataDescriptor(member));
    // Data descriptors as such have to be accepted. Without this check the two rows below could
    // pass because descriptors were refused altogether.
    QVERIFY(PassVerifier().verify(rawArchive(described)).verdict() != VerificationResult::Malformed);
    QList<RawZip::Member> otherCrc = described;
    // Flipping one bit makes sure that the value differs from the right CRC, whatever that is.
    otherCrc[0].descriptorCrc ^= 1;
    QTest::addRow("a data descriptor with another CRC")
        << rawArchive(otherCrc) << QStringLiteral("data descriptor of \"pass.json\"") << true;
    QList<RawZip::Member> otherSize = described;
    // A stored member has equal compressed and uncompressed sizes. Raising both by 4 keeps the
    // descriptor consistent in itself, so it can only be caught by comparing it with the central
    // directory.
    otherSize[2].descriptorCompressedSize += 4;
    otherSize[2].descriptorUncompressedSize += 4;
    QTest::addRow("a data descriptor with other sizes")
        << rawArchive(otherSize) << QStringLiteral("data descriptor of \"de.lproj/pass.strings\"") << true;
}

void tst_Verify::ambiguousArchives()
{
    QFETCH(QByteArray, package);
    QFETCH(QString, named);
    QFETCH(bool, readerShowsSigned);

    PassVerifier verifier;
    QCOMPARE(verifier.addTrustAnchors(m_root.certificatePem()), 1);
    const VerificationResult result = verifier.verify(package);
    QCOMPARE(result.verdict(), VerificationResult::Malformed);
    // Other faults end in Malformed too. The beginning of the reason shows that it was the
    // ambiguity that was found.
    QVERIFY2(result.reason().startsWith(QStringLiteral("ZIP readers could read the package differently: ")),
             qPrintable(result.reason()));
    QVERIFY2(result.reason().contains(named), qPrintable(result.reason()));
    // A false flag only skips this part; such a row says nothing about what the reader shows.
    if (readerShowsSigned) {
        const std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromData(package));
        QVERIFY(pass);
        QCOMPARE(pass->passTypeIdentifier(), passType);
        // The identifiers are the same in both passes, so the description is what tells the signed
        // one from the forged one.
        QVERIFY(pass->description() != QStringLiteral("Forged"));
    }
}

// Identifiers that neither the certificate nor pass.json gives are no match.
void tst_Verify::absentIdentifiers_data()
{
    QTest::addColumn<QString>("certificatePassType");
    QTest::addColumn<QString>("certificateTeam");
    QTest::addColumn<QString>("absentMember"); // left out of pass.json

    // The same identifier is missing from the certificate and from pass.json. Two empty strings
    // compare as equal, so a plain comparison would call this a match.
    QTest::addRow("no team identifier on either side") << passType << QString() << QStringLiteral("teamIdentifier");
    QTest::addRow("no pass type identifier on either side")
        << QString() << team << QStringLiteral("passTypeIdentifier");
}

void tst_Verify::absentIdentifiers()
{
    QFETCH(QString, certificatePassType);
    QFETCH(QString, certificateTeam);
    QFETCH(QString, absentMember);

    // The chain is the trusted one, so the missing identifier is the only difference from a
    // package that verifies.
    const Credential signer = Credential::create({ QStringLiteral("Anonymous"), certificatePassType, certificateTeam },
                                                 Credential::Signer, Credential::currentYear(), &m_intermediate);
    QJsonObject passJson = QJsonDocument::fromJson(passFiles().constFirst().second).object();
    passJson.remove(absentMember);
    // Signed after the member was removed, so the digest of pass.json matches and the package does
    // not count as Tampered.
    const Files files = withFile(passFiles(), QStringLiteral("pass.json"), QJsonDocument(passJson).toJson());

    PassVerifier verifier;
    QCOMPARE(verifier.addTrustAnchors(m_root.certificatePem()), 1);
    const VerificationResult result = verifier.verify(signedPackage(files, signer, { m_intermediate }));
    QCOMPARE(result.verdict(), VerificationResult::IdentifierMismatch);
    QVERIFY(!result.identifiersMatch());
    // The first four letters, "team" or "pass", are enough to show which identifier is meant
    // without fixing the wording of the reason.
    QVERIFY2(result.reason().contains(absentMember.left(4)), qPrintable(result.reason()));
}

// Nothing here opens a window, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_Verify)
#include "tst_verify.moc"
