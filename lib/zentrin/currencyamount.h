#ifndef ZENTRIN_CURRENCYAMOUNT_H
#define ZENTRIN_CURRENCYAMOUNT_H

#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class CurrencyAmountPrivate;

/*!
    An amount of money from semantic tags ("balance", "totalPrice"). An immutable,
    implicitly shared value. The amount is decimal text, as the pass writes it.
*/
class ZENTRIN_EXPORT CurrencyAmount
{
public:
    CurrencyAmount();
    //! From one object of "pass.json".
    explicit CurrencyAmount(const QJsonObject &object);
    //! Copies \a other; both share the same immutable data.
    CurrencyAmount(const CurrencyAmount &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    CurrencyAmount(CurrencyAmount &&other) noexcept;
    //! Makes this value share the data of \a other.
    CurrencyAmount &operator=(const CurrencyAmount &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    CurrencyAmount &operator=(CurrencyAmount &&other) noexcept;
    //! Releases this value's share of the data.
    ~CurrencyAmount();

    //! Exchanges this value with \a other; never fails.
    void swap(CurrencyAmount &other) noexcept { d.swap(other.d); }

    //! "amount" as written, such as "23.50"; empty when absent or not a string.
    QString amount() const;
    //! ISO 4217.
    QString currencyCode() const;
    //! True when neither is given.
    bool isEmpty() const;

private:
    QExplicitlySharedDataPointer<const CurrencyAmountPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::CurrencyAmount)

#endif
