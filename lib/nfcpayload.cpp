/*
 * Reads the NFC members of a pass straight from their JSON object on each call, with a flag beside
 * it that tells a payload that was given from one that was not. The flag depends on the
 * constructor alone, so an empty object still counts as present.
 */
#include <zentrin/nfcpayload.h>

#include "jsonmembers_p.h"
#include "pass_p.h"

namespace Zentrin {

class NfcPayloadPrivate : public PresenceData
{
public:
    using PresenceData::PresenceData;
};

NfcPayload::NfcPayload()
    : d(new NfcPayloadPrivate(QJsonObject(), false))
{ }

NfcPayload::NfcPayload(const QJsonObject &object)
    : d(new NfcPayloadPrivate(object, true))
{ }

// Defaulted here rather than in the header, because NfcPayloadPrivate is defined only in this
// file.
NfcPayload::NfcPayload(const NfcPayload &other) = default;
NfcPayload::NfcPayload(NfcPayload &&other) noexcept = default;
NfcPayload &NfcPayload::operator=(const NfcPayload &other) = default;
NfcPayload &NfcPayload::operator=(NfcPayload &&other) noexcept = default;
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
