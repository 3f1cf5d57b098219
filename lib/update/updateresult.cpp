/*
 * Answers queries about an update check from one reference-counted record, which copies share and
 * cannot alter through d.
 */
#include "updateresult_p.h"

namespace Zentrin {

UpdateResult::UpdateResult()
    : d(new UpdateResultPrivate)
{ }

// Takes ownership of data, which must come from new; d then points to it as const.
UpdateResult::UpdateResult(UpdateResultPrivate *data)
    : d(data)
{ }

// Copying raises only the reference count; the unique_ptr member rules out duplicating the record.
UpdateResult::UpdateResult(const UpdateResult &other) = default;
UpdateResult::UpdateResult(UpdateResult &&other) noexcept = default;
UpdateResult &UpdateResult::operator=(const UpdateResult &other) = default;
UpdateResult &UpdateResult::operator=(UpdateResult &&other) noexcept = default;
UpdateResult::~UpdateResult() = default;

UpdateResult::Status UpdateResult::status() const
{
    return d->status;
}

UpdateResult::Failure UpdateResult::failure() const
{
    return d->failure;
}

QString UpdateResult::errorString() const
{
    return d->errorString;
}

int UpdateResult::httpStatusCode() const
{
    return d->httpStatusCode;
}

QDateTime UpdateResult::lastModified() const
{
    return d->lastModified;
}

QDateTime UpdateResult::retryAfter() const
{
    return d->retryAfter;
}

QByteArray UpdateResult::newPackage() const
{
    return d->newPackage;
}

// Lends the pass, valid while any copy of this result lives. The constness of d stops at the
// unique_ptr, so a change to the pass shows in every copy.
Pass *UpdateResult::newPass() const
{
    return d->newPass.get();
}

QList<PassChange> UpdateResult::changes() const
{
    return d->changes;
}

VerificationResult UpdateResult::verification() const
{
    return d->verification;
}

UpdateResult::ServiceMove UpdateResult::serviceMove() const
{
    return d->serviceMove;
}

} // namespace Zentrin
