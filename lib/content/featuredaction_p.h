/*
 * Holds FeaturedAction's JSON object, with constructors inherited from JsonData.
 */
#ifndef ZENTRIN_FEATUREDACTION_P_H
#define ZENTRIN_FEATUREDACTION_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class FeaturedActionPrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

} // namespace Zentrin

#endif
