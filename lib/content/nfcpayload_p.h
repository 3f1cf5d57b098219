/*
 * Shared data of an NFC payload, whose presence flag is false unless given.
 */
#ifndef ZENTRIN_NFCPAYLOAD_P_H
#define ZENTRIN_NFCPAYLOAD_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class NfcPayloadPrivate : public PresenceData
{
public:
    using PresenceData::PresenceData;
};

} // namespace Zentrin

#endif
