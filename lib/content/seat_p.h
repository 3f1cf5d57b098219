#ifndef ZENTRIN_SEAT_P_H
#define ZENTRIN_SEAT_P_H

#include "pass_p.h"

namespace Zentrin {

class SeatPrivate : public PassBoundData
{
public:
    using PassBoundData::PassBoundData;
};

} // namespace Zentrin

#endif
