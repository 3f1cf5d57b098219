/*
 * Holds the findings of one verification, with defaults that describe a package about which
 * nothing is known yet.
 */
#ifndef ZENTRIN_VERIFICATIONRESULT_P_H
#define ZENTRIN_VERIFICATIONRESULT_P_H

#include <zentrin/verificationresult.h>

#include <QMap>
#include <QSharedData>

namespace Zentrin {

class VerificationResultPrivate : public QSharedData
{
public:
    // Starts as a failure, so a record without an explicit verdict cannot pass as verified.
    VerificationResult::Verdict verdict = VerificationResult::Malformed;
    QString reason;
    QMap<QString, VerificationResult::FileStatus> files;
    QString signerSubject;
    QString passTypeIdentifier;
    QString teamIdentifier;
    bool identifiersMatch = false;
    QDateTime signingTime;
    VerificationResult::CertificateTime certificateTime = VerificationResult::CertificatesNotChecked;
    QDateTime certificateCheckTime;
};

} // namespace Zentrin

#endif
