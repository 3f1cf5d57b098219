/*
 * Turns pass fields, event dates and pass texts into bounded text for one locale. A field first
 * becomes a ValueRequest, which gathers its value, style and detection settings; spans() then
 * formats that into pieces of text with optional links, and these are joined as plain or rich
 * text. Only rich text for the back of a pass detects links or reads old markup in plain values.
 * The locale's formatters, the zone and the reference time are shared state that the next call
 * picks up.
 */
#include "fieldformatter_p.h"

#include <zentrin/beacon.h>
#include <zentrin/field.h>
#include <zentrin/fieldstyle.h>
#include <zentrin/location.h>
#include <zentrin/pass.h>
#include <zentrin/passcatalog.h>
#include <zentrin/upcomingevent.h>

#include <QJsonObject>
#include <QRegularExpression>

namespace Zentrin {

namespace {

// whenUnspecified lets the caller decide what a missing style means, since that depends on whether
// the other half of the date and time has one. NoStyle is an explicit choice and ignores it.
DatePart datePart(FieldStyle::DateStyle style, DatePart whenUnspecified)
{
    switch (style) {
    case FieldStyle::DateStyle::Unspecified:
        return whenUnspecified;
    case FieldStyle::DateStyle::NoStyle:
        return DatePart::None;
    case FieldStyle::DateStyle::Short:
        return DatePart::Short;
    case FieldStyle::DateStyle::Medium:
        return DatePart::Medium;
    case FieldStyle::DateStyle::Long:
        return DatePart::Long;
    case FieldStyle::DateStyle::Full:
        return DatePart::Full;
    }
    // Reached by a value that no case names; it counts as unspecified.
    return whenUnspecified;
}

NumberKind numberKind(FieldStyle::NumberStyle style)
{
    switch (style) {
    case FieldStyle::NumberStyle::Unspecified:
        return NumberKind::Plain;
    case FieldStyle::NumberStyle::Decimal:
        return NumberKind::Decimal;
    case FieldStyle::NumberStyle::Percent:
        return NumberKind::Percent;
    case FieldStyle::NumberStyle::Scientific:
        return NumberKind::Scientific;
    case FieldStyle::NumberStyle::SpellOut:
        return NumberKind::SpellOut;
    }
    return NumberKind::Plain;
}

// Wraps the text in a single span without a link, so that plain strings get the same limits as
// field values.
QString bounded(QString text)
{
    TextSpans spans { { std::move(text), QString() } };
    limitSpans(spans);
    return spans.first().text;
}

// Passes from before "attributedValue" existed wrote their links into the value.
bool holdsLinkMarkup(const QJsonValue &value)
{
    // The whitespace after "a" keeps tags such as "<abbr" from matching, and [^>]* keeps the href
    // within the same tag.
    static const QRegularExpression anchor(QStringLiteral(R"(<a\s[^>]*href\s*=)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString text = value.toString();
    return value.isString() && anchor.match(QStringView(text).left(FieldFormatter::maximumInputLength)).hasMatch();
}

} // namespace

// A number is written as currency or by its number kind; a string is tried as a date if the style
// asks for one, and otherwise kept as written. A value of another type, such as a boolean or null,
// gives no spans.
TextSpans FieldFormatterPrivate::spans(const ValueRequest &request)
{
    TextSpans result;
    if (request.value.isDouble()) {
        const double number = request.value.toDouble();
        QString text;
        if (!request.currencyCode.isEmpty())
            text = formats->currency(number, request.currencyCode);
        // Also taken when the currency formatter returns null, so that the number is still shown.
        if (text.isNull())
            text = formats->number(number, request.numberKind);
        result.append({ text, QString() });
    } else if (request.value.isString()) {
        const QString written = request.value.toString();
        bool cut = false;
        // The view owns no text, so written has to stay alive for as long as readable is used.
        const QStringView readable = readablePart(written, request.markup, &cut);
        QString date;
        // A shortened text is not parsed: its beginning could read as a date that the whole value
        // is not.
        if (request.isDate && !cut) {
            const IsoDateTime value = IsoDateTime::parse(readable);
            if (value.isValid()) {
                // Without a reference time set, the clock is read anew for each value.
                const qint64 reference
                    = referenceTime.isValid() ? referenceTime.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
                date = formats->dateTime(value, request.date, request.time, request.relative, request.ignoresTimeZone,
                                         zone, reference);
            }
        }
        if (!date.isNull()) {
            result.append({ date, QString() });
        } else {
            if (request.markup)
                result = spansFromMarkup(readable.trimmed());
            else
                result.append({ readable.trimmed().toString(), QString() });
            // Limiting comes before detection, so that only text that will be shown is searched.
            limitSpans(result, cut);
            // Text as written is searched; dates and numbers the formatter wrote are not.
            detector.detect(result, request.detection);
            return result;
        }
    }
    limitSpans(result);
    return result;
}

ValueRequest FieldFormatterPrivate::request(const Field &field, FieldFormatter::Side side, bool forRichText) const
{
    const FieldStyle style = field.style();
    ValueRequest request;
    // The member value() shows: "attributedValue" when present, whatever it holds.
    const QJsonValue attributed = field.rawAttributedValue();
    request.value = attributed.isUndefined() ? field.rawValue() : attributed;
    // On the back, a value with a link and no attributedValue beside it is read as the
    // same markup; the front shows it as written.
    request.markup = field.attributedValue().isValid()
        || (forRichText && side == FieldFormatter::Side::Back && holdsLinkMarkup(request.value));
    request.isDate = style.isDate();
    if (request.isDate) {
        const bool neither = style.dateStyle() == FieldStyle::DateStyle::Unspecified
            && style.timeStyle() == FieldStyle::DateStyle::Unspecified;
        // With neither style given, both parts are Short. With one given, the other is left out: a
        // Long date with an unspecified time shows the date alone.
        const DatePart fallback = neither ? DatePart::Short : DatePart::None;
        request.date = datePart(style.dateStyle(), fallback);
        request.time = datePart(style.timeStyle(), fallback);
        request.relative = style.isRelative();
        request.ignoresTimeZone = style.ignoresTimeZone();
    }
    request.numberKind = numberKind(style.numberStyle());
    request.currencyCode = field.currencyCode();
    if (forRichText && side == FieldFormatter::Side::Back) {
        const FieldStyle::DataDetectors detectors = style.dataDetectorTypes();
        request.detection.phoneNumbers = detectors.testFlag(FieldStyle::PhoneNumber);
        request.detection.links = detectors.testFlag(FieldStyle::Link);
        // Numbers without a country code are read in the formatter locale's territory, for example
        // "DE" for de_DE.
        request.detection.region = QLocale::territoryToCode(formats->locale().territory());
    }
    return request;
}

FieldFormatter::FieldFormatter()
    : FieldFormatter(QLocale())
{ }

FieldFormatter::FieldFormatter(const QLocale &locale)
    : d(std::make_unique<FieldFormatterPrivate>(locale))
{ }

// The private object moves along, so a moved-from formatter may only be assigned to or destroyed.
FieldFormatter::FieldFormatter(FieldFormatter &&other) noexcept = default;
FieldFormatter &FieldFormatter::operator=(FieldFormatter &&other) noexcept = default;
FieldFormatter::~FieldFormatter() = default;

QLocale FieldFormatter::locale() const
{
    return d->formats->locale();
}

void FieldFormatter::setLocale(const QLocale &locale)
{
    // Setting the same locale again keeps its formatters. The link detector's cache may stay on a
    // change too, because its keys include the region.
    if (locale == d->formats->locale())
        return;
    // The formatters of the previous locale go with it.
    d->formats = std::make_unique<LocaleFormats>(locale);
}

QTimeZone FieldFormatter::timeZone() const
{
    return d->zone;
}

void FieldFormatter::setTimeZone(const QTimeZone &zone)
{
    d->zone = zone;
}

QDateTime FieldFormatter::referenceTime() const
{
    return d->referenceTime;
}

// An invalid time returns to using the current time.
void FieldFormatter::setReferenceTime(const QDateTime &time)
{
    d->referenceTime = time;
}

QString FieldFormatter::text(const Field &field) const
{
    return plainText(d->spans(d->request(field, Side::Front, false)));
}

QString FieldFormatter::richText(const Field &field, Side side) const
{
    return Zentrin::richText(d->spans(d->request(field, side, true)));
}

QString FieldFormatter::changeMessage(const Field &field) const
{
    // The message is composed with the plain front text, then limited as a whole; a null message
    // stays null so that callers can tell there is none.
    const QString message = field.composedChangeMessage(text(field));
    return message.isNull() ? message : bounded(message);
}

QString FieldFormatter::dateTimeText(const QDateTime &instant) const
{
    return dateTimeText(instant, FieldStyle::DateStyle::Medium, FieldStyle::DateStyle::Short);
}

QString FieldFormatter::dateTimeText(const QDateTime &instant, FieldStyle::DateStyle dateStyle,
                                     FieldStyle::DateStyle timeStyle) const
{
    if (!instant.isValid())
        return {};
    IsoDateTime value;
    value.date = instant.date();
    value.time = instant.time();
    // The instant is passed as its own wall-clock time plus offset, so 19:00 at +02:00 has
    // offsetSeconds 7200.
    value.hasOffset = true;
    value.offsetSeconds = instant.offsetFromUtc();
    const bool neither
        = dateStyle == FieldStyle::DateStyle::Unspecified && timeStyle == FieldStyle::DateStyle::Unspecified;
    const DatePart fallback = neither ? DatePart::Short : DatePart::None;
    return bounded(d->formats->dateTime(value, datePart(dateStyle, fallback), datePart(timeStyle, fallback), false,
                                        false, d->zone, QDateTime::currentMSecsSinceEpoch()));
}

QString FieldFormatter::passText(const Pass &pass, PassText which) const
{
    // Indexed by the value of PassText, so the order here must match its enumerators.
    static constexpr const char *keys[] = { "organizationName", "description", "logoText", "eventLogoText" };
    const QJsonValue value = pass.passJson().value(QLatin1String(keys[int(which)]));
    if (!value.isString())
        return {};
    return bounded(pass.catalog().translate(value.toString()));
}

QString FieldFormatter::relevantText(const Pass &pass, const Location &location) const
{
    return bounded(pass.catalog().translate(location.relevantText()));
}

QString FieldFormatter::relevantText(const Pass &pass, const Beacon &beacon) const
{
    return bounded(pass.catalog().translate(beacon.relevantText()));
}

QString FieldFormatter::eventDate(const UpcomingEvent &event) const
{
    const QDateTime start = event.date();
    if (!start.isValid())
        return {};
    IsoDateTime value;
    value.date = start.date();
    value.time = start.time();
    // A date written without a zone reads as a wall-clock time, shown as written.
    value.hasOffset = start.timeSpec() != Qt::LocalTime;
    value.offsetSeconds = start.offsetFromUtc();
    // Only a listed name becomes a zone: Qt would open a file named by any other.
    const QByteArray zoneName = event.timeZone().toUtf8();
    // An empty or unlisted name leaves eventZone invalid, and the formatter's zone is used below.
    const QTimeZone eventZone = QTimeZone::isTimeZoneIdAvailable(zoneName) ? QTimeZone(zoneName) : QTimeZone();
    // Any one of these flags drops the time; the date itself is still shown.
    const bool dateOnly
        = event.ignoresTimeComponents() || event.isAllDay() || event.isUnannounced() || event.isUndetermined();
    return bounded(d->formats->dateTime(value, DatePart::Medium, dateOnly ? DatePart::None : DatePart::Short, false,
                                        false, eventZone.isValid() ? eventZone : d->zone, 0));
}

} // namespace Zentrin
