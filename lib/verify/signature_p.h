#ifndef ZENTRIN_SIGNATURE_P_H
#define ZENTRIN_SIGNATURE_P_H

#include "openssl_p.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace Zentrin {

// The detached CMS signature of a package, as far as verification looks at it.
class DetachedSignature
{
public:
    enum class ContentCheck { Matches, DoesNotMatch, Unreadable };
    enum class ChainCheck { Trusted, SelfSigned, Untrusted };

    // When one certificate the signature carries may be used.
    struct CertificatePeriod
    {
        QString subject; // RFC 2253 form
        QDateTime notBefore; // UTC; invalid when it cannot be read
        QDateTime notAfter;
        bool isSigner = false;
    };

    // Null, with a reason, unless `der` is a detached CMS SignedData with exactly one
    // signer whose certificate it carries, within the verifier's bounds, and whose
    // signing time (if any) can be read.
    static std::unique_ptr<DetachedSignature> parse(const QByteArray &der, QString *error);

    QString signerSubject() const;
    QString signerAttribute(int nid) const;
    // Every certificate carried, in the signature's order.
    QList<CertificatePeriod> certificatePeriods() const;
    // Invalid when the signed attributes hold no signing time.
    QDateTime signingTime() const { return m_signingTime; }

    // Whether the signature is valid over `content` (digest and signature value);
    // the signer's certificate chain is not looked at.
    ContentCheck checkContent(const QByteArray &content, QString *error) const;
    // Builds and checks the signer's chain to one of `anchors`, with validity judged at `time`.
    ChainCheck checkChain(X509_STORE *anchors, const QDateTime &time, QString *error) const;

private:
    DetachedSignature() = default;

    CmsPtr m_cms;
    X509StackPtr m_certificates;
    X509 *m_signer = nullptr; // one of m_certificates
    QDateTime m_signingTime;
};

} // namespace Zentrin

#endif
