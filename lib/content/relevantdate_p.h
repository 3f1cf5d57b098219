/*
 * Shared data of a relevant date: the JSON object with its date members.
 */
#ifndef ZENTRIN_RELEVANTDATE_P_H
#define ZENTRIN_RELEVANTDATE_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class RelevantDatePrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

} // namespace Zentrin

#endif
