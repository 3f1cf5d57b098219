#ifndef ZENTRIN_PASSAPPEARANCE_P_H
#define ZENTRIN_PASSAPPEARANCE_P_H

#include "pass_p.h"

namespace Zentrin {

class PassAppearancePrivate : public PassBoundData
{
public:
    using PassBoundData::PassBoundData;
};

} // namespace Zentrin

#endif
