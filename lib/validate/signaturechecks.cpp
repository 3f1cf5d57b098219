/*
 * Reports on the signature of a package. checkSignature lets PassVerifier judge the bytes and
 * turns its verdict into findings; an unsigned or malformed package ends there. For the other
 * verdicts it compares the identifiers in the signer's certificate with those in pass.json and
 * then calls checkCertificates. That step parses the signature entry itself, because it needs the
 * signing time and the validity periods. Problems add up: a tampered package can also get findings
 * about its signer and certificates.
 */
#include "checks_p.h"

#include "signature_p.h"
#include "ziparchive_p.h"

#include <zentrin/passverifier.h>

namespace Zentrin {

namespace {

QString fileProblem(VerificationResult::FileStatus status)
{
    switch (status) {
    case VerificationResult::Modified:
        return QStringLiteral("differs from its digest in manifest.json");
    case VerificationResult::NotInManifest:
        return QStringLiteral("is in the package but not in manifest.json");
    case VerificationResult::NotInArchive:
        return QStringLiteral("is listed in manifest.json but not in the package");
    case VerificationResult::Unreadable:
        return QStringLiteral("cannot be read in full to compare it with manifest.json");
    case VerificationResult::Matching:
    case VerificationResult::Unchecked:
        break;
    }
    return {};
}

// Converted first so that times from different zones can be compared in a message: 14:00 at +02:00
// reads 12:00:00Z.
QString utcText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

// A certificate that cannot be used at `time`: the reason, empty when it can.
QString outsidePeriod(const DetachedSignature::CertificatePeriod &period, const QDateTime &time)
{
    // An unreadable bound counts as unusable, since comparing with an invalid time would mean
    // nothing. Both bounds belong to the period, so a time equal to notAfter still passes.
    if (!period.notBefore.isValid() || !period.notAfter.isValid())
        return QStringLiteral("its validity cannot be read");
    if (time < period.notBefore)
        return QStringLiteral("it is valid only from %1").arg(utcText(period.notBefore));
    if (time > period.notAfter)
        return QStringLiteral("it expired on %1").arg(utcText(period.notAfter));
    return {};
}

void checkCertificates(const ZipDirectory *root, const QDateTime &now, Findings &findings)
{
    const ZipEntry *entry = root->file(QStringLiteral("signature"));
    QString error;
    const std::unique_ptr<DetachedSignature> signature
        = entry ? DetachedSignature::parse(entry->read(PassVerifier::maximumSignatureSize), &error) : nullptr;
    // No finding here, because checkSignature reports an Unsigned or Malformed verdict itself and
    // returns before this call.
    if (!signature)
        return;
    const QString place = QStringLiteral("signature");
    const QDateTime signingTime = signature->signingTime();
    if (!signingTime.isValid()) {
        findings.add(Rules::SigningTimeMissing, place,
                     QStringLiteral("the signature carries no signing time, so its certificates are judged at the "
                                    "time of each check"));
    } else if (signingTime > now) {
        findings.add(
            Rules::SigningTimeFuture, place,
            QStringLiteral("the signing time %1 is later than now (%2)").arg(utcText(signingTime), utcText(now)));
    }
    for (const DetachedSignature::CertificatePeriod &period : signature->certificatePeriods()) {
        const QString who = period.isSigner ? QStringLiteral("the signer's certificate \"%1\"").arg(period.subject)
                                            : QStringLiteral("the certificate \"%1\"").arg(period.subject);
        // A signing time later than now cannot serve as a measure, so it is passed over like a
        // missing one and only the present counts.
        if (signingTime.isValid() && signingTime <= now) {
            if (const QString reason = outsidePeriod(period, signingTime); !reason.isEmpty()) {
                findings.add(Rules::CertificateAtSigning, place,
                             QStringLiteral("%1 was not valid when the pass was signed (%2): %3")
                                 .arg(who, utcText(signingTime), reason));
                // Keeps it to one finding per certificate. With a certificate valid from year 1 to
                // year 3, a pass signed in year 4 gets only this error; one signed in year 2 and
                // checked in year 4 gets only the expiry warning.
                continue;
            }
        }
        if (const QString reason = outsidePeriod(period, now); !reason.isEmpty())
            findings.add(Rules::CertificateExpired, place, QStringLiteral("%1 is not valid now: %2").arg(who, reason));
    }
}

} // namespace

void checkSignature(const QByteArray &package, const ZipDirectory *root, const PassJson &pass,
                    const PassVerifier &verifier, Findings &findings)
{
    const VerificationResult result = verifier.verify(package);
    const QString place = QStringLiteral("signature");
    switch (result.verdict()) {
    case VerificationResult::Verified:
    // Nothing is added here, as the comparison after the switch names the identifier that differs.
    case VerificationResult::IdentifierMismatch:
        break;
    case VerificationResult::Unsigned:
        findings.add(Rules::SignatureMissing, place,
                     QStringLiteral("the package has no signature; Wallet refuses unsigned passes"));
        return;
    case VerificationResult::Malformed:
        findings.add(Rules::SignatureMalformed, place,
                     QStringLiteral("the signature cannot be checked: %1").arg(result.reason()));
        return;
    case VerificationResult::Tampered: {
        bool fileNamed = false;
        for (const QString &file : result.files()) {
            if (const QString problem = fileProblem(result.fileStatus(file)); !problem.isEmpty()) {
                findings.add(Rules::ManifestMismatch, file, QStringLiteral("%1 %2").arg(file, problem));
                fileNamed = true;
            }
        }
        // No listed file has a problem to name, so what is left is the signature against the
        // manifest.
        if (!fileNamed)
            findings.add(Rules::SignatureMismatch, place, QStringLiteral("the signature does not match manifest.json"));
        break;
    }
    case VerificationResult::Untrusted:
    case VerificationResult::SelfSigned:
        // Without anchors no chain can end at a trusted certificate, so the verdict says nothing
        // about this signer and is reported as information only.
        if (verifier.trustAnchorCount() == 0) {
            findings.add(
                Rules::SignatureChainUnchecked, place,
                QStringLiteral("no trust anchors were given, so whether the signer is trusted was not checked"));
        } else {
            findings.add(Rules::SignatureUntrusted, place,
                         QStringLiteral("the signer is not trusted: %1").arg(result.reason()));
        }
        break;
    }

    // Without a signer there is nothing to compare with, and empty identifiers would be reported
    // as differing from those in the pass.
    if (!result.signerSubject().isEmpty()) {
        for (const auto &[key, signed_] :
             { std::pair { QStringLiteral("passTypeIdentifier"), result.passTypeIdentifier() },
               std::pair { QStringLiteral("teamIdentifier"), result.teamIdentifier() } }) {
            // An absent key, or one that is not a string, reads as empty and so differs from an
            // identifier that the certificate names.
            const QString inPass = pass.object.value(key).toString();
            if (signed_ != inPass) {
                findings.add(Rules::SignerIdentifier, key,
                             QStringLiteral("%1 is %2, but the signer's certificate names %3")
                                 .arg(key, quoted(inPass), quoted(signed_)));
            }
        }
    }
    checkCertificates(root, pass.now, findings);
}

} // namespace Zentrin
