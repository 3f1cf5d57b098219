/*
 * Holds Beacon's JSON object, with constructors inherited from JsonData.
 */
#ifndef ZENTRIN_BEACON_P_H
#define ZENTRIN_BEACON_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class BeaconPrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

} // namespace Zentrin

#endif
