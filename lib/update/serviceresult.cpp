/*
 * Answers queries about a web service exchange from one reference-counted record, which the copies
 * of a value share.
 */
#include "serviceresult_p.h"

namespace Zentrin {

ServiceResult::ServiceResult()
    : d(new ServiceResultPrivate)
{ }

// Takes ownership of data, which must come from new: the last value sharing it deletes it.
ServiceResult::ServiceResult(ServiceResultPrivate *data)
    : d(data)
{ }

// Defaulted here because copying or releasing d needs the complete ServiceResultPrivate.
ServiceResult::ServiceResult(const ServiceResult &other) = default;
ServiceResult::ServiceResult(ServiceResult &&other) noexcept = default;
ServiceResult &ServiceResult::operator=(const ServiceResult &other) = default;
ServiceResult &ServiceResult::operator=(ServiceResult &&other) noexcept = default;
ServiceResult::~ServiceResult() = default;

// Being const, it reads through d without detaching, so no copy of the record is made.
ServiceResult::Status ServiceResult::status() const
{
    return d->status;
}

UpdateResult::Failure ServiceResult::failure() const
{
    return d->failure;
}

QString ServiceResult::errorString() const
{
    return d->errorString;
}

int ServiceResult::httpStatusCode() const
{
    return d->httpStatusCode;
}

bool ServiceResult::wasAlreadyRegistered() const
{
    return d->alreadyRegistered;
}

QStringList ServiceResult::serialNumbers() const
{
    return d->serialNumbers;
}

QString ServiceResult::lastUpdated() const
{
    return d->lastUpdated;
}

} // namespace Zentrin
