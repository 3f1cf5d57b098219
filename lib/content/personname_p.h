/*
 * Shared data of a person's name: the JSON object holding its parts.
 */
#ifndef ZENTRIN_PERSONNAME_P_H
#define ZENTRIN_PERSONNAME_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class PersonNamePrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

} // namespace Zentrin

#endif
