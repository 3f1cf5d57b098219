/*
 * Gives read access to a reference-counted record that the verifier fills in before wrapping it.
 * Copies share the record, and the accessors are const, so reading does not detach it.
 */
#include "verificationresult_p.h"

namespace Zentrin {

VerificationResult::VerificationResult()
    : d(new VerificationResultPrivate)
{ }

// Takes over a heap-allocated record, which the last sharing copy deletes.
VerificationResult::VerificationResult(VerificationResultPrivate *data)
    : d(data)
{ }

// Defaulted here, where the private class is complete, as QSharedDataPointer needs. A moved-from
// result may hold no record, so assign to it before calling an accessor.
VerificationResult::VerificationResult(const VerificationResult &other) = default;
VerificationResult::VerificationResult(VerificationResult &&other) noexcept = default;
VerificationResult &VerificationResult::operator=(const VerificationResult &other) = default;
VerificationResult &VerificationResult::operator=(VerificationResult &&other) noexcept = default;
VerificationResult::~VerificationResult() = default;

VerificationResult::Verdict VerificationResult::verdict() const
{
    return d->verdict;
}

QString VerificationResult::reason() const
{
    return d->reason;
}

QStringList VerificationResult::files() const
{
    // QMap keeps its keys in ascending order, which gives the sorted list.
    return d->files.keys();
}

VerificationResult::FileStatus VerificationResult::fileStatus(const QString &name) const
{
    // An unknown name and a file skipped by the content bound look alike here; files() tells them
    // apart.
    return d->files.value(name, Unchecked);
}

QString VerificationResult::signerSubject() const
{
    return d->signerSubject;
}

QString VerificationResult::passTypeIdentifier() const
{
    return d->passTypeIdentifier;
}

QString VerificationResult::teamIdentifier() const
{
    return d->teamIdentifier;
}

bool VerificationResult::identifiersMatch() const
{
    return d->identifiersMatch;
}

QDateTime VerificationResult::signingTime() const
{
    return d->signingTime;
}

VerificationResult::CertificateTime VerificationResult::certificateTime() const
{
    return d->certificateTime;
}

QDateTime VerificationResult::certificateCheckTime() const
{
    return d->certificateCheckTime;
}

} // namespace Zentrin
