/*
 * Reads the formatting members of a pass field from the field's whole JSON object. Style names are
 * looked up in constant tables and turned into enum values, with a fallback for names the tables
 * lack. Whether a member is present matters apart from its value: isDate(), hasRow() and
 * dataDetectorTypes() each tell a missing member from one that is there.
 */
#include "fieldstyle_p.h"
#include "sharedempty_p.h"

#include "jsonmembers_p.h"

#include <zentrin/fieldstyle.h>

#include <QJsonArray>
#include <QMetaEnum>

namespace Zentrin {

FieldStyle::FieldStyle()
    : d(sharedEmpty<FieldStylePrivate>())
{ }

FieldStyle::FieldStyle(const QJsonObject &fieldObject)
    : d(new FieldStylePrivate(fieldObject))
{ }

FieldStyle::FieldStyle(const FieldStyle &other) = default;
// A moved-from value reads as a default-constructed one.
FieldStyle::FieldStyle(FieldStyle &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

FieldStyle &FieldStyle::operator=(const FieldStyle &other) = default;

FieldStyle &FieldStyle::operator=(FieldStyle &&other) noexcept
{
    FieldStyle moved(std::move(other));
    swap(moved);
    return *this;
}
FieldStyle::~FieldStyle() = default;

namespace {

// Serves both dateStyle() and timeStyle(), which share one set of names. "PKDateStyleNone" maps to
// NoStyle, kept apart from Unspecified, the fallback when no name matches.
FieldStyle::DateStyle dateStyleMember(const QJsonObject &object, const char *key)
{
    using Style = FieldStyle::DateStyle;
    static constexpr std::pair<const char *, Style> names[] = {
        { "PKDateStyleNone", Style::NoStyle },  { "PKDateStyleShort", Style::Short },
        { "PKDateStyleMedium", Style::Medium }, { "PKDateStyleLong", Style::Long },
        { "PKDateStyleFull", Style::Full },
    };
    return enumFromName(stringMember(object, key), names, Style::Unspecified);
}

} // namespace

FieldStyle::DateStyle FieldStyle::dateStyle() const
{
    return dateStyleMember(d->obj, "dateStyle");
}

FieldStyle::DateStyle FieldStyle::timeStyle() const
{
    return dateStyleMember(d->obj, "timeStyle");
}

FieldStyle::NumberStyle FieldStyle::numberStyle() const
{
    static constexpr std::pair<const char *, NumberStyle> names[] = {
        { "PKNumberStyleDecimal", NumberStyle::Decimal },
        { "PKNumberStylePercent", NumberStyle::Percent },
        { "PKNumberStyleScientific", NumberStyle::Scientific },
        { "PKNumberStyleSpellOut", NumberStyle::SpellOut },
    };
    return enumFromName(stringMember(d->obj, "numberStyle"), names, NumberStyle::Unspecified);
}

bool FieldStyle::isRelative() const
{
    // Only a JSON true counts: the string "true" or the number 1 reads as false.
    return d->obj.value(QLatin1String("isRelative")).toBool(false);
}

bool FieldStyle::ignoresTimeZone() const
{
    return d->obj.value(QLatin1String("ignoresTimeZone")).toBool(false);
}

bool FieldStyle::isDate() const
{
    // Presence alone decides, whatever the value: a field with "isRelative": false is still a
    // date, even though isRelative() returns false.
    for (const char *key : { "dateStyle", "timeStyle", "isRelative", "ignoresTimeZone" }) {
        if (d->obj.contains(QLatin1String(key)))
            return true;
    }
    return false;
}

FieldStyle::DataDetectors FieldStyle::dataDetectorTypes() const
{
    const QJsonValue value = d->obj.value(QLatin1String("dataDetectorTypes"));
    // A missing member turns all four detectors on, while an empty array turns them all off. This
    // test must come before toArray(), which gives an empty array for a missing member as well.
    if (value.isUndefined())
        return PhoneNumber | Link | Address | CalendarEvent;
    static constexpr std::pair<const char *, DataDetector> names[] = {
        { "PKDataDetectorTypePhoneNumber", PhoneNumber },
        { "PKDataDetectorTypeLink", Link },
        { "PKDataDetectorTypeAddress", Address },
        { "PKDataDetectorTypeCalendarEvent", CalendarEvent },
    };
    DataDetectors detectors;
    const QJsonArray array = value.toArray();
    // The fallback of 0 adds no bit, so an unknown name or an element that is not a string is
    // skipped and the others still count. A value that is not an array leaves no detectors.
    for (const QJsonValue &element : array)
        detectors |= enumFromName(element.toString(), names, DataDetector(0));
    return detectors;
}

bool FieldStyle::hasRow() const
{
    // Tells an explicit row 0 from none, since row() returns 0 for both. It asks only for a
    // number: with 1.5 this is true, yet row() falls back to 0 because toInt() accepts whole
    // numbers only.
    return d->obj.value(QLatin1String("row")).isDouble();
}

int FieldStyle::row() const
{
    return d->obj.value(QLatin1String("row")).toInt(0);
}

QStringList FieldStyle::dataDetectorNames(DataDetectors detectors)
{
    QStringList names;
    // The names are the enum's own C++ keys, such as "PhoneNumber", not the "PKDataDetectorType"
    // names of the JSON. They come in the order the enum declares them, and a detector added there
    // is listed without a change here, though dataDetectorTypes() needs its own table entry to
    // read it.
    const QMetaEnum detectorEnum = QMetaEnum::fromType<DataDetectors>();
    for (int i = 0; i < detectorEnum.keyCount(); ++i) {
        if (detectors.testFlag(DataDetector(detectorEnum.value(i))))
            names.append(QLatin1String(detectorEnum.key(i)));
    }
    return names;
}

} // namespace Zentrin
