/*
 * Holds CurrencyAmount's JSON object, with constructors inherited from JsonData.
 */
#ifndef ZENTRIN_CURRENCYAMOUNT_P_H
#define ZENTRIN_CURRENCYAMOUNT_P_H

#include "jsonmembers_p.h"

namespace Zentrin {

class CurrencyAmountPrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

} // namespace Zentrin

#endif
