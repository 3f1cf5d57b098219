#ifndef ZENTRIN_UPCOMINGEVENT_P_H
#define ZENTRIN_UPCOMINGEVENT_P_H

#include "pass_p.h"

namespace Zentrin {

class UpcomingEventPrivate : public PassBoundData
{
public:
    using PassBoundData::PassBoundData;
};

} // namespace Zentrin

#endif
