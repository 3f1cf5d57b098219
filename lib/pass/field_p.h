#ifndef ZENTRIN_FIELD_P_H
#define ZENTRIN_FIELD_P_H

#include "pass_p.h"

namespace Zentrin {

class FieldPrivate : public PassBoundData
{
public:
    using PassBoundData::PassBoundData;
};

} // namespace Zentrin

#endif
