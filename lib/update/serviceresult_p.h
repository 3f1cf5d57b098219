/*
 * Holds the record behind ServiceResult, with the reference count in its QSharedData base.
 */
#ifndef ZENTRIN_SERVICERESULT_P_H
#define ZENTRIN_SERVICERESULT_P_H

#include <zentrin/serviceresult.h>

#include <QSharedData>

namespace Zentrin {

class ServiceResultPrivate : public QSharedData
{
public:
    // Failed until set, so an unfilled record does not read as success.
    ServiceResult::Status status = ServiceResult::Failed;
    UpdateResult::Failure failure = UpdateResult::NoFailure;
    QString errorString;
    int httpStatusCode = 0;
    bool alreadyRegistered = false;
    QStringList serialNumbers;
    QString lastUpdated;
};

} // namespace Zentrin

#endif
