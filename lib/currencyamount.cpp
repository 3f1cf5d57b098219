/*
 * Reads an amount of money from a JSON object, keeping the amount as text rather than as a number
 * to calculate with. The object is stored unread, and the emptiness check goes through the same
 * accessors as callers do.
 */
#include <zentrin/currencyamount.h>

#include "pass_p.h"
#include <QLocale>

namespace Zentrin {

class CurrencyAmountPrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

CurrencyAmount::CurrencyAmount()
    : CurrencyAmount(QJsonObject())
{ }

CurrencyAmount::CurrencyAmount(const QJsonObject &object)
    : d(new CurrencyAmountPrivate(object))
{ }

CurrencyAmount::CurrencyAmount(const CurrencyAmount &other) = default;
CurrencyAmount::CurrencyAmount(CurrencyAmount &&other) noexcept = default;
CurrencyAmount &CurrencyAmount::operator=(const CurrencyAmount &other) = default;
CurrencyAmount &CurrencyAmount::operator=(CurrencyAmount &&other) noexcept = default;
CurrencyAmount::~CurrencyAmount() = default;

// The text "12.50" keeps its final zero, while the JSON number 12.50 becomes "12.5".
QString CurrencyAmount::amount() const
{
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
    // A JSON number 0 reads as "0", so it counts as an amount.
    return amount().isEmpty() && currencyCode().isEmpty();
}

} // namespace Zentrin
