/*
 * Adds nothing to CatalogBoundData but a type of its own, with the constructors inherited.
 */
#ifndef ZENTRIN_SEMANTICTAGS_P_H
#define ZENTRIN_SEMANTICTAGS_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class SemanticTagsPrivate : public CatalogBoundData
{
public:
    using CatalogBoundData::CatalogBoundData;
};

} // namespace Zentrin

#endif
