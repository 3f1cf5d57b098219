/*
 * Reads an amount and its currency code from a JSON object, each time they are asked for. The
 * amount stays text throughout, and the emptiness test is built on the two getters rather than on
 * the object itself.
 */
#include "currencyamount_p.h"
#include "sharedempty_p.h"

#include <zentrin/currencyamount.h>

#include "jsonmembers_p.h"
#include <QLocale>

namespace Zentrin {

CurrencyAmount::CurrencyAmount()
    : d(sharedEmpty<CurrencyAmountPrivate>())
{ }

CurrencyAmount::CurrencyAmount(const QJsonObject &object)
    : d(new CurrencyAmountPrivate(object))
{ }

CurrencyAmount::CurrencyAmount(const CurrencyAmount &other) = default;
// A moved-from value reads as a default-constructed one.
CurrencyAmount::CurrencyAmount(CurrencyAmount &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

CurrencyAmount &CurrencyAmount::operator=(const CurrencyAmount &other) = default;

CurrencyAmount &CurrencyAmount::operator=(CurrencyAmount &&other) noexcept
{
    // The old value goes away with this local on return. Assigning an object to itself keeps its
    // value, which moves out here and is swapped back.
    CurrencyAmount moved(std::move(other));
    swap(moved);
    return *this;
}
CurrencyAmount::~CurrencyAmount() = default;

QString CurrencyAmount::amount() const
{
    // A numeric 10.50 comes back as "10.5", while the string "10.50" keeps its zero. Other types
    // give an empty string.
    const QJsonValue value = d->obj.value(QLatin1String("amount"));
    // The format says text; a number written as such is kept as its shortest digits.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

QString CurrencyAmount::currencyCode() const
{
    return stringMember(d->obj, "currencyCode");
}

bool CurrencyAmount::isEmpty() const
{
    // A numeric amount of 0 reads as "0", so it counts as present.
    return amount().isEmpty() && currencyCode().isEmpty();
}

} // namespace Zentrin
