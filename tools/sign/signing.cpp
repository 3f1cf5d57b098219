/*
 * Creates keys and certificates, builds a package manifest and signs content with a detached CMS
 * signature, all through OpenSSL. Credential pairs a key with its certificate: create and reissued
 * make one through newCertificate, while fromPem reads an existing pair. A chain is built from the
 * top, since an issuer must exist before what it signs. manifestFor yields bytes that can be
 * passed to signDetached along with a signer, its chain and an optional time. Most OpenSSL
 * failures go through check, which ends the process; fromPem instead returns a credential without
 * data.
 */
#include "signing.h"

#include "openssl_p.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>

namespace Signing {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, Zentrin::OpenSslDeleter<EVP_PKEY_free>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, Zentrin::OpenSslDeleter<X509_EXTENSION_free>>;
using Zentrin::BioPtr;
using Zentrin::CmsPtr;
using CertificatePtr = Zentrin::X509Ptr;

// These helpers build fixtures and sign samples; a failure is a broken environment.
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "signing: %s failed\n", what);
        std::abort();
    }
}

// Appends one entry at the end of the name, so the order of calls is the order in the subject. An
// empty value adds no entry.
void addNameEntry(X509_NAME *name, int nid, const QString &value)
{
    if (value.isEmpty())
        return;
    const QByteArray utf8 = value.toUtf8();
    check(X509_NAME_add_entry_by_NID(name, nid, MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), -1, 0)
              == 1,
          "adding a name entry");
}

void addExtension(X509 *certificate, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context supplies the two certificates from which values such as "hash" and
    // "keyid:always" are computed.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    ExtensionPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    // X509_add_ext stores a copy, so the extension made here is still freed by its own pointer.
    check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "adding an extension");
}

QByteArray bioBytes(BIO *bio)
{
    const char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The memory belongs to the BIO, so the bytes are copied out before the caller releases it.
    return QByteArray(data, qsizetype(length));
}

} // namespace

struct Credential::Data
{
    KeyPtr key;
    CertificatePtr certificate;
};

static KeyPtr newKey()
{
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "generating a key");
    return key;
}

// Builds and signs an X.509 version 3 certificate. A null issuer makes it self-signed: the subject
// serves as issuer name too, and issuerKey must then be the certificate's own key, which is what
// create passes.
static CertificatePtr newCertificate(EVP_PKEY *key, const X509_NAME *subjectName, Credential::Role role,
                                     const Credential::Validity &validity, X509 *issuer, EVP_PKEY *issuerKey)
{
    CertificatePtr certificate(X509_new());
    check(certificate && X509_set_version(certificate.get(), X509_VERSION_3) == 1, "creating a certificate");
    unsigned char serial[8];
    check(RAND_bytes(serial, sizeof serial) == 1, "drawing a serial number");
    // With the top bit cleared the number stays below 2^63 and fits eight bytes when encoded: a
    // first byte of 0xff becomes 0x7f.
    serial[0] &= 0x7f; // positive
    BIGNUM *number = BN_bin2bn(serial, sizeof serial, nullptr);
    check(number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get())), "setting the serial number");
    BN_free(number);
    check(ASN1_TIME_set(X509_getm_notBefore(certificate.get()), time_t(validity.notBefore.toSecsSinceEpoch()))
              && ASN1_TIME_set(X509_getm_notAfter(certificate.get()), time_t(validity.notAfter.toSecsSinceEpoch())),
          "setting the validity");
    check(X509_set_subject_name(certificate.get(), subjectName) == 1
              && X509_set_issuer_name(certificate.get(), issuer ? X509_get_subject_name(issuer) : subjectName) == 1
              && X509_set_pubkey(certificate.get(), key) == 1,
          "setting the names and key");

    // A self-signed certificate is its own issuer in the extension context as well.
    X509 *issuerCertificate = issuer ? issuer : certificate.get();
    if (role == Credential::Authority) {
        addExtension(certificate.get(), issuerCertificate, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(certificate.get(), issuerCertificate, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(certificate.get(), issuerCertificate, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(certificate.get(), issuerCertificate, NID_key_usage, "critical,digitalSignature");
    }
    if (role == Credential::LoopbackServer) {
        addExtension(certificate.get(), issuerCertificate, NID_ext_key_usage, "serverAuth");
        addExtension(certificate.get(), issuerCertificate, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
    }
    // This hashes the public key, which therefore has to be set already. It also has to come
    // before the authority key identifier, which copies the issuer's subject key identifier: for a
    // self-signed certificate that is the one added here.
    addExtension(certificate.get(), issuerCertificate, NID_subject_key_identifier, "hash");
    addExtension(certificate.get(), issuerCertificate, NID_authority_key_identifier, "keyid:always");
    // The signature covers the fields and extensions, so signing comes last; a later change would
    // invalidate it.
    check(X509_sign(certificate.get(), issuerKey, EVP_sha256()) > 0, "signing a certificate");
    return certificate;
}

Credential Credential::create(const CertificateSubject &subject, Role role, const Validity &validity,
                              const Credential *issuer)
{
    auto data = std::make_shared<Data>();
    data->key = newKey();
    std::unique_ptr<X509_NAME, Zentrin::OpenSslDeleter<X509_NAME_free>> name(X509_NAME_new());
    check(name != nullptr, "creating a name");
    addNameEntry(name.get(), NID_userId, subject.passTypeIdentifier);
    addNameEntry(name.get(), NID_commonName, subject.commonName);
    addNameEntry(name.get(), NID_organizationalUnitName, subject.teamIdentifier);
    addNameEntry(name.get(), NID_organizationName, QStringLiteral("Zentrin Test"));
    data->certificate
        = newCertificate(data->key.get(), name.get(), role, validity, issuer ? issuer->certificate() : nullptr,
                         issuer ? issuer->privateKey() : data->key.get());
    Credential credential;
    credential.m_data = std::move(data);
    return credential;
}

Credential Credential::reissued(Role role, const Validity &validity, const Credential &issuer) const
{
    auto data = std::make_shared<Data>();
    // Both credentials own the same key, and each releases it once. The extra reference must be
    // taken before reset adopts the pointer, or the key would be freed twice.
    check(EVP_PKEY_up_ref(privateKey()) == 1, "sharing a key");
    data->key.reset(privateKey());
    // Subject and key stay the same while issuer, role, validity and serial number are new, so
    // signatures made with the key also verify against the new certificate.
    data->certificate = newCertificate(data->key.get(), X509_get_subject_name(certificate()), role, validity,
                                       issuer.certificate(), issuer.privateKey());
    Credential credential;
    credential.m_data = std::move(data);
    return credential;
}

Credential Credential::fromPem(const QByteArray &certificatePem, const QByteArray &privateKeyPem)
{
    auto data = std::make_shared<Data>();
    BioPtr certificateBio = Zentrin::memoryBio(certificatePem);
    BioPtr keyBio = Zentrin::memoryBio(privateKeyPem);
    data->certificate.reset(PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr));
    data->key.reset(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    Credential credential;
    // Data is kept only if both parts were read and the key belongs to the certificate. Otherwise
    // the credential stays without data, and certificate() and privateKey(), which dereference it,
    // must not be called.
    if (data->certificate && data->key && X509_check_private_key(data->certificate.get(), data->key.get()) == 1)
        credential.m_data = std::move(data);
    return credential;
}

QByteArray Credential::certificatePem() const
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    check(bio && PEM_write_bio_X509(bio.get(), certificate()) == 1, "writing a certificate");
    return bioBytes(bio.get());
}

QByteArray Credential::privateKeyPem() const
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // No cipher is passed, so the key is written unencrypted.
    check(bio && PEM_write_bio_PrivateKey(bio.get(), privateKey(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "writing a key");
    return bioBytes(bio.get());
}

X509 *Credential::certificate() const
{
    // The pointer is borrowed: it stays owned by the credential's data and must not be freed by
    // the caller.
    return m_data->certificate.get();
}

EVP_PKEY *Credential::privateKey() const
{
    return m_data->key.get();
}

Credential::Validity Credential::currentYear()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Starting an hour back makes the certificate valid at once, even for a clock that runs up to
    // an hour behind.
    return { now.addSecs(-3600), now.addYears(1) };
}

QByteArray manifestFor(const QList<std::pair<QString, QByteArray>> &files)
{
    QJsonObject digests;
    // Each digest is 20 bytes, written as 40 lowercase hex digits. A name that occurs twice keeps
    // the digest of its last entry.
    for (const auto &[name, bytes] : files)
        digests.insert(name, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    return QJsonDocument(digests).toJson(QJsonDocument::Compact);
}

QByteArray signDetached(const QByteArray &content, const Credential &signer, const QList<Credential> &chain,
                        const QDateTime &signingTime)
{
    // The stack only borrows the certificates.
    const auto freeStack = [](STACK_OF(X509) * stack) { sk_X509_free(stack); };
    std::unique_ptr<STACK_OF(X509), decltype(freeStack)> certificates(sk_X509_new_null(), freeStack);
    for (const Credential &credential : chain)
        check(sk_X509_push(certificates.get(), credential.certificate()) > 0, "listing the chain");

    // Partial leaves the structure open, so that a signer and its attributes can be added before
    // CMS_final. Binary keeps line endings untranslated, and detached leaves the content out of
    // the result.
    constexpr unsigned int flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL;
    CmsPtr cms(CMS_sign(nullptr, nullptr, certificates.get(), nullptr, flags));
    check(cms != nullptr, "starting a signature");
    // Without a valid signing time there are no signed attributes at all, and the signature is
    // made over the content directly.
    const unsigned int signerFlags
        = CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP | (signingTime.isValid() ? 0 : CMS_NOATTR);
    CMS_SignerInfo *signerInfo
        = CMS_add1_signer(cms.get(), signer.certificate(), signer.privateKey(), EVP_sha256(), signerFlags);
    check(signerInfo != nullptr, "adding the signer");
    if (signingTime.isValid()) {
        // Set before finishing, so that OpenSSL does not stamp the current time instead.
        std::unique_ptr<ASN1_TIME, Zentrin::OpenSslDeleter<ASN1_TIME_free>> time(
            ASN1_TIME_set(nullptr, time_t(signingTime.toSecsSinceEpoch())));
        check(time && CMS_signed_add1_attr_by_NID(signerInfo, NID_pkcs9_signingTime, time->type, time.get(), -1) == 1,
              "adding the signing time");
    }
    BioPtr contentBio = Zentrin::memoryBio(content);
    // Digests the content and makes the signature, so the signer and the signing time must be in
    // place by now.
    check(contentBio && CMS_final(cms.get(), contentBio.get(), nullptr, CMS_DETACHED | CMS_BINARY) == 1, "signing");

    // Starting from null makes OpenSSL allocate the buffer, which is freed here after QByteArray
    // has copied it.
    unsigned char *der = nullptr;
    const int length = i2d_CMS_ContentInfo(cms.get(), &der);
    check(length > 0, "encoding the signature");
    const QByteArray bytes(reinterpret_cast<const char *>(der), length);
    OPENSSL_free(der);
    return bytes;
}

} // namespace Signing
