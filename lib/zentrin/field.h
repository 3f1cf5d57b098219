#ifndef ZENTRIN_FIELD_H
#define ZENTRIN_FIELD_H

#include <zentrin/fieldstyle.h>
#include <zentrin/semantictags.h>
#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace Zentrin {

class FieldPrivate;
class Pass;

/*!
    One labelled field of a pass section. An immutable, implicitly shared value.

    A field translates its texts through the pass it came from, which it does not
    keep alive: use it while that pass lives. After the pass is destroyed the field
    behaves like one without a pass (null label and change message, invalid value,
    empty display string).
*/
class ZENTRIN_EXPORT Field
{
    Q_GADGET
    //! The key property for QML and the meta-object system: key(), constant.
    Q_PROPERTY(QString key READ key CONSTANT)
    //! The label property for QML and the meta-object system: label(), constant.
    Q_PROPERTY(QString label READ label CONSTANT)
    //! The value property for QML and the meta-object system: value(), constant.
    Q_PROPERTY(QVariant value READ value CONSTANT)
    //! The valueDisplayString property for QML and the meta-object system: valueDisplayString(), constant.
    Q_PROPERTY(QString valueDisplayString READ valueDisplayString CONSTANT)
    //! The changeMessage property for QML and the meta-object system: changeMessage(), constant.
    Q_PROPERTY(QString changeMessage READ changeMessage CONSTANT)
    //! The textAlignment property for QML and the meta-object system: textAlignment(), constant.
    Q_PROPERTY(Qt::Alignment textAlignment READ textAlignment CONSTANT)
    //! The currencyCode property for QML and the meta-object system: currencyCode(), constant.
    Q_PROPERTY(QString currencyCode READ currencyCode CONSTANT)

public:
    Field();
    //! The field of one object of "pass.json", whose texts are translated through
    //! \a pass (not owned, may be null: then no text is translated).
    Field(const QJsonObject &obj, const Pass *pass);
    //! Copies \a other; both share the same immutable data.
    Field(const Field &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    Field(Field &&other) noexcept;
    //! Makes this value share the data of \a other.
    Field &operator=(const Field &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    Field &operator=(Field &&other) noexcept;
    //! Releases this value's share of the data.
    ~Field();

    //! Exchanges this value with \a other; never fails.
    void swap(Field &other) noexcept { d.swap(other.d); }

    //! "key" as written; empty when absent.
    QString key() const;
    //! "label", translated through the pass's catalog; empty when absent, null once the
    //! pass is gone.
    QString label() const;
    //! A QDateTime for ISO 8601 text, a QString for other text, a double for numbers.
    QVariant value() const;
    //! value() as text: dates by the field's styles in the default locale, amounts
    //! with currencyCode() as symbol and that currency's decimals (none for JPY, three
    //! for BHD, two for codes it does not know), whole numbers without decimals, others
    //! with six.
    QString valueDisplayString() const;
    //! The translated change message with each "%@" replaced by valueDisplayString(),
    //! cut at maximumComposedTextLength (zentrin/textbounds.h).
    QString changeMessage() const;
    /**
        The translated change message with each "%@" replaced by `value` (a text of
        the caller's, such as a formatted value), cut at maximumComposedTextLength
        however long `value` is; null without a pass, the message alone when it has
        no "%@". changeMessage() is this with valueDisplayString(). Not reflected.
    */
    QString composedChangeMessage(const QString &value) const;
    //! "textAlignment" (left, right or centre); the natural alignment of the
    //! application's layout direction when absent or "PKTextAlignmentNatural".
    Qt::Alignment textAlignment() const;
    //! "currencyCode" (ISO 4217) as written; empty when absent.
    QString currencyCode() const;

    //! Not reflected: the date, time and number styles, data detectors and row.
    FieldStyle style() const;
    //! "attributedValue" alone, converted and translated as value() is; invalid when
    //! the field has none (or after its pass is gone). It may hold "<a href>" links.
    QVariant attributedValue() const;
    //! "value" as written, also beside an "attributedValue" (it is what a watch shows):
    //! a string translated but not parsed as a date, a number as it is; undefined when
    //! the field has none, and after the pass is gone.
    QJsonValue rawValue() const;
    //! "attributedValue" as written, its markup untouched: a string translated, a number
    //! as it is; undefined when the field has none, and after the pass is gone. With
    //! rawValue(), the two members value() chooses from.
    QJsonValue rawAttributedValue() const;
    //! The field's own "semantics" tags.
    SemanticTags semantics() const;

private:
    QExplicitlySharedDataPointer<const FieldPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::Field)

#endif
