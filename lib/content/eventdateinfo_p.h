/*
 * Holds EventDateInfo's JSON object, with constructors inherited from JsonData.
 */
#ifndef ZENTRIN_EVENTDATEINFO_P_H
#define ZENTRIN_EVENTDATEINFO_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class EventDateInfoPrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

} // namespace Zentrin

#endif
