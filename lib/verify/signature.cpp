/*
 * Reads a detached CMS signature with OpenSSL and answers two separate questions about it: whether
 * it covers given bytes, and whether its signer chains to an anchor. DetachedSignature::parse() is
 * the way in: it checks size and shape first, then picks out the signer's certificate and signing
 * time, and hands out an object only when every step succeeded. The const methods work on that
 * parsed state and so need no check for a missing signer. Failures come back as a null pointer or
 * an enum value with the reason in *error, which stays untouched on success.
 */
#include "signature_p.h"

#include <zentrin/passverifier.h>

#include <openssl/asn1.h>
#include <openssl/objects.h>

#include <ctime>

namespace Zentrin {

static QString asn1Text(const ASN1_STRING *string)
{
    unsigned char *utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, string);
    if (length < 0)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), length);
    OPENSSL_free(utf8);
    return text;
}

static QDateTime asn1Time(const ASN1_TIME *time)
{
    struct tm parts = {};
    // ASN1_TIME_to_tm() turns a null pointer into the current time, so null is caught first;
    // otherwise a missing date would read as now.
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1)
        return {};
    // struct tm counts years from 1900 and months from 0: tm_year 124, tm_mon 0 and tm_mday 5 give
    // 5 January 2024.
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}

// Null when the signed attributes hold no signing time; sets *error when they hold
// one that cannot be read.
static QDateTime readSigningTime(CMS_SignerInfo *signerInfo, QString *error)
{
    const int index = CMS_signed_get_attr_by_NID(signerInfo, NID_pkcs9_signingTime, -1);
    if (index < 0)
        return {};
    X509_ATTRIBUTE *attribute = CMS_signed_get_attr(signerInfo, index);
    const ASN1_TYPE *value = X509_ATTRIBUTE_count(attribute) == 1 ? X509_ATTRIBUTE_get0_type(attribute, 0) : nullptr;
    const bool isTime = value && (value->type == V_ASN1_UTCTIME || value->type == V_ASN1_GENERALIZEDTIME);
    // Both accepted types are ASN1_STRING pointers in the same union, so the generalizedtime
    // member serves for a UTCTime too.
    const QDateTime time = isTime ? asn1Time(value->value.generalizedtime) : QDateTime();
    // Searching on from index finds a second signing time attribute; with two it would be open
    // which one holds, so that counts as unreadable.
    if (!time.isValid() || CMS_signed_get_attr_by_NID(signerInfo, NID_pkcs9_signingTime, index) >= 0) {
        *error = QStringLiteral("the signing time of the signature cannot be read");
        return {};
    }
    return time;
}

std::unique_ptr<DetachedSignature> DetachedSignature::parse(const QByteArray &der, QString *error)
{
    const OpenSslErrorScope errorScope;
    if (der.size() > PassVerifier::maximumSignatureSize) {
        *error = QStringLiteral("the signature is larger than the limit of %1 bytes")
                     .arg(PassVerifier::maximumSignatureSize);
        return {};
    }
    const auto *begin = reinterpret_cast<const unsigned char *>(der.constData());
    const unsigned char *end = begin;
    CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &end, long(der.size())));
    // The decoder moves end past what it read, so trailing bytes are refused: a 2990-byte
    // structure in 3000 bytes leaves end 10 bytes short.
    if (!cms || end != begin + der.size()) {
        *error = QStringLiteral("the signature is not a DER-encoded CMS structure");
        return {};
    }
    if (OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) {
        *error = QStringLiteral("the signature is not CMS signed data");
        return {};
    }
    if (CMS_is_detached(cms.get()) != 1) {
        *error = QStringLiteral("the signature embeds content instead of being detached");
        return {};
    }
    STACK_OF(CMS_SignerInfo) *signerInfos = CMS_get0_SignerInfos(cms.get());
    const int signerCount = sk_CMS_SignerInfo_num(signerInfos);
    if (signerCount != 1) {
        *error = QStringLiteral("the signature has %1 signers instead of one").arg(std::max(signerCount, 0));
        return {};
    }

    X509StackPtr certificates(CMS_get1_certs(cms.get()));
    // The lookup may give null when no certificates are carried; with an empty stack the signature
    // is refused below for lacking its signer's certificate.
    if (!certificates)
        certificates.reset(sk_X509_new_null());
    const int certificateCount = sk_X509_num(certificates.get());
    if (certificateCount > PassVerifier::maximumSignatureCertificates) {
        *error = QStringLiteral("the signature carries %1 certificates, more than the limit of %2")
                     .arg(certificateCount)
                     .arg(PassVerifier::maximumSignatureCertificates);
        return {};
    }
    CMS_SignerInfo *signerInfo = sk_CMS_SignerInfo_value(signerInfos, 0);
    X509 *signer = nullptr;
    for (int i = 0; i < certificateCount && !signer; ++i) {
        X509 *candidate = sk_X509_value(certificates.get(), i);
        // Compares the signer identifier with the certificate, 0 meaning a match. The candidate is
        // borrowed from the stack, so signer lives only as long as certificates does.
        if (CMS_SignerInfo_cert_cmp(signerInfo, candidate) == 0)
            signer = candidate;
    }
    if (!signer) {
        *error = QStringLiteral("the signature does not carry its signer's certificate");
        return {};
    }

    // A null time alone is no failure, as the signing time is optional; the separate string tells
    // an absent one from an unreadable one.
    QString timeError;
    const QDateTime signingTime = readSigningTime(signerInfo, &timeError);
    if (!timeError.isEmpty()) {
        *error = timeError;
        return {};
    }

    std::unique_ptr<DetachedSignature> signature(new DetachedSignature);
    signature->m_cms = std::move(cms);
    signature->m_certificates = std::move(certificates);
    signature->m_signer = signer;
    signature->m_signingTime = signingTime;
    return signature;
}

static QString subjectText(const X509 *certificate)
{
    const OpenSslErrorScope errorScope;
    BioPtr bio(BIO_new(BIO_s_mem()));
    // RFC 2253 order and escaping, but UTF-8 text instead of escaped bytes.
    if (!bio
        || X509_NAME_print_ex(bio.get(), X509_get_subject_name(certificate), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB)
            < 0)
        return {};
    const char *data = nullptr;
    // data points into the BIO and has no terminating zero, so the length is passed along and the
    // text is copied before bio is freed.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return QString::fromUtf8(data, qsizetype(length));
}

QString DetachedSignature::signerSubject() const
{
    return subjectText(m_signer);
}

QList<DetachedSignature::CertificatePeriod> DetachedSignature::certificatePeriods() const
{
    const OpenSslErrorScope errorScope;
    QList<CertificatePeriod> periods;
    for (int i = 0; i < sk_X509_num(m_certificates.get()); ++i) {
        const X509 *certificate = sk_X509_value(m_certificates.get(), i);
        periods.append({ subjectText(certificate), asn1Time(X509_get0_notBefore(certificate)),
                         asn1Time(X509_get0_notAfter(certificate)), certificate == m_signer });
    }
    return periods;
}

QString DetachedSignature::signerAttribute(int nid) const
{
    const X509_NAME *subject = X509_get_subject_name(m_signer);
    // -1 starts the search at the first entry; if the subject repeats the attribute, the first one
    // is used.
    const int index = X509_NAME_get_index_by_NID(subject, nid, -1);
    if (index < 0)
        return {};
    return asn1Text(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index)));
}

DetachedSignature::ContentCheck DetachedSignature::checkContent(const QByteArray &content, QString *error) const
{
    const OpenSslErrorScope errorScope;
    // CMS_BINARY below has these bytes hashed exactly as given, without converting line endings.
    BioPtr contentBio = memoryBio(content);
    // The chain is judged separately, by checkChain(), so that its verdicts can be told apart.
    if (contentBio
        && CMS_verify(m_cms.get(), nullptr, nullptr, contentBio.get(), nullptr, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY)
            == 1)
        return ContentCheck::Matches;

    const unsigned long code = ERR_peek_last_error();
    const int reason = ERR_GET_REASON(code);
    // These two reasons stand for a digest or signature value that does not fit; other errors
    // become Unreadable, so that a technical failure is not reported as a mismatch.
    if (ERR_GET_LIB(code) == ERR_LIB_CMS
        && (reason == CMS_R_CONTENT_VERIFY_ERROR || reason == CMS_R_VERIFICATION_FAILURE)) {
        *error = QStringLiteral("the signature does not match manifest.json");
        return ContentCheck::DoesNotMatch;
    }
    *error
        = QStringLiteral("the signature cannot be checked: %1").arg(QString::fromUtf8(ERR_reason_error_string(code)));
    return ContentCheck::Unreadable;
}

DetachedSignature::ChainCheck DetachedSignature::checkChain(X509_STORE *anchors, const QDateTime &time,
                                                            QString *error) const
{
    const OpenSslErrorScope errorScope;
    X509StoreContextPtr context(X509_STORE_CTX_new());
    if (!context || X509_STORE_CTX_init(context.get(), anchors, m_signer, m_certificates.get()) != 1) {
        *error = QStringLiteral("the certificate chain cannot be checked");
        return ChainCheck::Untrusted;
    }
    // The parameters belong to this context, so the depth, time and flag set here leave the
    // caller's anchors store as it was.
    X509_VERIFY_PARAM *parameters = X509_STORE_CTX_get0_param(context.get());
    X509_VERIFY_PARAM_set_depth(parameters, PassVerifier::maximumChainDepth);
    X509_VERIFY_PARAM_set_time(parameters, time_t(time.toSecsSinceEpoch()));
    // Any certificate the application trusts ends a chain, also an intermediate.
    X509_VERIFY_PARAM_set_flags(parameters, X509_V_FLAG_PARTIAL_CHAIN);
    if (X509_verify_cert(context.get()) == 1)
        return ChainCheck::Trusted;

    const int code = X509_STORE_CTX_get_error(context.get());
    *error = QString::fromUtf8(X509_verify_cert_error_string(code));
    // This code means the signer's own certificate is self-signed and no anchor; a self-signed
    // root further up that is no anchor gives another code and ends as Untrusted.
    return code == X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT ? ChainCheck::SelfSigned : ChainCheck::Untrusted;
}

} // namespace Zentrin
