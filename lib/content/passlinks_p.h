/*
 * Shared data of the links: just the JSON object they are looked up in.
 */
#ifndef ZENTRIN_PASSLINKS_P_H
#define ZENTRIN_PASSLINKS_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class PassLinksPrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

} // namespace Zentrin

#endif
