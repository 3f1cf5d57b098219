/*
 * Gives read access to the NFC object of a pass. Each getter looks its member up in the shared
 * JSON on every call, so a wrong type shows up as an empty or false result there and not during
 * construction.
 */
#include "nfcpayload_p.h"
#include "sharedempty_p.h"

#include <zentrin/nfcpayload.h>

#include "jsonmembers_p.h"

namespace Zentrin {

NfcPayload::NfcPayload()
    : d(sharedEmpty<NfcPayloadPrivate>())
{ }

// The flag marks the value as present even if the object is empty.
NfcPayload::NfcPayload(const QJsonObject &object)
    : d(new NfcPayloadPrivate(object, true))
{ }

NfcPayload::NfcPayload(const NfcPayload &other) = default;
// A moved-from value reads as a default-constructed one.
NfcPayload::NfcPayload(NfcPayload &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

NfcPayload &NfcPayload::operator=(const NfcPayload &other) = default;

NfcPayload &NfcPayload::operator=(NfcPayload &&other) noexcept
{
    // Moving through a temporary keeps the value on self-assignment, as the swap hands it back.
    NfcPayload moved(std::move(other));
    swap(moved);
    return *this;
}
NfcPayload::~NfcPayload() = default;

bool NfcPayload::isPresent() const
{
    return d->present;
}

QString NfcPayload::message() const
{
    return stringMember(d->obj, "message");
}

QString NfcPayload::encryptionPublicKey() const
{
    return stringMember(d->obj, "encryptionPublicKey");
}

bool NfcPayload::requiresAuthentication() const
{
    return boolMember(d->obj, "requiresAuthentication");
}

} // namespace Zentrin
