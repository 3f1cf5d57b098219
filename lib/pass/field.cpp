/*
 * Reads pass fields from JSON and turns their values into text. The Pass methods at the end build
 * Field objects from the sections of the pass type object, each bound to the pass, whose message
 * catalog translates labels, string values and change messages. A value passes through
 * displayedMember() and convertedValue() to become a date, a string or a number, and
 * valueDisplayString() writes that for the default locale. changeMessage() puts the written value
 * into the field's message, up to a fixed length.
 */
#include "field_p.h"
#include "sharedempty_p.h"

#include <zentrin/textbounds.h>

#include <QGuiApplication>
#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace Zentrin {

namespace {

// `text` cut at maximumComposedTextLength; a text that reaches the bound does not
// end in the first half of a surrogate pair.
QString boundedText(const QString &text)
{
    // A text of exactly the bound is checked too: composedChangeMessage() may have cut it there,
    // between the halves of a pair.
    if (text.size() < maximumComposedTextLength)
        return text;
    const bool splitsPair = text.at(maximumComposedTextLength - 1).isHighSurrogate();
    return text.left(maximumComposedTextLength - (splitsPair ? 1 : 0));
}

// Decimals of an amount in the currency (ISO 4217 minor units), whatever currency the
// locale has: 23.50 EUR keeps its cents under ja_JP. Codes not listed have two, as most
// currencies and unknown codes do.
int currencyDigits(const QString &code)
{
    struct Digits
    {
        const char *code;
        int digits;
    };
    static constexpr Digits exceptions[] = {
        { "BHD", 3 }, { "BIF", 0 }, { "CLF", 4 }, { "CLP", 0 }, { "DJF", 0 }, { "GNF", 0 }, { "IQD", 3 },
        { "ISK", 0 }, { "JOD", 3 }, { "JPY", 0 }, { "KMF", 0 }, { "KRW", 0 }, { "KWD", 3 }, { "LYD", 3 },
        { "OMR", 3 }, { "PYG", 0 }, { "RWF", 0 }, { "TND", 3 }, { "UGX", 0 }, { "UYI", 0 }, { "UYW", 4 },
        { "VND", 0 }, { "VUV", 0 }, { "XAF", 0 }, { "XOF", 0 }, { "XPF", 0 },
    };
    // The listed codes all have three letters, so other lengths need no search.
    if (code.size() != 3)
        return 2;
    // Makes the lookup independent of case: "jpy" has no decimals, like "JPY".
    const QString upper = code.toUpper();
    for (const Digits &exception : exceptions) {
        if (upper == QLatin1String(exception.code))
            return exception.digits;
    }
    return 2;
}

} // namespace

Field::Field()
    : d(sharedEmpty<FieldPrivate>())
{ }

Field::Field(const QJsonObject &obj, const Pass *pass)
    : d(new FieldPrivate(pass, obj))
{ }

Field::Field(const Field &other) = default;
// A moved-from value reads as a default-constructed one.
Field::Field(Field &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

Field &Field::operator=(const Field &other) = default;

Field &Field::operator=(Field &&other) noexcept
{
    // The temporary takes the value out of other, which then reads as empty. When a field is moved
    // onto itself, the swap puts the value back.
    Field moved(std::move(other));
    swap(moved);
    return *this;
}
Field::~Field() = default;

QString Field::key() const
{
    return stringMember(d->obj, "key");
}

QString Field::label() const
{
    // A field without a pass, such as a default-constructed one, has no catalog to translate with
    // and gives an empty label.
    if (!d->pass)
        return {};
    return PassPrivate::get(d->pass)->localizedMessage(stringMember(d->obj, "label"));
}

namespace {

// A value member as value() and attributedValue() give it.
QVariant convertedValue(const Pass *pass, const QJsonValue &value)
{
    if (!pass)
        return {};
    if (value.isString()) {
        // Translated before it is tested as a date, so a catalog entry can supply the date. A date
        // without a time, such as 2024-05-01, also converts and gets the start of that day.
        const QString localized = PassPrivate::get(pass)->localizedMessage(value.toString());
        const QDateTime dateTime = QDateTime::fromString(localized, Qt::ISODate);
        if (dateTime.isValid())
            return dateTime;
        return localized;
    }
    if (value.isDouble())
        return value.toDouble();
    // Booleans, null, arrays, objects and missing members give an invalid QVariant, which
    // valueDisplayString() shows as empty text.
    return {};
}

} // namespace

// The member value() reads.
static QJsonValue displayedMember(const QJsonObject &object)
{
    const QJsonValue attributed = object.value(QLatin1String("attributedValue"));
    // Only a missing attributedValue falls back to value. One that is present but null still wins,
    // and value() is then invalid.
    return attributed.isUndefined() ? object.value(QLatin1String("value")) : attributed;
}

QVariant Field::value() const
{
    return convertedValue(d->pass, displayedMember(d->obj));
}

namespace {

// A member as written: a string translated, anything else as it is.
QJsonValue writtenMember(const Pass *pass, const QJsonValue &value)
{
    // Undefined is also what a missing member gives, while a member written as null stays null.
    if (!pass)
        return QJsonValue(QJsonValue::Undefined);
    if (value.isString())
        return PassPrivate::get(pass)->localizedMessage(value.toString());
    return value;
}

} // namespace

QJsonValue Field::rawValue() const
{
    return writtenMember(d->pass, d->obj.value(QLatin1String("value")));
}

QJsonValue Field::rawAttributedValue() const
{
    return writtenMember(d->pass, d->obj.value(QLatin1String("attributedValue")));
}

QVariant Field::attributedValue() const
{
    return convertedValue(d->pass, d->obj.value(QLatin1String("attributedValue")));
}

FieldStyle Field::style() const
{
    return FieldStyle(d->obj);
}

SemanticTags Field::semantics() const
{
    // Without a pass the tags get an empty catalog.
    return SemanticTags(d->obj.value(QLatin1String("semantics")).toObject(),
                        d->pass ? d->pass->catalog() : PassCatalog());
}

QString Field::valueDisplayString() const
{
    // Needs this->, since the variable already hides the method in its own initializer.
    const QVariant value = this->value();
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dateTime = value.toDateTime();
        const QString dateStyle = stringMember(d->obj, "dateStyle");
        const QString timeStyle = stringMember(d->obj, "timeStyle");
        // Two lengths stand for all date styles: long and full give the long format, any other or
        // no style the short one.
        const QLocale::FormatType format
            = dateStyle == QLatin1String("PKDateStyleLong") || dateStyle == QLatin1String("PKDateStyleFull")
            ? QLocale::LongFormat
            : QLocale::ShortFormat;
        // The time is dropped when its style is none, or when only a date style is given and the
        // time is midnight, as it is for a value written without a time. With a date style alone,
        // 2024-05-01 shows just the date, but 2024-05-01T18:30 shows its time too.
        const bool dateOnly = timeStyle == QLatin1String("PKDateStyleNone")
            || (timeStyle.isEmpty() && !dateStyle.isEmpty() && dateTime.time() == QTime(0, 0));
        if (dateOnly)
            return QLocale().toString(dateTime.date(), format);
        return QLocale().toString(dateTime, format);
    }
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        const QString currency = currencyCode();
        // The digits are passed explicitly, because the locale would otherwise use those of its
        // own currency.
        if (!currency.isEmpty())
            return QLocale().toCurrencyString(number, currency, currencyDigits(currency));
        double integral = 0;
        // Whole numbers are written without decimals, so 42.0 shows as 42. The upper limit below
        // is 2^63, one more than the largest qint64, and is therefore excluded, while the lower
        // limit is itself a qint64.
        if (std::modf(number, &integral) == 0.0) {
            // Beyond the qint64 range the conversion would overflow. Write the
            // shortest digits that read back as this double, padded with zeros, so
            // 1e300 shows as 1 and 300 zeros rather than as binary residue.
            if (integral >= -9223372036854775808.0 && integral < 9223372036854775808.0)
                return QString::number(qint64(integral));
            return QString::number(number, 'f', QLocale::FloatingPointShortest);
        }
        // Writes six decimals and a point whatever the locale: 2.5 shows as 2.500000.
        return QString::number(number, 'f', 6);
    }
    return value.toString().trimmed();
}

QString Field::changeMessage() const
{
    return composedChangeMessage(valueDisplayString());
}

// Takes the value as text, so that the caller decides how it is written; changeMessage() passes
// valueDisplayString().
QString Field::composedChangeMessage(const QString &value) const
{
    if (!d->pass)
        return {};
    const QString message = PassPrivate::get(d->pass)->localizedMessage(stringMember(d->obj, "changeMessage"));
    const QLatin1String placeholder("%@");
    if (!message.contains(placeholder))
        return boundedText(message);
    // Composed piece by piece up to the bound, so that a long value in many
    // placeholders never takes more than the bound.
    QString composed;
    qsizetype from = 0;
    while (composed.size() < maximumComposedTextLength) {
        const qsizetype at = message.indexOf(placeholder, from);
        // Copies the message up to the next placeholder, or its whole rest when there is none,
        // since mid() with -1 runs to the end. For "Now %@!" and the value 5, the first round adds
        // "Now " and 5 and continues at 6; the second adds "!" and stops.
        composed += QStringView(message)
                        .mid(from, at < 0 ? -1 : at - from)
                        .left(maximumComposedTextLength - composed.size());
        if (at < 0)
            break;
        composed += QStringView(value).left(maximumComposedTextLength - composed.size());
        // The search goes on in the message, not in the composed text, so a "%@" inside the value
        // is kept as written. It also moves forward each round, which ends the loop even when the
        // value is empty.
        from = at + placeholder.size();
    }
    return boundedText(composed);
}

Qt::Alignment Field::textAlignment() const
{
    const QString alignment = stringMember(d->obj, "textAlignment");
    if (alignment == QLatin1String("PKTextAlignmentLeft"))
        return Qt::AlignLeft;
    if (alignment == QLatin1String("PKTextAlignmentRight"))
        return Qt::AlignRight;
    if (alignment == QLatin1String("PKTextAlignmentCenter"))
        return Qt::AlignHCenter;
    // Any other name, or none, aligns to the side where the application's layout direction starts.
    return QGuiApplication::layoutDirection() == Qt::LeftToRight ? Qt::AlignLeft : Qt::AlignRight;
}

QString Field::currencyCode() const
{
    return stringMember(d->obj, "currencyCode");
}

namespace {

// The sections in the order fields(), field() and fieldsVariantMap() walk them.
constexpr const char *sectionNames[]
    = { "auxiliaryFields", "backFields", "headerFields", "primaryFields", "secondaryFields" };

} // namespace

// A section that is missing or no array gives an empty list. An element that is no object still
// becomes a field, with an empty object, so positions match the JSON array.
QList<Field> readSection(const Pass *pass, const QJsonObject &passTypeObject, const char *section)
{
    const QJsonArray array = passTypeObject.value(QLatin1String(section)).toArray();
    QList<Field> fields;
    fields.reserve(array.size());
    for (const QJsonValue &element : array)
        fields.append(Field(element.toObject(), pass));
    return fields;
}

QList<Field> Pass::headerFields() const
{
    return readSection(this, d->passTypeObject(), "headerFields");
}

QList<Field> Pass::primaryFields() const
{
    return readSection(this, d->passTypeObject(), "primaryFields");
}

QList<Field> Pass::secondaryFields() const
{
    return readSection(this, d->passTypeObject(), "secondaryFields");
}

QList<Field> Pass::auxiliaryFields() const
{
    return readSection(this, d->passTypeObject(), "auxiliaryFields");
}

QList<Field> Pass::backFields() const
{
    return readSection(this, d->passTypeObject(), "backFields");
}

// Not among sectionNames, so fields(), field() and fieldsVariantMap() leave this section out, as
// they do footerFields().
QList<Field> Pass::additionalInfoFields() const
{
    return readSection(this, d->passTypeObject(), "additionalInfoFields");
}

QList<Field> Pass::footerFields() const
{
    return readSection(this, d->passTypeObject(), "footerFields");
}

QList<Field> Pass::fields() const
{
    const QJsonObject passTypeObject = d->passTypeObject();
    QList<Field> fields;
    for (const char *section : sectionNames)
        fields.append(readSection(this, passTypeObject, section));
    return fields;
}

// Returns the first match in the order of sectionNames, so an auxiliary field wins over a back
// field with the same key. Without a match the result is a default-constructed field, which has no
// pass.
Field Pass::field(const QString &key) const
{
    // Keys are compared on the JSON objects, so only the field found becomes a value.
    const QJsonObject passTypeObject = d->passTypeObject();
    for (const char *section : sectionNames) {
        const QJsonArray array = passTypeObject.value(QLatin1String(section)).toArray();
        for (const QJsonValue &element : array) {
            const QJsonObject object = element.toObject();
            if (stringMember(object, "key") == key)
                return Field(object, this);
        }
    }
    return Field();
}

QVariantMap Pass::fieldsVariantMap() const
{
    QVariantMap map;
    // A later field replaces an earlier one with the same key, so for duplicates the map holds the
    // last field where field() returns the first.
    for (const Field &field : fields())
        map.insert(field.key(), QVariant::fromValue(field));
    return map;
}

} // namespace Zentrin
