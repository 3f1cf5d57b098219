/*
 * A record type for WifiNetwork, with JsonData's constructors and nothing added.
 */
#ifndef ZENTRIN_WIFINETWORK_P_H
#define ZENTRIN_WIFINETWORK_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class WifiNetworkPrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

} // namespace Zentrin

#endif
