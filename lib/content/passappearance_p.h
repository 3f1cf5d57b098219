/*
 * Shared data of an appearance: its JSON object and the catalog for its texts.
 */
#ifndef ZENTRIN_PASSAPPEARANCE_P_H
#define ZENTRIN_PASSAPPEARANCE_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class PassAppearancePrivate : public CatalogBoundData
{
public:
    using CatalogBoundData::CatalogBoundData;
};

} // namespace Zentrin

#endif
