#ifndef ZENTRIN_PASSVERIFIER_H
#define ZENTRIN_PASSVERIFIER_H

#include <zentrin/verificationresult.h>
#include <zentrin/zentrinverify_export.h>

#include <QByteArray>
#include <QString>

#include <memory>

namespace Zentrin {

class PassVerifierPrivate;

/*!
    Checks that a pass package is the one its issuer signed: every file against
    "manifest.json", the detached CMS signature in "signature" against the manifest,
    and the signer's certificate chain against the trust anchors the application
    gives. Nothing is trusted by default and nothing is fetched; revocation is not
    checked.

    \code
    Zentrin::PassVerifier verifier;
    verifier.addTrustAnchorsFromFile(u"AppleRootCA.pem"_s);
    const Zentrin::VerificationResult result = verifier.verifyFile(u"ticket.pkpass"_s);
    if (!result.isVerified())
        qWarning() << result.verdict() << result.reason();
    \endcode

    Certificates are judged at the signature's signing time when it carries one that
    is not later than the time of the call, otherwise at the time of the call. Any anchor may end a chain, also an
    intermediate. Verification is a const operation and may run on several threads
    at once; adding anchors may not run alongside it.

    Work on hostile packages is bounded by the limits below: a package that exceeds
    one is Malformed.
*/
class ZENTRINVERIFY_EXPORT PassVerifier
{
public:
    //! Bytes of "manifest.json"; a larger one makes the package Malformed.
    static constexpr qint64 maximumManifestSize = 1024 * 1024;
    //! Bytes of "signature"; a larger one makes the package Malformed.
    static constexpr qint64 maximumSignatureSize = 64 * 1024;
    //! Names listed in the manifest.
    static constexpr int maximumManifestEntries = 4096;
    //! Certificates carried in the signature.
    static constexpr int maximumSignatureCertificates = 16;
    //! Intermediate certificates between the signer and its anchor.
    static constexpr int maximumChainDepth = 8;
    //! Uncompressed bytes hashed over all files of a package.
    static constexpr qint64 maximumContentSize = 128 * 1024 * 1024;

    //! A verifier that trusts no anchor yet: every signed pass is Untrusted or SelfSigned.
    PassVerifier();
    //! Moves the anchors of \a other into a new verifier; \a other is left empty.
    PassVerifier(PassVerifier &&other) noexcept;
    //! Moves the anchors of \a other into this verifier; \a other is left empty.
    PassVerifier &operator=(PassVerifier &&other) noexcept;
    //! Frees the anchors.
    ~PassVerifier();

    //! Adds every certificate of the PEM text ("-----BEGIN CERTIFICATE-----" blocks; text
    //! between blocks is ignored) and returns how many it holds. Adds none and returns 0
    //! when it holds none or a block cannot be read.
    int addTrustAnchors(const QByteArray &pem);
    //! The same for a PEM file; 0 when it cannot be read or is not a regular file (a
    //! FIFO, socket or device, also behind a symbolic link, is refused at once, not waited on).
    int addTrustAnchorsFromFile(const QString &fileName);
    //! Certificates added so far, counting duplicates once.
    int trustAnchorCount() const;

    //! Verifies the pass package held in \a package (the bytes of a ".pkpass" file):
    //! reads no file and fetches nothing. Bytes that are no ZIP archive give Malformed.
    VerificationResult verify(const QByteArray &package) const;

    //! The same for the package in a file. Malformed, with the reason, when the file cannot
    //! be opened or is not a regular file (refused at once, as by addTrustAnchorsFromFile()).
    VerificationResult verifyFile(const QString &fileName) const;

private:
    std::unique_ptr<PassVerifierPrivate> d;
};

} // namespace Zentrin

#endif
