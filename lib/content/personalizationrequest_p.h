/*
 * Shared data of a personalization request: the JSON object and whether there was one.
 */
#ifndef ZENTRIN_PERSONALIZATIONREQUEST_P_H
#define ZENTRIN_PERSONALIZATIONREQUEST_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class PersonalizationRequestPrivate : public PresenceData
{
public:
    using PresenceData::PresenceData;
};

} // namespace Zentrin

#endif
