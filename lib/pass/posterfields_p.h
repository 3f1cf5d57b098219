/*
 * Pairs the poster's JSON object with its pass, adding nothing to PassBoundData.
 */
#ifndef ZENTRIN_POSTERFIELDS_P_H
#define ZENTRIN_POSTERFIELDS_P_H

#include "pass_p.h"

namespace Zentrin {

class PosterFieldsPrivate : public PassBoundData
{
public:
    using PassBoundData::PassBoundData;
};

} // namespace Zentrin

#endif
