/*
 * Writes dates, numbers and currency amounts as text in one locale through ICU. A date first gets
 * a zone to be shown in, then goes to the relative wording if asked for, and to the styled format
 * when that has no words for it. Numbers and amounts share one path that looks up or makes their
 * format. Formats and zones live in maps under string keys and are handed around as raw pointers,
 * so a pointer is good only until its map is next cleared.
 */
#include "localeformats_p.h"

#include <unicode/datefmt.h>
#include <unicode/numfmt.h>
#include <unicode/rbnf.h>
#include <unicode/reldatefmt.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>

#include <cmath>

namespace Zentrin {

namespace {

constexpr qint64 msecsPerMinute = 60 * 1000;
constexpr qint64 msecsPerHour = 60 * msecsPerMinute;
constexpr qint64 msecsPerDay = 24 * msecsPerHour;

QString fromIcu(const icu::UnicodeString &text)
{
    // ICU's buffer need not end in a NUL, so the length goes with it. Both sides hold UTF-16, and
    // the QString takes a copy.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

icu::Locale icuLocale(const QLocale &locale)
{
    // The C locale gets ICU's POSIX locale by name; a language tag ICU cannot read falls back to
    // the root locale.
    if (locale.language() == QLocale::C)
        return icu::Locale("en_US_POSIX");
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale result = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    return U_SUCCESS(status) ? result : icu::Locale::getRoot();
}

icu::DateFormat::EStyle icuStyle(DatePart part)
{
    switch (part) {
    case DatePart::None:
        return icu::DateFormat::kNone;
    case DatePart::Short:
        return icu::DateFormat::kShort;
    case DatePart::Medium:
        return icu::DateFormat::kMedium;
    case DatePart::Long:
        return icu::DateFormat::kLong;
    case DatePart::Full:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

// Days since the epoch of the calendar date at that instant in that zone.
qint64 localDay(qint64 msecs, const icu::TimeZone &zone)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0;
    int32_t dst = 0;
    // The false says that msecs is a UTC instant, not local time. If ICU fails, the day is counted
    // in UTC.
    zone.getOffset(UDate(msecs), false, raw, dst, status);
    const qint64 local = msecs + (U_SUCCESS(status) ? raw + dst : 0);
    // Rounds down, also before 1970: local = -1 gives -(86400000 / 86400000) = -1, the day before
    // the epoch, where plain division would give 0.
    return local >= 0 ? local / msecsPerDay : -((-local + msecsPerDay - 1) / msecsPerDay);
}

} // namespace

LocaleFormats::LocaleFormats(const QLocale &locale)
    : m_locale(locale)
    , m_icuLocale(icuLocale(locale))
{ }

LocaleFormats::~LocaleFormats() = default;

icu::Format *LocaleFormats::cached(const std::string &key)
{
    const auto found = m_formats.find(key);
    return found == m_formats.end() ? nullptr : found->second.get();
}

icu::Format *LocaleFormats::store(const std::string &key, std::unique_ptr<icu::Format> format)
{
    if (!format)
        return nullptr;
    // Clearing destroys every format handed out before, so callers fetch one format, use it at
    // once and keep no pointer to it. The new format goes in after the clearing and survives it.
    if (m_formats.size() >= size_t(maximumCachedFormats))
        m_formats.clear();
    return m_formats.emplace(key, std::move(format)).first->second.get();
}

icu::Format *LocaleFormats::dateFormat(DatePart date, DatePart time, const icu::TimeZone &zone,
                                       const std::string &zoneKey)
{
    // The key holds all that the format depends on besides the locale: a medium date with a short
    // time at offset 0 is "date:2:1:offset:0".
    const std::string key = "date:" + std::to_string(int(date)) + ':' + std::to_string(int(time)) + ':' + zoneKey;
    if (icu::Format *format = cached(key))
        return format;
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icuStyle(date), icuStyle(time), m_icuLocale));
    if (!format)
        return nullptr;
    // The format takes its own copy of the zone, so it stays usable after m_zones is cleared.
    format->setTimeZone(zone);
    return store(key, std::move(format));
}

QString LocaleFormats::dateTime(const IsoDateTime &value, DatePart date, DatePart time, bool relative,
                                bool ignoresTimeZone, const QTimeZone &zone, qint64 referenceMSecs)
{
    // Both parts hidden on purpose show nothing; a time asked of a value without one
    // leaves nothing to show, and the caller shows the value as written.
    if (date == DatePart::None && time == DatePart::None)
        return QLatin1String("");
    if (!value.hasTime())
        time = DatePart::None;
    if (date == DatePart::None && time == DatePart::None)
        return {};

    // Done before any zone is fetched: shown points into m_zones, and clearing later in the call
    // would leave it dangling.
    if (m_zones.size() >= size_t(maximumCachedFormats))
        m_zones.clear();
    // A value without a zone is a wall-clock time: shown as written, and placed in
    // the formatter's zone only to measure its distance from the reference time.
    Zone shown;
    qint64 shownMSecs = 0;
    qint64 instant = 0;
    // Two times are kept apart here: shownMSecs is what gets printed, instant the real moment. For
    // "12:00" with a viewer two hours ahead of UTC, shownMSecs is 12:00 at offset 0 and instant is
    // 10:00 UTC.
    if (!value.hasOffset) {
        shown = fixedZone(0);
        shownMSecs = value.wallClockMSecs();
        UErrorCode status = U_ZERO_ERROR;
        int32_t raw = 0;
        int32_t dst = 0;
        // The true tells ICU that the time is local to the zone, the reverse of the lookup in
        // localDay.
        viewerZone(zone, shownMSecs).zone->getOffset(UDate(shownMSecs), true, raw, dst, status);
        instant = shownMSecs - (U_SUCCESS(status) ? raw + dst : 0);
    } else {
        instant = value.instantMSecs();
        shownMSecs = instant;
        shown = ignoresTimeZone ? fixedZone(value.offsetSeconds) : viewerZone(zone, instant);
    }

    // Value and reference must be on the same clock. In the example above a reference of 09:00 UTC
    // becomes 11:00, one hour before the value. An empty result falls through to the styled format
    // below.
    if (relative) {
        // The reference time as a wall-clock time in the zone the value is shown in.
        const qint64 reference = value.hasOffset ? referenceMSecs : referenceMSecs + shownMSecs - instant;
        const QString text
            = relativeDateTime(shownMSecs, reference, value.hasTime(), date, time, *shown.zone, shown.key);
        if (!text.isEmpty())
            return text;
    }
    icu::Format *format = dateFormat(date, time, *shown.zone, shown.key);
    if (!format)
        return {};
    icu::UnicodeString text;
    static_cast<icu::DateFormat *>(format)->format(UDate(shownMSecs), text);
    return fromIcu(text);
}

LocaleFormats::Zone LocaleFormats::fixedZone(int offsetSeconds)
{
    // The key tells fixed zones apart, since they all carry the same ICU name. Its prefix keeps
    // them from meeting the "zone:" keys of viewerZone.
    const std::string key = "offset:" + std::to_string(offsetSeconds);
    auto found = m_zones.find(key);
    if (found == m_zones.end())
        found = m_zones.emplace(key, std::make_unique<icu::SimpleTimeZone>(offsetSeconds * 1000, u"Fixed")).first;
    return { found->second.get(), key };
}

LocaleFormats::Zone LocaleFormats::viewerZone(const QTimeZone &zone, qint64 atMSecs)
{
    const QByteArray id = zone.isValid() ? zone.id() : QTimeZone::systemTimeZoneId();
    const std::string key = "zone:" + id.toStdString();
    if (m_zones.count(key) == 0) {
        std::unique_ptr<icu::TimeZone> icuZone(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.constData())));
        // ICU answers an id it does not know with its "unknown" zone rather than an error. Nothing
        // is stored under the "zone:" key then, because the offset may differ for another time.
        if (!icuZone || *icuZone == icu::TimeZone::getUnknown()) {
            // A zone ICU does not know is shown as its offset at that time.
            const QTimeZone known = zone.isValid() ? zone : QTimeZone::systemTimeZone();
            return fixedZone(known.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(atMSecs, Qt::UTC)));
        }
        m_zones.emplace(key, std::move(icuZone));
    }
    return { m_zones.at(key).get(), key };
}

QString LocaleFormats::relativeDateTime(qint64 valueMSecs, qint64 referenceMSecs, bool hasTime, DatePart date,
                                        DatePart time, const icu::TimeZone &zone, const std::string &zoneKey)
{
    UErrorCode status = U_ZERO_ERROR;
    if (!m_relative) {
        m_relative = std::make_unique<icu::RelativeDateTimeFormatter>(m_icuLocale, nullptr, UDAT_STYLE_LONG,
                                                                      UDISPCTX_CAPITALIZATION_FOR_STANDALONE, status);
        // A formatter that failed to build is dropped, so the next call tries again instead of
        // using it.
        if (U_FAILURE(status)) {
            m_relative.reset();
            return {};
        }
    }
    icu::UnicodeString text;
    // Positive for a value still to come, negative for a past one. The divisions below drop the
    // remainder: 90 minutes is 1 hour, and -90 minutes is -1.
    const qint64 distance = valueMSecs - referenceMSecs;
    if (hasTime && std::abs(distance) < msecsPerDay) {
        // Within a day: the distance in whole hours or minutes, "now" under a minute.
        if (std::abs(distance) >= msecsPerHour)
            m_relative->format(double(distance / msecsPerHour), UDAT_REL_UNIT_HOUR, text, status);
        else if (std::abs(distance) >= msecsPerMinute)
            m_relative->format(double(distance / msecsPerMinute), UDAT_REL_UNIT_MINUTE, text, status);
        else
            m_relative->format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, text, status);
        return U_SUCCESS(status) ? fromIcu(text) : QString();
    }
    // The day's word takes the place of the date, so without a date part the caller's styled
    // format is used.
    if (date == DatePart::None)
        return {};

    // Farther: the day's word ("tomorrow", "übermorgen") where the locale has one.
    static constexpr UDateDirection directions[] = { UDAT_DIRECTION_LAST_2, UDAT_DIRECTION_LAST, UDAT_DIRECTION_THIS,
                                                     UDAT_DIRECTION_NEXT, UDAT_DIRECTION_NEXT_2 };
    // Calendar days count, not spans of 24 hours: from Monday 23:00 to Wednesday 01:00 is 26 hours
    // but 2 days, which picks directions[4].
    const qint64 days = localDay(valueMSecs, zone) - localDay(referenceMSecs, zone);
    // Also keeps the index days + 2 within the five entries.
    if (days < -2 || days > 2)
        return {};
    m_relative->format(directions[days + 2], UDAT_ABSOLUTE_DAY, text, status);
    // ICU leaves the text empty where the locale has no word for that day; the null result makes
    // the caller show the styled date.
    if (U_FAILURE(status) || text.isEmpty())
        return {};
    if (time == DatePart::None)
        return fromIcu(text);

    icu::Format *format = dateFormat(DatePart::None, time, zone, zoneKey);
    if (!format)
        return {};
    icu::UnicodeString timeText;
    static_cast<icu::DateFormat *>(format)->format(UDate(valueMSecs), timeText);
    icu::UnicodeString combined;
    // The locale's own pattern joins the two, so order and separator are not fixed here.
    m_relative->combineDateAndTime(text, timeText, combined, status);
    return U_SUCCESS(status) ? fromIcu(combined) : QString();
}

template<typename Make>
QString LocaleFormats::formatNumber(const std::string &key, double value, Make make)
{
    // make runs only when the key is missing, so the key must name everything that make puts into
    // the format. A failed format is not stored, and the next call tries again.
    icu::Format *format = cached(key);
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> made = make(status);
        if (U_FAILURE(status))
            made.reset();
        format = store(key, std::move(made));
        if (!format)
            return {};
    }
    icu::UnicodeString text;
    static_cast<icu::NumberFormat *>(format)->format(value, text);
    return fromIcu(text);
}

QString LocaleFormats::number(double value, NumberKind kind)
{
    return formatNumber("number:" + std::to_string(int(kind)), value, [this, kind](UErrorCode &status) {
        std::unique_ptr<icu::NumberFormat> made;
        switch (kind) {
        case NumberKind::Plain:
            // The digits the value has, in the locale's symbols, without grouping.
            made.reset(icu::NumberFormat::createInstance(m_icuLocale, UNUM_DECIMAL, status));
            // ICU's decimal style usually rounds to three fraction digits, so 0.12345 would lose
            // its last two without the raised maximum.
            if (made) {
                made->setGroupingUsed(false);
                made->setMaximumFractionDigits(340);
            }
            break;
        // Keeps the locale's grouping and rounding: in English 1234.5678 becomes "1,234.568".
        case NumberKind::Decimal:
            made.reset(icu::NumberFormat::createInstance(m_icuLocale, UNUM_DECIMAL, status));
            break;
        case NumberKind::Percent:
            // The locale's percent pattern multiplies by 100, as Apple's formatter does.
            made.reset(icu::NumberFormat::createInstance(m_icuLocale, UNUM_PERCENT, status));
            break;
        case NumberKind::Scientific:
            made.reset(icu::NumberFormat::createInstance(m_icuLocale, UNUM_SCIENTIFIC, status));
            break;
        case NumberKind::SpellOut:
            made = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, m_icuLocale, status);
            break;
        }
        return made;
    });
}

QString LocaleFormats::currency(double amount, const QString &code)
{
    // Checked before ICU sees the code. Whether a currency of that name exists is not checked
    // here.
    if (code.size() != 3)
        return {};
    for (const QChar c : code) {
        if (c.unicode() > 0x7f || !c.isLetter())
            return {};
    }
    // "eur" and "EUR" share one cached format. The lambda may hold upper by reference because
    // formatNumber calls it before returning and does not keep it.
    const QString upper = code.toUpper();
    return formatNumber("currency:" + upper.toStdString(), amount, [this, &upper](UErrorCode &status) {
        std::unique_ptr<icu::NumberFormat> made(icu::NumberFormat::createInstance(m_icuLocale, UNUM_CURRENCY, status));
        // The currency's own digits (none for JPY, three for BHD) come with it.
        if (made)
            made->setCurrency(toIcu(upper).getTerminatedBuffer(), status);
        return made;
    });
}

} // namespace Zentrin
