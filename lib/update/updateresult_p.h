/*
 * Holds the record behind UpdateResult, which is reached as const once a result wraps it.
 */
#ifndef ZENTRIN_UPDATERESULT_P_H
#define ZENTRIN_UPDATERESULT_P_H

#include <zentrin/pass.h>
#include <zentrin/updateresult.h>

#include <QSharedData>

#include <memory>

namespace Zentrin {

class UpdateResultPrivate : public QSharedData
{
public:
    UpdateResult::Status status = UpdateResult::Failed;
    UpdateResult::Failure failure = UpdateResult::NoFailure;
    QString errorString;
    int httpStatusCode = 0;
    QDateTime lastModified;
    QDateTime retryAfter;
    QByteArray newPackage;
    // Deletes the pass with the record and makes the record non-copyable, so UpdateResult needs a
    // pointer type that does not detach by itself.
    std::unique_ptr<Pass> newPass;
    QList<PassChange> changes;
    VerificationResult verification;
    UpdateResult::ServiceMove serviceMove = UpdateResult::ServiceKept;
};

} // namespace Zentrin

#endif
