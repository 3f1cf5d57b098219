#ifndef ZENTRIN_TOOLS_SIGNING_H
#define ZENTRIN_TOOLS_SIGNING_H

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <openssl/types.h>

#include <memory>

// Test certificate authorities and detached CMS signatures of pass manifests, for
// the tests and for signing the sample passes. Keys are EC P-256: small and quick.
namespace Signing {

struct CertificateSubject
{
    QString commonName;
    // The subject's UID: a pass-type certificate's pass type identifier.
    QString passTypeIdentifier;
    // The subject's OU: a pass-type certificate's team identifier.
    QString teamIdentifier;
};

// A private key with a certificate for it. Copies share both.
class Credential
{
public:
    struct Validity
    {
        QDateTime notBefore;
        QDateTime notAfter;
    };

    // A new key and a certificate for it, signed by `issuer` or else by itself.
    // An authority's certificate may sign others; a pass-type signer's may not; a
    // loopback server's is a TLS server certificate for localhost, 127.0.0.1 and ::1.
    enum Role { Authority, Signer, LoopbackServer };
    static Credential create(const CertificateSubject &subject, Role role, const Validity &validity,
                             const Credential *issuer = nullptr);
    // Another certificate for this key and subject, signed by `issuer`.
    Credential reissued(Role role, const Validity &validity, const Credential &issuer) const;
    // Reads a certificate and its private key; null when either cannot be read or they do not belong together.
    static Credential fromPem(const QByteArray &certificatePem, const QByteArray &privateKeyPem);

    bool isNull() const { return !m_data; }
    QByteArray certificatePem() const;
    QByteArray privateKeyPem() const;
    // Owned by the credential.
    X509 *certificate() const;
    EVP_PKEY *privateKey() const;

    // Valid for a year from an hour ago.
    static Validity currentYear();

private:
    struct Data;
    std::shared_ptr<const Data> m_data;
};

// "manifest.json" for the given files (name and bytes): the SHA-1 hex digest of each.
QByteArray manifestFor(const QList<std::pair<QString, QByteArray>> &files);

// A detached, DER-encoded CMS signature of `content` by `signer` that carries the
// signer's certificate and those of `chain`, with the signing time as a signed
// attribute when valid and no signed attributes at all otherwise.
QByteArray signDetached(const QByteArray &content, const Credential &signer, const QList<Credential> &chain,
                        const QDateTime &signingTime);

} // namespace Signing

#endif
