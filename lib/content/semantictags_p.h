#ifndef ZENTRIN_SEMANTICTAGS_P_H
#define ZENTRIN_SEMANTICTAGS_P_H

#include "pass_p.h"

namespace Zentrin {

class SemanticTagsPrivate : public PassBoundData
{
public:
    using PassBoundData::PassBoundData;
};

} // namespace Zentrin

#endif
