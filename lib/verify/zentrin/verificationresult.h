#ifndef ZENTRIN_VERIFICATIONRESULT_H
#define ZENTRIN_VERIFICATIONRESULT_H

#include <zentrin/zentrinverify_export.h>

#include <QDateTime>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

namespace Zentrin {

class VerificationResultPrivate;

/*!
    What PassVerifier found out about one pass package. An immutable, implicitly
    shared value: copies are cheap and may be read from several threads at once.


    verdict() is the answer; the other accessors say why. When several things are
    wrong, the verdict is the first of: Malformed (the package, its manifest or its
    signature cannot be read; Unsigned comes first when there is no signature at all),
    Tampered, SelfSigned or Untrusted, IdentifierMismatch.

    File names are paths from the package root with "/" between directories, as in
    "de.lproj/pass.strings"; the root "manifest.json" and "signature" are not among them.
*/
class ZENTRINVERIFY_EXPORT VerificationResult
{
    Q_GADGET

public:
    //! The answer about a package; see the class for which comes first when several apply.
    enum Verdict {
        //! Every file matches the manifest, the signature over the manifest is valid,
        //! its signer chains to a trust anchor and names the pass's identifiers.
        Verified,
        //! Signed, but the chain does not reach a trust anchor, is incomplete or holds
        //! a certificate that was not valid at certificateCheckTime().
        Untrusted,
        //! Signed by a self-signed certificate that is not a trust anchor.
        SelfSigned,
        //! Signed by a trusted chain for another pass type or team than "pass.json" names.
        IdentifierMismatch,
        //! A file differs from its manifest entry, is missing from the manifest or from
        //! the archive, or the signature does not match the manifest.
        Tampered,
        //! The package has no "signature".
        Unsigned,
        //! The package, its "manifest.json" or its "signature" cannot be read, or
        //! exceeds one of the PassVerifier bounds; or ZIP readers could read the
        //! package differently (two members leading to one name, a name that is a file
        //! and a directory, a local header that differs from its directory record),
        //! so that what was signed need not be what a reader shows.
        Malformed,
    };
    Q_ENUM(Verdict)

    //! How one file of the package compares with its manifest entry.
    enum FileStatus {
        //! Its hash equals the manifest's.
        Matching,
        //! Its hash differs from the manifest's.
        Modified,
        //! In the archive but not in the manifest.
        NotInManifest,
        //! In the manifest but not in the archive (or a directory there).
        NotInArchive,
        //! In both, but the archive member cannot be read in full.
        Unreadable,
        //! Not hashed because the package's content exceeds PassVerifier::maximumContentSize.
        Unchecked,
    };
    Q_ENUM(FileStatus)

    //! The moment at which the signer's certificates were judged.
    enum CertificateTime {
        //! The chain was not judged (no readable signature, or the signature does not match).
        CertificatesNotChecked,
        //! Validity judged at signingTime().
        CheckedAtSigningTime,
        //! The signature carries no signing time, or one later than the time of verification;
        //! validity judged at the time of verification.
        CheckedAtVerificationTime,
    };
    Q_ENUM(CertificateTime)

    //! A Malformed result with no files and no signer.
    VerificationResult();
    //! Copies \a other; both share the same immutable data.
    VerificationResult(const VerificationResult &other);
    //! Moves \a other into a new result; \a other may only be assigned to or destroyed.
    VerificationResult(VerificationResult &&other) noexcept;
    //! Makes this result share the data of \a other.
    VerificationResult &operator=(const VerificationResult &other);
    //! Moves \a other into this result; \a other may only be assigned to or destroyed.
    VerificationResult &operator=(VerificationResult &&other) noexcept;
    //! Releases this result's share of the data.
    ~VerificationResult();

    //! Exchanges this result with \a other; never fails.
    void swap(VerificationResult &other) noexcept { d.swap(other.d); }

    //! The answer: Verified only when nothing is wrong.
    Verdict verdict() const;
    //! True when verdict() is Verified.
    bool isVerified() const { return verdict() == Verified; }
    //! A short English explanation of the verdict; empty when verified.
    QString reason() const;

    //! Every file of the archive and every name the manifest lists, sorted.
    QStringList files() const;
    //! The status of one of files(); Unchecked for any other name.
    FileStatus fileStatus(const QString &name) const;

    //! The signer certificate's subject (RFC 2253 form), empty when the signature
    //! cannot be read or names no certificate it holds.
    QString signerSubject() const;
    //! The subject's UID, which a pass-type certificate sets to the pass type identifier.
    QString passTypeIdentifier() const;
    //! The subject's organizational unit, which a pass-type certificate sets to the team identifier.
    QString teamIdentifier() const;
    //! True when both identifiers are non-empty and equal "passTypeIdentifier" and
    //! "teamIdentifier" of "pass.json".
    bool identifiersMatch() const;

    //! The signature's signing time (UTC), invalid when it carries none.
    QDateTime signingTime() const;
    //! Whether the certificates were judged at signingTime(), at the time of
    //! verification, or not at all.
    CertificateTime certificateTime() const;

    //! The moment the certificates were judged at (UTC), invalid when not checked.
    QDateTime certificateCheckTime() const;

    //! For the verifier, which fills in the private record.
    explicit VerificationResult(VerificationResultPrivate *data);

private:
    QSharedDataPointer<VerificationResultPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::VerificationResult)

#endif
