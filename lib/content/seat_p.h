/*
 * Shared data of a seat: its JSON object and the catalog translating it.
 */
#ifndef ZENTRIN_SEAT_P_H
#define ZENTRIN_SEAT_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class SeatPrivate : public CatalogBoundData
{
public:
    using CatalogBoundData::CatalogBoundData;
};

} // namespace Zentrin

#endif
