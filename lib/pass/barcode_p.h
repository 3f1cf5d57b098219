/*
 * Holds a barcode's JSON object together with the pass it belongs to.
 */
#ifndef ZENTRIN_BARCODE_P_H
#define ZENTRIN_BARCODE_P_H

#include "pass_p.h"

namespace Zentrin {

class BarcodePrivate : public PassBoundData
{
public:
    using PassBoundData::PassBoundData;
};

} // namespace Zentrin

#endif
