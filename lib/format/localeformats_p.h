#ifndef ZENTRIN_FORMAT_LOCALEFORMATS_P_H
#define ZENTRIN_FORMAT_LOCALEFORMATS_P_H

#include "isodatetime_p.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <unicode/locid.h>

#include <memory>
#include <string>
#include <unordered_map>

U_NAMESPACE_BEGIN
class Format;
class RelativeDateTimeFormatter;
class TimeZone;
U_NAMESPACE_END

namespace Zentrin {

// The CLDR styles of a date or time part, None hiding it.
enum class DatePart { None, Short, Medium, Long, Full };
// How a number without a currency is written; Plain is a value without a style.
enum class NumberKind { Plain, Decimal, Percent, Scientific, SpellOut };

// The ICU formatters of one locale. Each is built when first needed and kept, up to
// maximumCachedFormats (then all are dropped and built again as needed), so that
// formatting many values costs ICU's locale data once. Not for use from several
// threads at once: ICU's formatters are not.
class LocaleFormats
{
public:
    static constexpr int maximumCachedFormats = 64;

    explicit LocaleFormats(const QLocale &locale);
    ~LocaleFormats();

    QLocale locale() const { return m_locale; }

    // The value in the given parts and zone, or relative to `referenceMSecs` (ms since
    // the epoch). A value without a zone is shown as written, and one without a time
    // without one. Empty when both parts are None; null when the value lacks the
    // part asked for.
    QString dateTime(const IsoDateTime &value, DatePart date, DatePart time, bool relative, bool ignoresTimeZone,
                     const QTimeZone &zone, qint64 referenceMSecs);
    QString number(double value, NumberKind kind);
    // Null when `code` is not three ASCII letters.
    QString currency(double amount, const QString &code);

private:
    // A zone values are shown in, and the key that names it in the caches.
    struct Zone
    {
        const icu::TimeZone *zone = nullptr;
        std::string key;
    };

    Zone fixedZone(int offsetSeconds);
    // The formatter's zone (the system's when invalid) as ICU knows it.
    Zone viewerZone(const QTimeZone &zone, qint64 atMSecs);
    icu::Format *cached(const std::string &key);
    icu::Format *store(const std::string &key, std::unique_ptr<icu::Format> format);
    // `value` through the number format cached under `key`, which `make(status)` makes
    // when missing; null when ICU cannot make it.
    template<typename Make>
    QString formatNumber(const std::string &key, double value, Make make);
    icu::Format *dateFormat(DatePart date, DatePart time, const icu::TimeZone &zone, const std::string &zoneKey);
    QString relativeDateTime(qint64 valueMSecs, qint64 referenceMSecs, bool hasTime, DatePart date, DatePart time,
                             const icu::TimeZone &zone, const std::string &zoneKey);

    QLocale m_locale;
    icu::Locale m_icuLocale;
    std::unordered_map<std::string, std::unique_ptr<icu::Format>> m_formats;
    // Zones by key, dropped together when there are maximumCachedFormats.
    std::unordered_map<std::string, std::unique_ptr<icu::TimeZone>> m_zones;
    std::unique_ptr<icu::RelativeDateTimeFormatter> m_relative;
};

} // namespace Zentrin

#endif
