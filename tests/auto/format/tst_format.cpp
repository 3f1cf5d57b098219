/*
 * Checks the text and HTML that FieldFormatter writes for pass fields. Each test describes a pass
 * as JSON, has PackageBuilder pack it, reads it back with Pass::fromData() and formats the result.
 * Expected texts are either written out in the rows or asked of ICU with the same locale, style
 * and zone, so the tests follow the installed locale data. Rich text is read back through
 * QTextDocument and compared as plain text plus a list of links. Every test builds its own pass
 * and formatter. The default QLocale is the exception, as displayStringKeepsItsBehaviour() sets it
 * for the whole process.
 */
#include <zentrin/beacon.h>
#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>

#include "packagebuilder.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/numfmt.h>
#include <unicode/rbnf.h>
#include <unicode/reldatefmt.h>
#include <unicode/timezone.h>

#include <memory>

using namespace Zentrin;

namespace {

// Copies length() UTF-16 units out of the ICU buffer. The length is passed because that buffer
// need not end in a null, and the copy lets the result outlive `text`.
QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// Takes names such as "de_DE", a form that QLocale reads as well, so one name in a row can serve
// both the formatter and the ICU reference.
icu::Locale icuLocale(const char *name)
{
    return icu::Locale(name);
}

// What ICU itself writes for that instant in that zone with those styles.
QString icuDateTime(const char *locale, icu::DateFormat::EStyle date, icu::DateFormat::EStyle time,
                    const QByteArray &zone, const QDateTime &instant)
{
    // The create function returns an object the caller owns. Passing kNone as one of the two
    // styles leaves that part out, which is how rows ask for a date alone or a time alone.
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(date, time, icuLocale(locale)));
    // The format takes ownership of the zone, so it must not be deleted here. Besides region
    // names, ICU accepts fixed offsets such as "GMT-07:00". For a name it doesn't know it returns
    // a GMT-like zone and not null, so a misspelt zone in a row shows up as a wrong hour.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    icu::UnicodeString text;
    // UDate counts milliseconds since 1970 in UTC, as toMSecsSinceEpoch() does, so no scaling is
    // needed.
    format->format(UDate(instant.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

// The sign of `offset` gives the direction: 2 with the hour unit reads "in 2 hours" in English, -5
// with the minute unit "5 minutes ago".
QString icuRelative(const char *locale, double offset, URelativeDateTimeUnit unit)
{
    // One status runs through both calls. ICU functions return at once when it already holds a
    // failure, so a constructor that fails leaves `text` empty.
    UErrorCode status = U_ZERO_ERROR;
    // With nullptr ICU makes the locale's default number format itself. The standalone context
    // lets a locale capitalise the first letter, so the result's case can differ from the word in
    // the middle of a sentence.
    icu::RelativeDateTimeFormatter format(icuLocale(locale), nullptr, UDAT_STYLE_LONG,
                                          UDISPCTX_CAPITALIZATION_FOR_STANDALONE, status);
    icu::UnicodeString text;
    format.format(offset, unit, text, status);
    return fromIcu(text);
}

// The day's word with the time, as CLDR combines them.
QString icuDayWithTime(const char *locale, UDateDirection direction, const QString &time)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter format(icuLocale(locale), nullptr, UDAT_STYLE_LONG,
                                          UDISPCTX_CAPITALIZATION_FOR_STANDALONE, status);
    icu::UnicodeString day;
    // Asks for the locale's own word for a day: UDAT_DIRECTION_LAST is yesterday, NEXT is tomorrow
    // and NEXT_2 the day after tomorrow, for which German has a word.
    format.format(direction, UDAT_ABSOLUTE_DAY, day, status);
    // An empty time means a row that shows the date alone. Combining would add the pattern's
    // joining characters around nothing.
    if (time.isEmpty())
        return fromIcu(day);
    icu::UnicodeString combined;
    // Day and time are joined by the locale's pattern, not by a fixed separator, so the order and
    // the joining word are right in every language. The length is passed because ICU reads the
    // QString's UTF-16 data directly.
    format.combineDateAndTime(day, icu::UnicodeString(reinterpret_cast<const UChar *>(time.utf16()), time.size()),
                              combined, status);
    return fromIcu(combined);
}

// Gives ICU's text for a number. `currency` is an ISO code in UTF-16, or null when the style alone
// decides. Percent style multiplies by 100 itself, so 0.25 is passed as it is and comes out as 25
// percent.
QString icuNumber(const char *locale, UNumberFormatStyle style, double value, const char16_t *currency = nullptr)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format;
    // NumberFormat::createInstance() offers no spell-out style, so that one is built directly from
    // ICU's rule-based format.
    if (style == UNUM_SPELLOUT)
        format = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icuLocale(locale), status);
    else
        format.reset(icu::NumberFormat::createInstance(icuLocale(locale), style, status));
    // Must come before formatting, since the currency also sets the number of decimals: 12.5 is
    // written with two for EUR and three for BHD, and 1234.4 with none for JPY.
    if (currency)
        format->setCurrency(currency, status);
    icu::UnicodeString text;
    format->format(value, text);
    return fromIcu(text);
}

// Reads ISO text into an instant. Text without an offset would be taken in the machine's own zone,
// so every caller writes Z or an offset: "2024-07-03T08:00-07:00" becomes 15:00 UTC on any
// machine.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QLatin1String(text), Qt::ISODate).toUTC();
}

// Builds a field with a date value. A null style leaves the member out altogether, which is a
// different case from "PKDateStyleNone": rows cover both. `more` is copied first, so "key" and
// "value" from here win over members of the same name in it.
QJsonObject dateField(const char *value, const char *dateStyle, const char *timeStyle, const QJsonObject &more = {})
{
    QJsonObject field = more;
    field.insert(QStringLiteral("key"), QStringLiteral("f"));
    // Read as UTF-8 and not Latin-1, because one row writes its offset with a minus sign outside
    // ASCII.
    field.insert(QStringLiteral("value"), QString::fromUtf8(value));
    if (dateStyle)
        field.insert(QStringLiteral("dateStyle"), QLatin1String(dateStyle));
    if (timeStyle)
        field.insert(QStringLiteral("timeStyle"), QLatin1String(timeStyle));
    return field;
}

// Extra members for dateField(), which merges them into the field. This one asks for wording that
// depends on the formatter's reference time.
const QJsonObject relative { { QStringLiteral("isRelative"), true } };
// Asks for the clock time in the value's own offset, so the formatter's zone should make no
// difference.
const QJsonObject ignoresZone { { QStringLiteral("ignoresTimeZone"), true } };

// A generic pass with one field in that section, and a catalog.
std::unique_ptr<Pass> passWith(const QJsonObject &field, const char *section = "backFields",
                               const QJsonObject &top = {}, const QByteArray &catalog = {})
{
    QJsonObject object = PackageBuilder::passObject("generic", { { QLatin1String(section), QJsonArray { field } } });
    // Runs after passObject() has filled the object, so a member in `top` replaces one of the same
    // name.
    for (auto it = top.begin(); it != top.end(); ++it)
        object.insert(it.key(), it.value());
    PackageBuilder builder;
    builder.addPassJson(object);
    // The catalog goes under en.lproj whatever locale the test's formatter has; changeMessages()
    // relies on it being found under de_DE too. An empty catalog adds no file, so that pass has no
    // translations from here.
    if (!catalog.isEmpty())
        builder.addFile(QStringLiteral("en.lproj/pass.strings"), catalog);
    // fromData() returns a raw pointer, which is owned from here on. Callers keep the result in a
    // local variable while they read fields from it.
    return std::unique_ptr<Pass>(Pass::fromData(builder.build()));
}

// One link as QTextDocument reads it, in the order of the text. The type has no comparison, so
// tests turn lists of it into strings with linkTexts() first.
struct Link
{
    QString text;
    // The target after the HTML reader has decoded it: an &amp;amp; in the attribute is a plain &
    // here, so rows write their targets undecorated.
    QString href;
};

// The rich text read back by Qt's own HTML reader: its plain text and its links.
void readRichText(const QString &html, QString *text, QList<Link> *links)
{
    // `text` is replaced but `links` is appended to, so a caller that reads a second document into
    // the same list has to clear it before.
    QTextDocument document;
    document.setHtml(html);
    *text = document.toPlainText();
    // A block holds fragments, and a fragment is a run of characters with one format. A link whose
    // text is uniform is therefore one fragment and one entry in the list.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor())
                links->append({ fragment.text(), fragment.charFormat().anchorHref() });
        }
    }
}

// "text|target" for each link.
QStringList linkTexts(const QList<Link> &links)
{
    // Joining both halves into one string lets QCOMPARE check text and target together and print
    // the entry that differs, such as "call|tel:+4930123456".
    QStringList texts;
    for (const Link &link : links)
        texts.append(link.text + u'|' + link.href);
    return texts;
}

// A pass whose back field's `member` is a key its catalog translates to `text`, as a
// long text shared by many fields comes.
std::unique_ptr<Pass> passWithCatalogText(const QString &member, const QString &text)
{
    // Only double quotes are escaped for the strings file, so `text` must hold no backslash, which
    // the catalog would read as the start of an escape.
    return passWith({ { QStringLiteral("key"), QStringLiteral("b") }, { member, QStringLiteral("long") } },
                    "backFields", {}, "\"long\" = \"" + text.toUtf8().replace('"', "\\\"") + "\";\n");
}

} // namespace

Q_DECLARE_METATYPE(icu::DateFormat::EStyle)

class tst_Format : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order declared. A slot ending in _data fills a table first,
    // and the slot of the same name then runs once for each row; one without such a partner runs
    // once.
    void dates_data();
    void dates();
    void relativeDates_data();
    void relativeDates();
    void numbers_data();
    void numbers();
    void links_data();
    void links();
    void linksInBackValues_data();
    void linksInBackValues();
    void escaping_data();
    void escaping();
    void bounds();
    void longValuesAreReadInPart_data();
    void longValuesAreReadInPart();
    void repeatedDetectionsStayRight();
    void hostileShapesStayRight_data();
    void hostileShapesStayRight();
    void localizedTexts();
    void changeMessages_data();
    void changeMessages();
    void changeDatesAndBound();
    void manyLocalesAndCurrenciesStayRight();
    void displayStringKeepsItsBehaviour();
    void eventDates_data();
    void eventDates();
};

// Crosses four locales and three zones with sixteen style pairs and three special rows, so 4 x 3 x
// 19 = 228 rows, and then adds single cases in en_US. Values streamed into a row must follow the
// order and exact types of the columns, or Qt Test stops with an assertion.
void tst_Format::dates_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("expected");

    using DF = icu::DateFormat;
    const char *morning = "2024-07-03T08:00-07:00"; // 15:00 UTC
    const QDateTime instant = utc(morning);
    // Ties the name in the pass to the ICU style it stands for, so one entry drives both the field
    // and the expected text and they can't drift apart.
    const struct
    {
        const char *name;
        const char *pk;
        DF::EStyle icu;
    } styles[] = { { "short", "PKDateStyleShort", DF::kShort },
                   { "medium", "PKDateStyleMedium", DF::kMedium },
                   { "long", "PKDateStyleLong", DF::kLong },
                   { "full", "PKDateStyleFull", DF::kFull } };
    // The locales differ in more than words: ja_JP puts the year first, and ar_EG writes its own
    // digits.
    const char *locales[] = { "en_US", "de_DE", "ja_JP", "ar_EG" };
    // The same instant, 15:00 UTC, is 17:00 in Berlin, 08:00 in Los Angeles and 20:30 in Kolkata.
    // The last has an offset that is not a whole hour.
    const QByteArray zones[] = { "Europe/Berlin", "America/Los_Angeles", "Asia/Kolkata" };
    for (const char *locale : locales) {
        for (const QByteArray &zone : zones) {
            for (const auto &date : styles) {
                // Date and time styles are independent, so every date style is paired with every
                // time style, not just with its own.
                for (const auto &time : styles) {
                    QTest::addRow("%s %s date %s time %s", locale, zone.constData(), date.name, time.name)
                        << dateField(morning, date.pk, time.pk) << QString::fromLatin1(locale) << zone
                        << icuDateTime(locale, date.icu, time.icu, zone, instant);
                }
            }
            // "PKDateStyleNone" must hide its part completely, leaving no separator behind; kNone
            // makes ICU do the same.
            QTest::addRow("%s %s time only", locale, zone.constData())
                << dateField(morning, "PKDateStyleNone", "PKDateStyleShort") << QString::fromLatin1(locale) << zone
                << icuDateTime(locale, DF::kNone, DF::kShort, zone, instant);
            QTest::addRow("%s %s date only", locale, zone.constData())
                << dateField(morning, "PKDateStyleLong", "PKDateStyleNone") << QString::fromLatin1(locale) << zone
                << icuDateTime(locale, DF::kLong, DF::kNone, zone, instant);
            // The clock as written, in the value's own offset, wherever the viewer is.
            QTest::addRow("%s %s ignoresTimeZone", locale, zone.constData())
                << dateField(morning, "PKDateStyleMedium", "PKDateStyleShort", ignoresZone)
                << QString::fromLatin1(locale) << zone
                << icuDateTime(locale, DF::kMedium, DF::kShort, "GMT-07:00", instant);
        }
    }

    const QString en = QStringLiteral("en_US");
    // A style that is missing hides its part when the other one is given, just as
    // "PKDateStyleNone" would.
    QTest::addRow("only dateStyle: date alone")
        << dateField(morning, "PKDateStyleMedium", nullptr) << en << QByteArray("UTC")
        << icuDateTime("en_US", DF::kMedium, DF::kNone, "UTC", instant);
    QTest::addRow("only timeStyle: time alone")
        << dateField(morning, nullptr, "PKDateStyleShort") << en << QByteArray("UTC")
        << icuDateTime("en_US", DF::kNone, DF::kShort, "UTC", instant);
    // With neither style given, ignoresTimeZone alone is enough to have the value formatted, short
    // for both parts. The result is 8:00 as written, although the formatter stands in Tokyo.
    QTest::addRow("only ignoresTimeZone: short date and time as written")
        << dateField(morning, nullptr, nullptr, ignoresZone) << en << QByteArray("Asia/Tokyo")
        << icuDateTime("en_US", DF::kShort, DF::kShort, "GMT-07:00", instant);
    // 23:30 UTC on the 3rd is 08:30 on the 4th in Tokyo, nine hours ahead, so the date shown is
    // the 4th even though the value says the 3rd.
    QTest::addRow("the instant moves the date across midnight")
        << dateField("2024-07-03T23:30Z", "PKDateStyleShort", "PKDateStyleNone") << en << QByteArray("Asia/Tokyo")
        << icuDateTime("en_US", DF::kShort, DF::kNone, "Asia/Tokyo", utc("2024-07-04T08:30Z"));
    // A bare date names a day, not an instant. Taken as midnight UTC and moved to Honolulu it
    // would become the 2nd; it has to stay the 3rd, and the time style has nothing to show.
    QTest::addRow("a date without a time gains none")
        << dateField("2024-07-03", "PKDateStyleMedium", "PKDateStyleShort") << en << QByteArray("Pacific/Honolulu")
        << icuDateTime("en_US", DF::kMedium, DF::kNone, "UTC", utc("2024-07-03T00:00Z"));
    // The value has no offset to convert from, so 8:00 stays 8:00 in Tokyo. The reference treats
    // the same digits as UTC and formats them in UTC, which leaves them unchanged.
    QTest::addRow("a time without a zone is not moved")
        << dateField("2024-07-03 08:00", "PKDateStyleShort", "PKDateStyleShort") << en << QByteArray("Asia/Tokyo")
        << icuDateTime("en_US", DF::kShort, DF::kShort, "UTC", utc("2024-07-03T08:00Z"));
    // +0200 means the same as +02:00, so 08:00 is 06:00 UTC.
    QTest::addRow("offset written without a colon")
        << dateField("2024-07-03T08:00+0200", "PKDateStyleShort", "PKDateStyleShort") << en << QByteArray("UTC")
        << icuDateTime("en_US", DF::kShort, DF::kShort, "UTC", utc("2024-07-03T06:00Z"));
    QTest::addRow("offset written with a minus sign (U+2212) is negative")
        << dateField("2024-07-03T08:00\u221207:00", "PKDateStyleShort", "PKDateStyleShort") << en << QByteArray("UTC")
        << icuDateTime("en_US", DF::kShort, DF::kShort, "UTC", utc("2024-07-03T15:00Z"));
    // -7:00 counts as -07:00, again 15:00 UTC.
    QTest::addRow("offset with a one-digit hour")
        << dateField("2024-07-03T08:00-7:00", "PKDateStyleShort", "PKDateStyleShort") << en << QByteArray("UTC")
        << icuDateTime("en_US", DF::kShort, DF::kShort, "UTC", utc("2024-07-03T15:00Z"));
    // The medium time style shows seconds. The fraction is dropped, so 59.999 seconds stay 59 and
    // do not round up to the next minute.
    QTest::addRow("seconds and fractions")
        << dateField("2024-07-03T08:00:59.999Z", "PKDateStyleShort", "PKDateStyleMedium") << en << QByteArray("UTC")
        << icuDateTime("en_US", DF::kShort, DF::kMedium, "UTC", utc("2024-07-03T08:00:59.999Z"));
    // Text that can't be read as a date is kept in spite of the styles, with the spaces around it
    // removed.
    QTest::addRow("styled text that is no date, as written")
        << dateField(" Doors open at eight ", "PKDateStyleShort", "PKDateStyleShort") << en << QByteArray("UTC")
        << QStringLiteral("Doors open at eight");
    // February has no 30th. The text must come back unchanged instead of rolling over to 1 March.
    QTest::addRow("a date that does not exist, as written")
        << dateField("2024-02-30T08:00Z", "PKDateStyleShort", "PKDateStyleShort") << en << QByteArray("UTC")
        << QStringLiteral("2024-02-30T08:00Z");
    // Without a style or ignoresTimeZone a value is not treated as a date, even if it looks like
    // one.
    QTest::addRow("a date without styles, as written") << dateField("2024-07-03T08:00-07:00", nullptr, nullptr) << en
                                                       << QByteArray("UTC") << QStringLiteral("2024-07-03T08:00-07:00");
    // Here the result is empty and not the value as written: the pass has asked for both parts to
    // be hidden.
    QTest::addRow("both parts hidden: nothing")
        << dateField(morning, "PKDateStyleNone", "PKDateStyleNone") << en << QByteArray("UTC") << QString();
}

void tst_Format::dates()
{
    QFETCH(QJsonObject, field);
    QFETCH(QString, locale);
    QFETCH(QByteArray, zone);
    QFETCH(QString, expected);

    const std::unique_ptr<Pass> pass = passWith(field, "primaryFields");
    QVERIFY(pass);
    FieldFormatter formatter { QLocale(locale) };
    // Set explicitly so that the rows do not depend on the zone of the machine that runs them.
    formatter.setTimeZone(QTimeZone(zone));
    const Field value = pass->primaryFields().value(0);
    QCOMPARE(formatter.text(value), expected);
    // Dates bring no links, so the rich form is exactly the plain text with its HTML characters
    // escaped.
    QCOMPARE(formatter.richText(value), expected.toHtmlEscaped());
}

// Rows are worked out from the reference time that relativeDates() sets, 06:00 UTC on 3 July 2024,
// and the two must be changed together. Near times are worded in hours or minutes, neighbouring
// days with the locale's word, and days without a word as an absolute date in the field's own
// styles.
void tst_Format::relativeDates_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    // English words that the row shows, from CLDR; empty when the row names none.
    QTest::addColumn<QString>("englishWord");

    using DF = icu::DateFormat;
    // The viewer is in Berlin (UTC+2 in July); it is 08:00 there.
    const QByteArray berlin("Europe/Berlin");
    // Writes the time of day as the viewer in Berlin sees it: 18:00 UTC gives 20:00 in the
    // locale's short style.
    const auto timeIn = [&](const char *locale, const char *instant) {
        return icuDateTime(locale, DF::kNone, DF::kShort, berlin, utc(instant));
    };
    for (const char *locale : { "en_US", "de_DE", "fr_FR" }) {
        const QString name = QString::fromLatin1(locale);
        const bool english = name.startsWith(u"en");
        // 08:00 UTC is two hours after the reference of 06:00 UTC.
        QTest::addRow("%s in two hours", locale)
            << dateField("2024-07-03T08:00Z", "PKDateStyleMedium", "PKDateStyleShort", relative) << name
            << icuRelative(locale, 2, UDAT_REL_UNIT_HOUR) << QString(english ? u"in 2 hours"_qs : QString());
        // 08:30 UTC is 2.5 hours ahead; the half is dropped, not rounded up to three.
        QTest::addRow("%s two and a half hours are two", locale)
            << dateField("2024-07-03T08:30Z", "PKDateStyleMedium", "PKDateStyleShort", relative) << name
            << icuRelative(locale, 2, UDAT_REL_UNIT_HOUR) << QString();
        // 07:55 at +02:00 is 05:55 UTC, five minutes before the reference. The offset has to be
        // applied before the difference is taken.
        QTest::addRow("%s five minutes ago", locale)
            << dateField("2024-07-03T07:55+02:00", "PKDateStyleShort", "PKDateStyleShort", relative) << name
            << icuRelative(locale, -5, UDAT_REL_UNIT_MINUTE) << QString(english ? u"5 minutes ago"_qs : QString());
        // This is 20:00 on the next day in Berlin, 36 hours ahead. It is named by its day and
        // time, not counted in hours.
        QTest::addRow("%s tomorrow evening", locale)
            << dateField("2024-07-04T18:00Z", "PKDateStyleMedium", "PKDateStyleShort", relative) << name
            << icuDayWithTime(locale, UDAT_DIRECTION_NEXT, timeIn(locale, "2024-07-04T18:00Z"))
            << QString(english ? u"tomorrow"_qs : QString());
        // A bare date is compared by calendar day, and with the time hidden the word stands alone.
        QTest::addRow("%s yesterday, date only", locale)
            << dateField("2024-07-02", "PKDateStyleMedium", "PKDateStyleNone", relative) << name
            << icuDayWithTime(locale, UDAT_DIRECTION_LAST, QString()) << QString(english ? u"yesterday"_qs : QString());
        // No locale here has a word for a day a week ahead, so the field's medium date and short
        // time apply as if isRelative were not set.
        QTest::addRow("%s a week away is absolute", locale)
            << dateField("2024-07-10T18:00Z", "PKDateStyleMedium", "PKDateStyleShort", relative) << name
            << icuDateTime(locale, DF::kMedium, DF::kShort, berlin, utc("2024-07-10T18:00Z")) << QString();
    }
    // German has a word for the day after tomorrow, English none.
    QTest::addRow("de day after tomorrow")
        << dateField("2024-07-05T18:00Z", "PKDateStyleMedium", "PKDateStyleShort", relative) << u"de_DE"_qs
        << icuDayWithTime("de_DE", UDAT_DIRECTION_NEXT_2, timeIn("de_DE", "2024-07-05T18:00Z")) << QString();
    // The same instant as in the German row above. Whether a word or a date appears depends on the
    // locale's data, not on the distance in days.
    QTest::addRow("en day after tomorrow is absolute")
        << dateField("2024-07-05T18:00Z", "PKDateStyleMedium", "PKDateStyleShort", relative) << u"en_US"_qs
        << icuDateTime("en_US", DF::kMedium, DF::kShort, berlin, utc("2024-07-05T18:00Z")) << QString();
    // 22:30 UTC on the 4th is tomorrow in UTC but 00:30 on the 5th in Berlin: days
    // count in the viewer's zone, and English has no word for that one.
    // Without a zone the value is a wall-clock time: 10:00 is two hours after the
    // reference's 08:00 in Berlin, not four after its 06:00 UTC.
    QTest::addRow("a time without a zone counts from the reference's wall clock")
        << dateField("2024-07-03T10:00", "PKDateStyleMedium", "PKDateStyleShort", relative) << u"en_US"_qs
        << icuRelative("en_US", 2, UDAT_REL_UNIT_HOUR) << u"in 2 hours"_qs;
    QTest::addRow("days count in the viewer's zone")
        << dateField("2024-07-04T22:30Z", "PKDateStyleMedium", "PKDateStyleShort", relative) << u"en_US"_qs
        << icuDateTime("en_US", DF::kMedium, DF::kShort, berlin, utc("2024-07-04T22:30Z")) << QString();
}

void tst_Format::relativeDates()
{
    QFETCH(QJsonObject, field);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QFETCH(QString, englishWord);

    const std::unique_ptr<Pass> pass = passWith(field, "primaryFields");
    QVERIFY(pass);
    FieldFormatter formatter { QLocale(locale) };
    formatter.setTimeZone(QTimeZone("Europe/Berlin"));
    // Fixes what counts as now. Without it the result would depend on when the test runs.
    formatter.setReferenceTime(utc("2024-07-03T06:00Z"));
    const QString text = formatter.text(pass->primaryFields().value(0));
    QCOMPARE(text, expected);
    // A second check that doesn't rest on ICU: the word was written by hand in the row. Case is
    // ignored because ICU's standalone form may begin with a capital.
    if (!englishWord.isEmpty())
        QVERIFY2(text.contains(englishWord, Qt::CaseInsensitive), qPrintable(text));
}

// Styled numbers and amounts are compared with ICU's text in four locales, and numbers without a
// usable style with fixed strings. The `digits` column holds hand-written digits for some rows, so
// an error shared by ICU's set-up here and the formatter would still show.
void tst_Format::numbers_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    // Digits the result must hold (the locale's own digits aside), or empty.
    QTest::addColumn<QString>("digits");

    // A null style or currency leaves the member out of the field, so number(12.5, nullptr) is a
    // bare number.
    const auto number = [](double value, const char *style, const char *currency = nullptr) {
        QJsonObject field { { QStringLiteral("key"), QStringLiteral("n") }, { QStringLiteral("value"), value } };
        if (style)
            field.insert(QStringLiteral("numberStyle"), QLatin1String(style));
        if (currency)
            field.insert(QStringLiteral("currencyCode"), QLatin1String(currency));
        return field;
    };
    // hi_IN groups digits unevenly, writing 12,34,567.891 for the decimal row, while de_DE and
    // fr_CH differ from en_US in their separators.
    for (const char *locale : { "en_US", "de_DE", "fr_CH", "hi_IN" }) {
        const QString name = QString::fromLatin1(locale);
        const bool en = name == u"en_US";
        QTest::addRow("%s decimal", locale) << number(1234567.891, "PKNumberStyleDecimal") << name
                                            << icuNumber(locale, UNUM_DECIMAL, 1234567.891) << QString();
        // The value in the pass is a fraction: 0.25 must read as 25 percent, not as 0.25 percent.
        QTest::addRow("%s percent is scaled", locale)
            << number(0.25, "PKNumberStylePercent") << name << icuNumber(locale, UNUM_PERCENT, 0.25)
            << QString(en ? u"25"_qs : QString());
        QTest::addRow("%s scientific", locale) << number(12500, "PKNumberStyleScientific") << name
                                               << icuNumber(locale, UNUM_SCIENTIFIC, 12500) << QString();
        QTest::addRow("%s spelled out", locale)
            << number(42, "PKNumberStyleSpellOut") << name << icuNumber(locale, UNUM_SPELLOUT, 42) << QString();
        QTest::addRow("%s euro: two digits", locale)
            << number(12.5, nullptr, "EUR") << name << icuNumber(locale, UNUM_CURRENCY, 12.5, u"EUR")
            << QString(en ? u"12.50"_qs : QString());
        // The yen has no smaller unit, so 1234.4 is rounded to 1,234. The decimals come from the
        // currency and not from the value.
        QTest::addRow("%s yen: no digits", locale)
            << number(1234.4, nullptr, "JPY") << name << icuNumber(locale, UNUM_CURRENCY, 1234.4, u"JPY")
            << QString(en ? u"1,234"_qs : QString());
        // The Bahraini dinar has three decimals, so 12.5 is filled up to 12.500.
        QTest::addRow("%s dinar: three digits", locale)
            << number(12.5, nullptr, "BHD") << name << icuNumber(locale, UNUM_CURRENCY, 12.5, u"BHD")
            << QString(en ? u"12.500"_qs : QString());
        // With both members given, 0.25 is an amount of 0.25 dollars. If the percent style won, it
        // would read 25.
        QTest::addRow("%s currency wins over the number style", locale)
            << number(0.25, "PKNumberStylePercent", "USD") << name << icuNumber(locale, UNUM_CURRENCY, 0.25, u"USD")
            << QString(en ? u"0.25"_qs : QString());
    }
    const QString en = QStringLiteral("en_US");
    const QString de = QStringLiteral("de_DE");
    // From here on, numbers without a usable style or currency: the shortest digits that give the
    // value, the locale's decimal separator, and no grouping.
    QTest::addRow("plain: no fixed decimals") << number(12.5, nullptr) << en << u"12.5"_qs << u"12.5"_qs;
    QTest::addRow("plain: the locale's separator") << number(12.5, nullptr) << de << u"12,5"_qs << u"12,5"_qs;
    QTest::addRow("plain: whole numbers without decimals") << number(12, nullptr) << en << u"12"_qs << QString();
    // Such a number may be an account or ticket number, where 123,456,789 would be misleading.
    QTest::addRow("plain: no grouping of long numbers")
        << number(123456789, nullptr) << en << u"123456789"_qs << QString();
    // A double can't hold 0.1 exactly; the text must show the shortest digits that read back as
    // the same double.
    QTest::addRow("plain: shortest digits of a double") << number(0.1, nullptr) << en << u"0.1"_qs << QString();
    // The code is matched without regard to case, so "eur" gives the same text as "EUR".
    QTest::addRow("lower-case currency code")
        << number(12.5, nullptr, "eur") << en << icuNumber("en_US", UNUM_CURRENCY, 12.5, u"EUR") << u"12.50"_qs;
    // A code that is not three letters is ignored along with its formatting, and the value is
    // still shown.
    QTest::addRow("malformed currency code: the plain number")
        << number(12.5, nullptr, "E1") << en << u"12.5"_qs << QString();
    QTest::addRow("unknown number style: the plain number")
        << number(12.5, "PKNumberStyleRoman") << en << u"12.5"_qs << QString();
    // The JSON type of the value decides: "12.5" in quotes is text, so the percent style does not
    // turn it into 1250 percent.
    QTest::addRow("number styles leave text as written")
        << QJsonObject { { QStringLiteral("key"), QStringLiteral("n") },
                         { QStringLiteral("value"), QStringLiteral("12.5") },
                         { QStringLiteral("numberStyle"), QStringLiteral("PKNumberStylePercent") } }
        << en << u"12.5"_qs << QString();
    // A number is not read as a point in time, so a date style has no effect on it.
    QTest::addRow("a date style on a number: the plain number")
        << QJsonObject { { QStringLiteral("key"), QStringLiteral("n") },
                         { QStringLiteral("value"), 1720000000 },
                         { QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleShort") } }
        << en << u"1720000000"_qs << QString();
}

void tst_Format::numbers()
{
    QFETCH(QJsonObject, field);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QFETCH(QString, digits);

    const std::unique_ptr<Pass> pass = passWith(field, "secondaryFields");
    QVERIFY(pass);
    const FieldFormatter formatter { QLocale(locale) };
    const QString text = formatter.text(pass->secondaryFields().value(0));
    QCOMPARE(text, expected);
    // Applies to the rows that name digits; the others leave the column empty because their locale
    // may write the number differently.
    if (!digits.isEmpty())
        QVERIFY2(text.contains(digits), qPrintable(text));
}

// Covers the two sources of links: those written as markup in attributedValue, and those found in
// the text by detectors. The expected targets show what is removed or rewritten before a target is
// accepted. links() formats with de_DE, which is why numbers without a country code come out with
// +49.
void tst_Format::links_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QStringList>("expectedLinks"); // "text|target" each

    // Makes a field with both a value and an attributedValue. "plain value" appears in no expected
    // text, so a row fails if the wrong one is shown. An undefined `detectors` leaves the member
    // out, which is not the same as an empty array.
    const auto attributed = [](const char *html, const QJsonValue &detectors = QJsonValue::Undefined) {
        QJsonObject field { { QStringLiteral("key"), QStringLiteral("l") },
                            { QStringLiteral("value"), QStringLiteral("plain value") },
                            { QStringLiteral("attributedValue"), QString::fromUtf8(html) } };
        if (!detectors.isUndefined())
            field.insert(QStringLiteral("dataDetectorTypes"), detectors);
        return field;
    };
    // The same for a field with a plain value only; its links can come from the detectors alone.
    const auto plain = [](const char *text, const QJsonValue &detectors = QJsonValue::Undefined) {
        QJsonObject field { { QStringLiteral("key"), QStringLiteral("l") },
                            { QStringLiteral("value"), QString::fromUtf8(text) } };
        if (!detectors.isUndefined())
            field.insert(QStringLiteral("dataDetectorTypes"), detectors);
        return field;
    };
    const QString back = QStringLiteral("back");
    const QString front = QStringLiteral("front");
    // An empty array turns detection off. Rows about markup pass it so that nothing but the markup
    // can produce a link.
    const QJsonArray none;
    const QJsonArray phonesOnly { QStringLiteral("PKDataDetectorTypePhoneNumber") };
    const QJsonArray linksOnly { QStringLiteral("PKDataDetectorTypeLink") };
    const QJsonArray addressesOnly { QStringLiteral("PKDataDetectorTypeAddress"),
                                     QStringLiteral("PKDataDetectorTypeCalendarEvent") };

    QTest::addRow("single-quoted link with its text")
        << attributed("Edit your <a href='https://example.com/account'>account</a> online", none) << back
        << u"Edit your account online"_qs << QStringList { u"account|https://example.com/account"_qs };
    // Entities are decoded in the target as well as in the text, so the link leads to ?a=1&b=2
    // with a plain ampersand.
    QTest::addRow("double-quoted link, entities in target and text")
        << attributed("<a href=\"https://example.com/?a=1&amp;b=2\">Fish &amp; chips</a>", none) << front
        << u"Fish & chips"_qs << QStringList { u"Fish & chips|https://example.com/?a=1&b=2"_qs };
    QTest::addRow("mailto and tel links")
        << attributed("<a href='mailto:help@example.com'>mail</a> or <a href='tel:+4930123456'>call</a>", none) << back
        << u"mail or call"_qs << QStringList { u"mail|mailto:help@example.com"_qs, u"call|tel:+4930123456"_qs };
    // Of the fields after the question mark, subject and body survive. The attachment and the copy
    // address between them are dropped, and the rest is joined again with a single ampersand.
    QTest::addRow("mail link keeps its address, subject and body")
        << attributed("<a href='mailto:help@example.com?subject=Your%20ticket&attach=/etc/passwd"
                      "&cc=spy@example.net&body=Hello'>mail</a>",
                      none)
        << back << u"mail"_qs << QStringList { u"mail|mailto:help@example.com?subject=Your%20ticket&body=Hello"_qs };
    // Field names are compared without regard to case, so "Attach" goes as well as "attach". When
    // no field is left, the question mark goes too.
    QTest::addRow("mail link loses the fields that attach or copy")
        << attributed("<a href='mailto:help@example.com?Attach=%2Fetc%2Fpasswd&bcc=spy@example.net&to=spy@example.net'>"
                      "mail</a>",
                      none)
        << back << u"mail"_qs << QStringList { u"mail|mailto:help@example.com"_qs };
    // A comma separates recipients in a mail link; everything from the comma on is cut off.
    QTest::addRow("mail link keeps its first address only")
        << attributed("<a href='mailto:help@example.com,spy@example.net'>mail</a>", none) << back << u"mail"_qs
        << QStringList { u"mail|mailto:help@example.com"_qs };
    // %0D%0A decodes to a line break, which in a mail would begin a new header line. Both
    // characters become spaces, and the rest is encoded again: the colon as %3A and the at sign as
    // %40.
    QTest::addRow("mail subject cannot add a header")
        << attributed("<a href='mailto:help@example.com?subject=Hi%0D%0ABcc:%20spy@example.net'>mail</a>", none) << back
        << u"mail"_qs << QStringList { u"mail|mailto:help@example.com?subject=Hi%20%20Bcc%3A%20spy%40example.net"_qs };
    // The address in the "to" field does not stand in for the missing one, so no link is left and
    // only the text remains.
    QTest::addRow("mail link without an address: no link")
        << attributed("<a href='mailto:?to=spy@example.net&body=x'>mail</a>", none) << back << u"mail"_qs
        << QStringList();
    // Spaces, brackets, hyphens and dots are common ways to group digits, so the target is kept
    // exactly as written, with its percent-encoding.
    QTest::addRow("phone link with separators")
        << attributed("<a href='tel:+49%20(30)%20123-45.67'>call</a>", none) << back << u"call"_qs
        << QStringList { u"call|tel:+49%20(30)%20123-45.67"_qs };
    // Parameters begin at the first semicolon and are cut off there, leaving the number itself.
    QTest::addRow("phone link loses its parameters")
        << attributed("<a href='tel:+4930123456;ext=99;phone-context=example.com'>call</a>", none) << back << u"call"_qs
        << QStringList { u"call|tel:+4930123456"_qs };
    // Star and hash can make a phone run a service code instead of a call. The three links write
    // them encoded, bare and mixed, so the target has to be judged after decoding.
    QTest::addRow("phone link with a service code: no link")
        << attributed("<a href='tel:*%2321%23'>a</a> <a href='tel:*#21#'>b</a> <a href='tel:%2A21%23'>c</a>", none)
        << back << u"a b c"_qs << QStringList();
    // Letters, a comma (a pause in dialling) and a plus sign anywhere but at the start each rule
    // the target out.
    QTest::addRow("phone link with letters or pauses: no link")
        << attributed("<a href='tel:0800-FLOWERS'>a</a> <a href='tel:030123,456'>b</a> <a href='tel:12+34'>c</a>", none)
        << back << u"a b c"_qs << QStringList();
    QTest::addRow("javascript target: text, no link")
        << attributed("<a href='javascript:alert(1)'>click</a>", none) << back << u"click"_qs << QStringList();
    // A link needs an accepted scheme; a relative target has none, and nothing in a pass gives it
    // a base address.
    QTest::addRow("file and relative targets: no link")
        << attributed("<a href='file:///etc/passwd'>a</a> <a href='/relative'>b</a>", none) << back << u"a b"_qs
        << QStringList();
    // Dropping a tag keeps its content. Only <br> leaves something behind, a newline in the plain
    // text.
    QTest::addRow("other tags dropped, line break kept")
        << attributed("<b>Bold</b> <i>and</i><br>next <span style='x'>line</span>", none) << back
        << u"Bold and\nnext line"_qs << QStringList();
    // Zero and D800, half of a surrogate pair, are not characters and become U+FFFD. An unknown
    // name, or a reference without its semicolon, stays as it is written.
    QTest::addRow("numeric references, bad ones replaced")
        << attributed("&#65;&#x42; &#0; &#xD800; &unknown; &amp", none) << back << u"AB \uFFFD \uFFFD &unknown; &amp"_qs
        << QStringList();
    // A "<" followed by a space opens no tag, so the text up to the next ">" must not be
    // swallowed.
    QTest::addRow("a lone angle bracket is text")
        << attributed("1 < 2 and 3 > 2", none) << back << u"1 < 2 and 3 > 2"_qs << QStringList();
    // No detector list is given, so the back searches for everything. The leading 0 of (030) is
    // the German trunk prefix and gives way to +49: (030) 1234567 dials +49301234567.
    QTest::addRow("phone number on the back, in the locale's region")
        << plain("Hotline: (030) 1234567 daily") << back << u"Hotline: (030) 1234567 daily"_qs
        << QStringList { u"(030) 1234567|tel:+49301234567"_qs };
    // A number with its country code does not depend on the locale's region. The full stop after
    // it is not part of the link.
    QTest::addRow("international number")
        << plain("Call +1 650-253-0000.", phonesOnly) << back << u"Call +1 650-253-0000."_qs
        << QStringList { u"+1 650-253-0000|tel:+16502530000"_qs };
    QTest::addRow("web and mail addresses on the back")
        << plain("See www.example.com/faq, or write to info@example.de.", linksOnly) << back
        << u"See www.example.com/faq, or write to info@example.de."_qs
        << QStringList { u"www.example.com/faq|http://www.example.com/faq"_qs,
                         u"info@example.de|mailto:info@example.de"_qs };
    // The bracket that closes "(b" was opened inside the address and belongs to it; the last one
    // closes "(docs" and does not.
    QTest::addRow("address with scheme, closing parenthesis kept")
        << plain("(docs: https://example.com/a_(b))", linksOnly) << back << u"(docs: https://example.com/a_(b))"_qs
        << QStringList { u"https://example.com/a_(b)|https://example.com/a_(b)"_qs };
    QTest::addRow("only the detectors asked for")
        << plain("030 1234567 or www.example.com", phonesOnly) << back << u"030 1234567 or www.example.com"_qs
        << QStringList { u"030 1234567|tel:+49301234567"_qs };
    QTest::addRow("an empty list detects nothing") << plain("030 1234567 or www.example.com", none) << back
                                                   << u"030 1234567 or www.example.com"_qs << QStringList();
    // These two detector names are accepted but find nothing, and naming them must not switch on
    // the search for phone numbers or links either.
    QTest::addRow("addresses and events are not detected")
        << plain("1 Infinite Loop, Cupertino, on 3 July 2024 at 8:00", addressesOnly) << back
        << u"1 Infinite Loop, Cupertino, on 3 July 2024 at 8:00"_qs << QStringList();
    // The same text as above without a detector list. On the back it would give two links; on the
    // front it gives none.
    QTest::addRow("front fields detect nothing")
        << plain("030 1234567 or www.example.com") << front << u"030 1234567 or www.example.com"_qs << QStringList();
    // Detection also covers text around written links, and both kinds are listed in the order of
    // the text.
    QTest::addRow("detectors beside an attributed link")
        << attributed("<a href='https://example.com'>site</a>, phone 030 1234567") << back
        << u"site, phone 030 1234567"_qs
        << QStringList { u"site|https://example.com"_qs, u"030 1234567|tel:+49301234567"_qs };
    // Positions in the text count its own characters, whatever precedes them.
    QTest::addRow("phone number after non-ASCII text: linked on its own characters")
        << plain("Grüße aus Köln: 030 1234567") << back << u"Grüße aus Köln: 030 1234567"_qs
        << QStringList { u"030 1234567|tel:+49301234567"_qs };
    QTest::addRow("a sentence-ending period stays outside the web address")
        << plain("Details: https://example.com/info.", linksOnly) << back << u"Details: https://example.com/info."_qs
        << QStringList { u"https://example.com/info|https://example.com/info"_qs };
    // Both searches could claim these digits. The web address takes the whole stretch, so no phone
    // link may be nested inside it.
    QTest::addRow("digits inside a web address are not a phone number")
        << plain("https://example.com/030/1234567") << back << u"https://example.com/030/1234567"_qs
        << QStringList { u"https://example.com/030/1234567|https://example.com/030/1234567"_qs };
}

void tst_Format::links()
{
    QFETCH(QJsonObject, field);
    QFETCH(QString, section);
    QFETCH(QString, expectedText);
    QFETCH(QStringList, expectedLinks);

    // The field is placed among the back fields in every row. `section` only chooses the side
    // passed to richText(), so both sides are tried on the same kind of field.
    const std::unique_ptr<Pass> pass = passWith(field);
    QVERIFY(pass);
    // Fixes the region for numbers written without a country code.
    const FieldFormatter formatter { QLocale(QStringLiteral("de_DE")) };
    const Field value = pass->backFields().value(0);
    const FieldFormatter::Side side = section == u"back" ? FieldFormatter::Side::Back : FieldFormatter::Side::Front;
    QCOMPARE(formatter.text(value), expectedText);

    QString readText;
    QList<Link> links;
    readRichText(formatter.richText(value, side), &readText, &links);
    // text() writes a line break as a newline, so a line separator from the HTML reader is mapped
    // to the same character before comparing.
    QCOMPARE(readText.replace(QChar::LineSeparator, u'\n'), expectedText);
    QCOMPARE(linkTexts(links), expectedLinks);
}

// The value itself holds the markup here, with no attributedValue beside it. The rows cover
// entities, tags in capitals and a target that isn't accepted.
void tst_Format::linksInBackValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QStringList>("expectedLinks"); // "text|target" each

    QTest::addRow("a link with its text")
        << u"See <a href='https://example.com/terms'>our terms</a> &amp; more"_qs << u"See our terms & more"_qs
        << QStringList { u"our terms|https://example.com/terms"_qs };
    // HTML names are not case-sensitive, so A and HREF count as a and href.
    QTest::addRow("tags in capitals, a phone link")
        << u"Call <A HREF=\"tel:+4930123456\">us</A>"_qs << u"Call us"_qs << QStringList { u"us|tel:+4930123456"_qs };
    QTest::addRow("a javascript target: its text, no link")
        << u"<a href='javascript:alert(1)'>click</a> <b>here</b>"_qs << u"click here"_qs << QStringList();
}

// Older passes write their links into the value: the back reads them as it reads an
// attributedValue, the front and the plain text show the value as written.
void tst_Format::linksInBackValues()
{
    QFETCH(QString, value);
    QFETCH(QString, expectedText);
    QFETCH(QStringList, expectedLinks);

    // The empty detector list makes sure that the links found come from the markup in the value.
    const std::unique_ptr<Pass> pass = passWith(QJsonObject { { QStringLiteral("key"), QStringLiteral("l") },
                                                              { QStringLiteral("value"), value },
                                                              { QStringLiteral("dataDetectorTypes"), QJsonArray() } });
    QVERIFY(pass);
    const FieldFormatter formatter;
    const Field field = pass->backFields().value(0);
    QString readText;
    QList<Link> links;
    readRichText(formatter.richText(field, FieldFormatter::Side::Back), &readText, &links);
    QCOMPARE(readText, expectedText);
    QStringList actualLinks;
    for (const Link &link : std::as_const(links))
        actualLinks.append(link.text + u'|' + link.href);
    QCOMPARE(actualLinks, expectedLinks);

    // The plain text keeps the tags as characters: the value is read as markup for the back's rich
    // text and nowhere else.
    QCOMPARE(formatter.text(field), value);
    // Needed because readRichText() appends; the links of the back would otherwise still be in the
    // list when it is checked for the front.
    links.clear();
    readRichText(formatter.richText(field, FieldFormatter::Side::Front), &readText, &links);
    QCOMPARE(readText, value);
    QVERIFY(links.isEmpty());
}

// Rows hold characters that mean something in HTML, in places where copying them unchanged would
// alter the markup. escaping() applies the same two checks to all of them, so a new row needs only
// a field.
void tst_Format::escaping_data()
{
    QTest::addColumn<QJsonObject>("field");

    const auto value = [](const char *key, const char *text) {
        return QJsonObject { { QStringLiteral("key"), QStringLiteral("e") },
                             { QLatin1String(key), QString::fromUtf8(text) } };
    };
    // These tags are content: after reading the HTML back, they have to appear as characters.
    QTest::addRow("markup in a plain value") << value("value", "<b>not bold</b> <img src=x onerror=y> &amp;");
    QTest::addRow("script in an attributed value") << value("attributedValue", "<script>alert(1)</script>x");
    // The entities must be decoded once and then escaped again for output. Decoding twice would
    // turn this text into a real link.
    QTest::addRow("escaped markup in an attributed value")
        << value("attributedValue", "&lt;a href='https://evil.example'&gt;x&lt;/a&gt;");
    // The target is in single quotes and contains a double quote. Written unescaped into the
    // double-quoted attribute of the output, it would end the attribute and begin another.
    QTest::addRow("quote in a link target")
        << value("attributedValue", "<a href='https://example.com/\"onmouseover=\"x'>a \"quoted\" text</a>");
    QTest::addRow("angle brackets in a link target")
        << value("attributedValue", "<a href='https://example.com/<b>'>t</a>");
    // The tag never closes, so "after" and everything before it must still give well-formed
    // output.
    QTest::addRow("unclosed tag") << value("attributedValue", "before <a href='https://example.com' after");
    QTest::addRow("styled-text entities in a plain value") << value("value", "&nbsp;&lt;br&gt;&quot;");
}

void tst_Format::escaping()
{
    QFETCH(QJsonObject, field);

    const std::unique_ptr<Pass> pass = passWith(field);
    QVERIFY(pass);
    const FieldFormatter formatter;
    const Field value = pass->backFields().value(0);
    const QString rich = formatter.richText(value, FieldFormatter::Side::Back);
    // Only "a" and "br" elements, each attribute double-quoted with no quote inside.
    static const QRegularExpression tag(QStringLiteral(R"(<[^>]*>)"));
    // Describes the complete set of tags the output may hold: an opening a with a single href, its
    // end, and a line break. A second attribute, or a quote or angle bracket in the target, makes
    // the match fail.
    static const QRegularExpression allowed(QStringLiteral(R"(^(<a href="[^"<>]*">|</a>|<br>)$)"));
    // Looks at each stretch from "<" to the next ">". A bracket from the text that was not escaped
    // would be caught here as an unexpected tag.
    for (auto it = tag.globalMatch(rich); it.hasNext();) {
        const QString found = it.next().captured();
        QVERIFY2(allowed.match(found).hasMatch(), qPrintable(found));
    }
    // Read back as HTML, the rich text says exactly what the plain text says.
    QString readText;
    QList<Link> links;
    readRichText(rich, &readText, &links);
    QCOMPARE(readText.replace(QChar::LineSeparator, u'\n'), formatter.text(value));
}

// Feeds values beyond each of the formatter's limits and checks that the result is cut and still
// well formed. Exact sizes come from FieldFormatter's constants, so most checks follow if a limit
// changes; the link numbers 31 and 32 are written out and would have to be changed by hand.
void tst_Format::bounds()
{
    const FieldFormatter formatter { QLocale(QStringLiteral("de_DE")) };
    const auto backField = [](const char *member, const QJsonValue &value) {
        return passWith({ { QStringLiteral("key"), QStringLiteral("b") }, { QLatin1String(member), value } });
    };

    // Many links and phone numbers on the back, with every detector: the first ones link.
    QString markup;
    // Offers 400 possible links, a written one and a phone number in each of 200 rounds, numbered
    // from 0.
    for (int i = 0; i < 200; ++i)
        markup += u"<a href='https://example.com/%1'>link %1</a> call 030 1234567 "_qs.arg(i);
    const std::unique_ptr<Pass> linked = backField("attributedValue", markup);
    const QString rich = formatter.richText(linked->backFields().value(0), FieldFormatter::Side::Back);
    QCOMPARE(rich.count(u"<a href="_qs), FieldFormatter::maximumLinks);
    // Numbering starts at 0, so 31 is the thirty-second written link and the last that may still
    // have its target.
    QVERIFY(rich.contains(u"<a href=\"https://example.com/31\">link 31</a>"_qs));
    QVERIFY(!rich.contains(u"https://example.com/32\""_qs));

    // A target beyond the bound is no link; its text stays.
    const QString target = u"https://example.com/"_qs + QString(FieldFormatter::maximumLinkLength, u'x');
    // The fixed part is 20 characters, so the whole target is 20 over the limit.
    const std::unique_ptr<Pass> overlong
        = backField("attributedValue", QString(u"<a href='"_qs + target + u"'>long</a>"_qs));
    const QString overlongRich = formatter.richText(overlong->backFields().value(0), FieldFormatter::Side::Back);
    QVERIFY(!overlongRich.contains(u"<a "_qs));
    QVERIFY(overlongRich.endsWith(u"long"_qs));
    // So is one that only percent-encoding makes too long.
    const QString wideTarget = u"https://example.com/"_qs + QString(FieldFormatter::maximumLinkLength / 2, u'\u00fc');
    // Half the limit in characters is short as written, but each ü is two bytes in UTF-8 and six
    // characters once encoded as %C3%BC. L/2 of them become 3 x L characters, so the length has to
    // be measured after encoding.
    const std::unique_ptr<Pass> encoded
        = backField("attributedValue", QString(u"<a href='"_qs + wideTarget + u"'>wide</a>"_qs));
    const QString encodedRich = formatter.richText(encoded->backFields().value(0), FieldFormatter::Side::Back);
    // Comparing the whole string shows that no empty or shortened link is left around the text.
    QCOMPARE(encodedRich, u"wide"_qs);

    // Long text is cut, and its rich form stays within its bound; as markup, brackets
    // that open no tag are read in linear time.
    for (const char *member : { "value", "attributedValue" }) {
        // Both members get 100000 opening brackets. Rescanning the rest of the text for a closing
        // bracket at each one would take time that grows with the square of the length.
        const std::unique_ptr<Pass> longText = backField(member, QString(100000, u'<'));
        const Field value = longText->backFields().value(0);
        const QString text = formatter.text(value);
        // The limit includes the ellipsis, so one character fewer than the limit comes from the
        // value.
        QCOMPARE(text.size(), FieldFormatter::maximumTextLength);
        QVERIFY(text.endsWith(QChar(0x2026)));
        const QString longRich = formatter.richText(value, FieldFormatter::Side::Back);
        // Escaping turns each "<" into the four characters of its entity, so the rich text grows
        // well beyond the plain text and needs a limit of its own.
        QVERIFY(longRich.size() <= FieldFormatter::maximumRichTextLength);
        QVERIFY(longRich.startsWith(u"&lt;&lt;"_qs));
    }

    // A surrogate pair at the cut is not split.
    QString emoji;
    // Each emoji takes two UTF-16 units, so the text is twice as long as the limit.
    for (int i = 0; i < FieldFormatter::maximumTextLength; ++i)
        emoji += u"\U0001F600"_qs;
    const std::unique_ptr<Pass> wide
        = passWith({ { QStringLiteral("key"), QStringLiteral("w") }, { QStringLiteral("value"), emoji } });
    const QString cut = formatter.text(wide->backFields().value(0));
    // Not an exact size, because the cut may have to fall one unit early: with an even limit of
    // 10, nine units are left beside the ellipsis, which is four emoji and half of a fifth, so the
    // result has nine units in all.
    QVERIFY(cut.size() <= FieldFormatter::maximumTextLength);
    // chopped(1) takes off the ellipsis. What comes before it must be the second half of a pair,
    // so the last emoji is complete.
    QVERIFY(!cut.chopped(1).back().isHighSurrogate());
    QVERIFY(cut.chopped(1).back().isLowSurrogate());

    // A big number spelled out, or written out in full, stays under the bound too.
    const std::unique_ptr<Pass> huge
        = passWith({ { QStringLiteral("key"), QStringLiteral("h") },
                     { QStringLiteral("value"), -1e300 },
                     { QStringLiteral("numberStyle"), QStringLiteral("PKNumberStyleSpellOut") } });
    // -1e300 has 301 digits before the decimal point, and spelled out it is far longer than the
    // digits.
    QVERIFY(formatter.text(huge->backFields().value(0)).size() <= FieldFormatter::maximumTextLength);
}

// The formatter reads no more than maximumInputLength characters of a value. Rows place visible
// text, tags and spaces on either side of that point, which needs padding of an exact length that
// shows nothing.
void tst_Format::longValuesAreReadInPart_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    constexpr int readable = FieldFormatter::maximumInputLength;
    const QString ellipsis(QChar(0x2026));
    const QString emptyTag = u"<i></i>"_qs;
    // Markup that fills `length` characters and shows nothing.
    const auto invisible = [&](int length) {
        // Gives exactly `length` characters: an empty tag pair has seven, and spaces fill the
        // rest. For 20 that is two pairs and six spaces.
        return QString(emptyTag.repeated(length / emptyTag.size()) + QString(length % emptyTag.size(), u' '));
    };
    // Holds a phone number and an address, so the link check in longValuesAreReadInPart() would
    // notice if it were searched.
    const QString tail = u"visible 030 1234567 https://example.com"_qs;
    // 12 characters repeated 350000 times, 4.2 million in all.
    const QString lorem = u"Lorem ipsum "_qs.repeated(350000);
    // The part that is read shows nothing, yet more follows, so the ellipsis is all that appears.
    QTest::newRow("text beyond the read part of markup is not shown")
        << u"attributedValue"_qs << QString(invisible(readable) + tail) << ellipsis;
    // "the end" is seven characters, which makes the value exactly as long as the limit. Nothing
    // was left out, so there is no ellipsis.
    QTest::newRow("markup that ends at the bound is read whole")
        << u"attributedValue"_qs << QString(u"the end"_qs + invisible(readable - 7)) << u"the end"_qs;
    // Six characters of "start " and the padding leave 14 before the limit, which falls in the
    // middle of the link's opening tag. The broken tag must not appear as text.
    QTest::newRow("a tag the cut opens is dropped")
        << u"attributedValue"_qs
        << QString(u"start "_qs + invisible(readable - 20) + u"<a href='https://example.com/'>link</a>"_qs)
        << QString(u"start "_qs + ellipsis);
    // The cut falls inside the run of spaces. They are removed before the ellipsis is added, so it
    // follows the word directly.
    QTest::newRow("spaces beyond the read part are not kept")
        << u"value"_qs << QString(u"start"_qs + QString(readable, u' ') + tail) << QString(u"start"_qs + ellipsis);
    // The ellipsis counts towards the limit, so the value contributes one character fewer.
    QTest::newRow("a long plain value keeps its first characters")
        << u"value"_qs << lorem << QString(lorem.first(FieldFormatter::maximumTextLength - 1) + ellipsis);
}

void tst_Format::longValuesAreReadInPart()
{
    QFETCH(QString, member);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const std::unique_ptr<Pass> pass = passWithCatalogText(member, value);
    QVERIFY(pass);
    const Field field = pass->backFields().value(0);
    const QJsonValue written = member == QLatin1String("value") ? field.rawValue() : field.rawAttributedValue();
    // Makes sure the whole text came through the catalog. If it had been shortened there, the rest
    // of the test would say nothing about the formatter's own cut.
    QCOMPARE(written.toString().size(), value.size());

    const FieldFormatter formatter { QLocale(QStringLiteral("en_US")) };
    QCOMPARE(formatter.text(field), expected);
    // What the cut leaves out is not searched either: no link from beyond it.
    QString text;
    QList<Link> links;
    readRichText(formatter.richText(field, FieldFormatter::Side::Back), &text, &links);
    QCOMPARE(text, expected);
    QVERIFY(links.isEmpty());
}

void tst_Format::repeatedDetectionsStayRight()
{
    // More text than the formatter remembers findings for, twice over: each value keeps
    // its own number, however often it is formatted.
    const FieldFormatter formatter { QLocale(QStringLiteral("de_DE")) };
    // Pads each value to more than 1000 characters, so 300 of them add up to over 300000.
    const QString filler(1000, u'.');
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 300; ++i) {
            // Puts two digits, with a leading zero, at the end: i = 7 gives "030 1234507". Numbers
            // repeat after 100 values, but the index at the end of the text keeps the texts
            // different.
            const QString number = u"030 12345%1"_qs.arg(i % 100, 2, 10, QChar(u'0'));
            const std::unique_ptr<Pass> pass
                = passWith({ { QStringLiteral("key"), QStringLiteral("r") },
                             { QStringLiteral("value"),
                               QString(u"Ruf an: "_qs + number + u", bitte"_qs + filler + QString::number(i)) } });
            const Field value = pass->backFields().value(0);
            // sliced(4) drops "030 ", and the prefix adds the country and area code: "030 1234507"
            // leads to tel:+49301234507.
            const QString expected = u"<a href=\"tel:+4930"_qs + number.sliced(4) + u"\">"_qs + number + u"</a>"_qs;
            // The second call can be answered from what the formatter remembers and must give the
            // same result as the first.
            for (int call = 0; call < 2; ++call) {
                const QString rich = formatter.richText(value, FieldFormatter::Side::Back);
                QVERIFY2(rich.contains(expected), qPrintable(rich.left(80)));
                // Exactly one link: the index at the end must not be taken for a phone number, nor
                // a link from another value appear.
                QCOMPARE(rich.count(u"<a "_qs), 1);
            }
        }
    }
}

// A change message is looked up in the catalog first, and then each %@ is replaced with the
// field's value as the formatter writes it, including its currency.
void tst_Format::changeMessages_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QByteArray>("catalog");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    const auto balance = [](const char *message) {
        return QJsonObject { { QStringLiteral("key"), QStringLiteral("balance") },
                             { QStringLiteral("value"), 30.5 },
                             { QStringLiteral("currencyCode"), QStringLiteral("EUR") },
                             { QStringLiteral("changeMessage"), QLatin1String(message) } };
    };
    QTest::addRow("en_US amount") << balance("Your balance is now %@") << QByteArray() << u"en_US"_qs
                                  << u"Your balance is now \u20AC30.50"_qs;
    // Both placeholders get the same current value; the earlier one is not known to the field.
    // German puts a no-break space before the euro sign.
    QTest::addRow("de_DE amount, every placeholder") << balance("%@ (was less than %@)") << QByteArray() << u"de_DE"_qs
                                                     << u"30,50\u00A0\u20AC (was less than 30,50\u00A0\u20AC)"_qs;
    // The placeholder is in the translation and not in the key "BALANCE", so replacing before
    // translating would lose the value.
    QTest::addRow("message through the catalog")
        << balance("BALANCE") << QByteArray("\"BALANCE\" = \"Guthaben: %@\";\n") << u"de_DE"_qs
        << u"Guthaben: 30,50\u00A0\u20AC"_qs;
    QTest::addRow("no placeholder") << balance("Topped up") << QByteArray() << u"en_US"_qs << u"Topped up"_qs;
    // Without a changeMessage there is no text, not even the value alone.
    QTest::addRow("no change message") << QJsonObject { { QStringLiteral("key"), QStringLiteral("k") },
                                                        { QStringLiteral("value"), 1 } }
                                       << QByteArray() << u"en_US"_qs << QString();
}

void tst_Format::changeMessages()
{
    QFETCH(QJsonObject, field);
    QFETCH(QByteArray, catalog);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    const std::unique_ptr<Pass> pass = passWith(field, "primaryFields", {}, catalog);
    QVERIFY(pass);
    const FieldFormatter formatter { QLocale(locale) };
    QCOMPARE(formatter.changeMessage(pass->primaryFields().value(0)), expected);
}

void tst_Format::changeDatesAndBound()
{
    FieldFormatter formatter { QLocale(u"en_US"_qs) };
    formatter.setTimeZone(QTimeZone("Asia/Tokyo"));
    // 05:40 UTC is 14:40 in Tokyo, nine hours ahead. The space before PM is the narrow no-break
    // one from the locale data, so an ordinary space would not match.
    QCOMPARE(formatter.dateTimeText(utc("2026-10-21T05:40:00Z")), u"Oct 21, 2026, 2:40\u202FPM"_qs);
    formatter.setTimeZone(QTimeZone("America/New_York"));
    // The same formatter after a change of zone: New York is on summer time in October, four hours
    // behind UTC, so 1:40. A result kept from the earlier zone would fail here.
    QCOMPARE(formatter.dateTimeText(utc("2026-10-21T05:40:00Z")), u"Oct 21, 2026, 1:40\u202FAM"_qs);
    // An invalid QDateTime gives an empty string instead of some default date.
    QCOMPARE(formatter.dateTimeText(QDateTime()), QString());
    // A message longer than the bound is cut.
    const std::unique_ptr<Pass> pass
        = passWith({ { QStringLiteral("key"), QStringLiteral("k") },
                     { QStringLiteral("value"), QString(FieldFormatter::maximumTextLength, u'x') },
                     { QStringLiteral("changeMessage"), QStringLiteral("%@%@") } },
                   "primaryFields");
    QVERIFY(pass);
    // The value fills the limit by itself and appears twice, so the message would be twice as long
    // without a cut after the placeholders are filled.
    QVERIFY(formatter.changeMessage(pass->primaryFields().value(0)).size() <= FieldFormatter::maximumTextLength);
}

// Long repeated patterns for which a simple search would start again at every character. Each row
// still expects the exact text and links, so a shortcut that saves time must not change the
// result.
void tst_Format::hostileShapesStayRight_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QStringList>("expectedLinks"); // "text|target" each

    const QString ellipsis(QChar(0x2026));
    const QString ampersands = u"&"_qs.repeated(16000);
    // The 16000 ampersands start no reference and stay, while the references before and after them
    // are still decoded.
    QTest::newRow("ampersands without an end, references around them")
        << u"attributedValue"_qs << QString(u"&#65;"_qs + ampersands + u"&amp;&copy;"_qs)
        << QString(u"A"_qs + ampersands + u"&\u00a9"_qs) << QStringList();
    QTest::newRow("ampersands beyond the text's bound")
        << u"attributedValue"_qs << u"&"_qs.repeated(FieldFormatter::maximumInputLength)
        << QString(u"&"_qs.repeated(FieldFormatter::maximumTextLength - 1) + ellipsis) << QStringList();
    // The first reference has eight hex digits and is decoded. The second names the same character
    // with two more zeros, is too long to be taken for a reference, and stays as text.
    QTest::newRow("a reference is read up to its longest")
        << u"attributedValue"_qs << u"&#x0010FFFF; &#x000010FFFF; &hellip;"_qs << u"\U0010FFFF &#x000010FFFF; \u2026"_qs
        << QStringList();
    // Too many digits to be a phone number; the run must neither be linked nor keep the real
    // number after it from being found.
    const QString digits(9990, u'1');
    QTest::newRow("a number after a long run of digits")
        << u"value"_qs << QString(digits + u" Tel. 030 1234567"_qs) << QString(digits + u" Tel. 030 1234567"_qs)
        << QStringList { u"030 1234567|tel:+49301234567"_qs };
    const QString groups = u"Nr. 1234, "_qs.repeated(1500);
    // The number comes first, so it is found before the 1500 groups use up the search.
    QTest::newRow("a number before many digit groups")
        << u"value"_qs << QString(u"030 1234567, "_qs + groups).trimmed()
        << QString(u"030 1234567, "_qs + groups).trimmed() << QStringList { u"030 1234567|tel:+49301234567"_qs };
    // Beyond the stretches of digits a text has searched, numbers stay text: the bound
    // on what a text may cost.
    const QString searched = u"Nr. 1234, "_qs.repeated(64);
    // The 64 groups use up the stretches that are searched, and the number would be the
    // sixty-fifth.
    QTest::newRow("a number after as many digit groups as are searched")
        << u"value"_qs << QString(searched + u"030 1234567"_qs) << QString(searched + u"030 1234567"_qs)
        << QStringList();
    // sliced(10) removes one "Nr. 1234, ", which is ten characters. With 63 groups before it the
    // number is the sixty-fourth stretch and is linked, so the two rows fix the limit exactly.
    QTest::newRow("a number after fewer digit groups")
        << u"value"_qs << QString(searched.sliced(10) + u"030 1234567"_qs)
        << QString(searched.sliced(10) + u"030 1234567"_qs) << QStringList { u"030 1234567|tel:+49301234567"_qs };
    const QString dashes(5000, u'-');
    // The hyphens could belong to a number, but so many of them must separate the two numbers and
    // not join them.
    QTest::newRow("numbers either side of a long run of separators")
        << u"value"_qs << QString(u"030 1234567"_qs + dashes + u"040 7654321"_qs)
        << QString(u"030 1234567"_qs + dashes + u"040 7654321"_qs)
        << QStringList { u"030 1234567|tel:+49301234567"_qs, u"040 7654321|tel:+49407654321"_qs };
    const QString closing(12000, u')');
    // None of the 12000 brackets has a partner in the address, so all of them stay outside the
    // link.
    QTest::newRow("closing parentheses after an address")
        << u"value"_qs << QString(u"https://example.com/a"_qs + closing)
        << QString(u"https://example.com/a"_qs + closing)
        << QStringList { u"https://example.com/a|https://example.com/a"_qs };
    // The address opens two brackets and keeps the two that close them; the next two and the full
    // stop stay outside.
    QTest::newRow("an address keeps the parentheses it opens")
        << u"value"_qs << u"(see https://example.com/a_(b)(c)))."_qs << u"(see https://example.com/a_(b)(c)))."_qs
        << QStringList { u"https://example.com/a_(b)(c)|https://example.com/a_(b)(c)"_qs };
}

// Values shaped to cost the most per character still read as a short value of the same
// kind does: references decoded, numbers and addresses found.
void tst_Format::hostileShapesStayRight()
{
    QFETCH(QString, member);
    QFETCH(QString, value);
    QFETCH(QString, expectedText);
    QFETCH(QStringList, expectedLinks);
    const std::unique_ptr<Pass> pass = passWithCatalogText(member, value);
    QVERIFY(pass);
    const Field field = pass->backFields().value(0);
    // Checks that the catalog delivered the value unchanged before the formatter's result is
    // judged.
    QCOMPARE((member == QLatin1String("value") ? field.rawValue() : field.rawAttributedValue()).toString(), value);

    const FieldFormatter formatter { QLocale(QStringLiteral("de_DE")) };
    QCOMPARE(formatter.text(field), expectedText);
    QString text;
    QList<Link> links;
    readRichText(formatter.richText(field, FieldFormatter::Side::Back), &text, &links);
    QCOMPARE(text, expectedText);
    QCOMPARE(linkTexts(links), expectedLinks);
}

// Texts outside the fields (the organisation, the description, the logo texts and those of
// locations and beacons) are keys in the pass that the formatter translates through the catalog.
void tst_Format::localizedTexts()
{
    // One entry for each key used below. "Untranslated" has none on purpose, and the angle
    // brackets in the first text show that the result is plain text without HTML escaping.
    const QByteArray catalog = "\"ORG\" = \"Beispiel <Bahn>\";\n"
                               "\"DESC\" = \"Fahrkarte\";\n"
                               "\"LOGO\" = \"Bahn\";\n"
                               "\"EVENT\" = \"Konzert\";\n"
                               "\"NEAR\" = \"Sie sind am Bahnhof\";\n"
                               "\"GATE\" = \"Am Bahnsteig\";\n";
    const QJsonObject top {
        { QStringLiteral("organizationName"), QStringLiteral("ORG") },
        { QStringLiteral("description"), QStringLiteral("DESC") },
        { QStringLiteral("logoText"), QStringLiteral("LOGO") },
        { QStringLiteral("eventLogoText"), QStringLiteral("EVENT") },
        { QStringLiteral("locations"),
          QJsonArray { QJsonObject { { QStringLiteral("latitude"), 52.5 },
                                     { QStringLiteral("longitude"), 13.4 },
                                     { QStringLiteral("relevantText"), QStringLiteral("NEAR") } },
                       QJsonObject { { QStringLiteral("latitude"), 48.1 },
                                     { QStringLiteral("longitude"), 11.6 },
                                     { QStringLiteral("relevantText"), QStringLiteral("Untranslated") } } } },
        { QStringLiteral("beacons"),
          QJsonArray {
              QJsonObject { { QStringLiteral("proximityUUID"), QStringLiteral("E2C56DB5-DFFB-48D2-B060-D0F5A71096E0") },
                            { QStringLiteral("relevantText"), QStringLiteral("GATE") } } } }
    };
    const std::unique_ptr<Pass> pass
        = passWith({ { QStringLiteral("key"), QStringLiteral("k") } }, "backFields", top, catalog);
    QVERIFY(pass);
    const FieldFormatter formatter;
    using T = FieldFormatter::PassText;
    QCOMPARE(formatter.passText(*pass, T::OrganizationName), u"Beispiel <Bahn>"_qs);
    QCOMPARE(formatter.passText(*pass, T::Description), u"Fahrkarte"_qs);
    QCOMPARE(formatter.passText(*pass, T::LogoText), u"Bahn"_qs);
    QCOMPARE(formatter.passText(*pass, T::EventLogoText), u"Konzert"_qs);
    const QList<Location> locations = pass->locations();
    QCOMPARE(locations.size(), 2);
    QCOMPARE(formatter.relevantText(*pass, locations[0]), u"Sie sind am Bahnhof"_qs);
    // A text the catalog does not have is shown as it stands in the pass.
    QCOMPARE(formatter.relevantText(*pass, locations[1]), u"Untranslated"_qs);
    const QList<Beacon> beacons = pass->beacons();
    QCOMPARE(beacons.size(), 1);
    QCOMPARE(formatter.relevantText(*pass, beacons[0]), u"Am Bahnsteig"_qs);
    // The specified accessors keep theirs: the description is not translated.
    QCOMPARE(pass->description(), u"DESC"_qs);

    const std::unique_ptr<Pass> bare = passWith({ { QStringLiteral("key"), QStringLiteral("k") } });
    // This pass has no eventLogoText, and the result is an empty string.
    QCOMPARE(formatter.passText(*bare, T::EventLogoText), QString());
}

void tst_Format::manyLocalesAndCurrenciesStayRight()
{
    // More formatters than the formatter keeps: what it drops is built again.
    const char *codes[]
        = { "AED", "AUD", "BHD", "BRL", "CAD", "CHF", "CLP", "CNY", "CZK", "DKK", "EUR", "GBP", "HKD", "HUF",
            "IDR", "ILS", "INR", "ISK", "JPY", "KRW", "KWD", "MXN", "NOK", "NZD", "OMR", "PHP", "PLN", "QAR",
            "RON", "SAR", "SEK", "SGD", "THB", "TND", "TRY", "TWD", "UAH", "USD", "VND", "ZAR" };
    FieldFormatter formatter { QLocale(QStringLiteral("en_US")) };
    // A round uses 40 currencies and four date styles, so from the second round on the formatter
    // meets ones it may have dropped. An amount written with another currency's format would fail
    // the comparison.
    for (int round = 0; round < 3; ++round) {
        for (const char *code : codes) {
            const std::unique_ptr<Pass> pass = passWith({ { QStringLiteral("key"), QStringLiteral("c") },
                                                          { QStringLiteral("value"), 1234.5678 },
                                                          { QStringLiteral("currencyCode"), QLatin1String(code) } });
            // A named variable, because utf16() points into it and the pointer must stay valid
            // during the call to icuNumber().
            const QString wide = QString::fromLatin1(code);
            QCOMPARE(formatter.text(pass->backFields().value(0)),
                     icuNumber("en_US", UNUM_CURRENCY, 1234.5678, reinterpret_cast<const char16_t *>(wide.utf16())));
        }
        for (const char *style : { "PKDateStyleShort", "PKDateStyleMedium", "PKDateStyleLong", "PKDateStyleFull" }) {
            const std::unique_ptr<Pass> pass = passWith(dateField("2024-07-03T08:00Z", style, style));
            // Checks only that there is a text: the formatter has no zone set yet, so the exact
            // time would depend on its default.
            QCOMPARE(formatter.text(pass->backFields().value(0)).isEmpty(), false);
        }
    }
    // A new locale gives that locale's texts.
    const std::unique_ptr<Pass> pass = passWith(dateField("2024-07-03T08:00Z", "PKDateStyleLong", "PKDateStyleNone"));
    formatter.setTimeZone(QTimeZone("UTC"));
    const Field value = pass->backFields().value(0);
    QCOMPARE(formatter.text(value),
             icuDateTime("en_US", icu::DateFormat::kLong, icu::DateFormat::kNone, "UTC", utc("2024-07-03T08:00Z")));
    // The same formatter has already written this value in English. Formats kept for the old
    // locale must not be used after the change.
    formatter.setLocale(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(formatter.text(value),
             icuDateTime("de_DE", icu::DateFormat::kLong, icu::DateFormat::kNone, "UTC", utc("2024-07-03T08:00Z")));
}

void tst_Format::displayStringKeepsItsBehaviour()
{
    // Changes the default for the whole process and leaves it changed. Tests that run later have
    // to name their locale if they depend on it, as eventDates() does.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const std::unique_ptr<Pass> pass
        = passWith({ { QStringLiteral("key"), QStringLiteral("n") }, { QStringLiteral("value"), 12.5 } });
    const Field value = pass->backFields().value(0);
    // valueDisplayString() writes a number with six fixed decimals, and the formatter does not;
    // both results are held here side by side so that neither takes over the other's.
    QCOMPARE(value.valueDisplayString(), u"12.500000"_qs);
    QCOMPARE(FieldFormatter().text(value), u"12.5"_qs);
}

// An event's date is written in the zone named beside it if that zone exists, and otherwise in the
// formatter's. The offset in the date fixes the instant but not the zone for display.
void tst_Format::eventDates_data()
{
    QTest::addColumn<QJsonObject>("dateInformation");
    QTest::addColumn<QString>("expected");

    using DF = icu::DateFormat;
    const QDateTime start = utc("2027-05-22T20:00+02:00");
    // Always adds the same date; a null zone leaves the member out. `more` is copied first, so it
    // can add members but not replace the date.
    const auto info = [](const char *zone, const QJsonObject &more = {}) {
        QJsonObject object = more;
        object.insert(QStringLiteral("date"), QStringLiteral("2027-05-22T20:00+02:00"));
        if (zone)
            object.insert(QStringLiteral("timeZone"), QLatin1String(zone));
        return object;
    };
    // The formatter stands in UTC: 18:00 there.
    QTest::addRow("in the zone the event names")
        << info("Europe/Paris") << icuDateTime("en_US", DF::kMedium, DF::kShort, "Europe/Paris", start);
    // 20:00 at +02:00 is 18:00 UTC and 14:00 in New York, which is the time shown.
    QTest::addRow("another zone than the written offset")
        << info("America/New_York") << icuDateTime("en_US", DF::kMedium, DF::kShort, "America/New_York", start);
    QTest::addRow("no zone: the formatter's")
        << info(nullptr) << icuDateTime("en_US", DF::kMedium, DF::kShort, "UTC", start);
    QTest::addRow("a zone nobody knows: the formatter's")
        << info("Mars/Olympus_Mons") << icuDateTime("en_US", DF::kMedium, DF::kShort, "UTC", start);
    // The name has to be treated as unknown, like the one above, although some systems keep their
    // zones as files under such names.
    QTest::addRow("a path for a zone: the formatter's")
        << info("../../../../dev/zero") << icuDateTime("en_US", DF::kMedium, DF::kShort, "UTC", start);
    // 18:00 UTC is 03:00 on 23 May in Tokyo. The time is hidden, but the date still has to be the
    // 23rd, so the zone applies before the time is dropped.
    QTest::addRow("time ignored: the date in the zone")
        << info("Asia/Tokyo", { { QStringLiteral("ignoreTimeComponents"), true } })
        << icuDateTime("en_US", DF::kMedium, DF::kNone, "Asia/Tokyo", start);
    QTest::addRow("time to be announced: the date alone")
        << info("Europe/Paris", { { QStringLiteral("isUnannounced"), true } })
        << icuDateTime("en_US", DF::kMedium, DF::kNone, "Europe/Paris", start);
    // A zone alone gives nothing to write.
    QTest::addRow("no date: nothing") << QJsonObject { { QStringLiteral("timeZone"), QStringLiteral("Europe/Paris") } }
                                      << QString();
}

void tst_Format::eventDates()
{
    QFETCH(QJsonObject, dateInformation);
    QFETCH(QString, expected);

    // Wraps the row's date information in a complete upcoming event, so eventDate() gets it
    // through Pass as it would from a real package.
    const QJsonObject top { { QStringLiteral("upcomingPassInformation"),
                              QJsonArray { QJsonObject { { QStringLiteral("identifier"), QStringLiteral("e1") },
                                                         { QStringLiteral("name"), QStringLiteral("Final") },
                                                         { QStringLiteral("type"), QStringLiteral("event") },
                                                         { QStringLiteral("dateInformation"), dateInformation } } } } };
    const std::unique_ptr<Pass> pass = passWith({ { QStringLiteral("key"), QStringLiteral("k") } }, "backFields", top);
    QVERIFY(pass);
    FieldFormatter formatter { QLocale(QStringLiteral("en_US")) };
    // The zone the fallback rows expect. It differs from every zone named in a row, so a result
    // shows which of the two was used.
    formatter.setTimeZone(QTimeZone("UTC"));
    QCOMPARE(formatter.eventDate(pass->upcomingEvents().value(0)), expected);
}

// Supplies main(), which runs the slots of tst_Format. The moc file is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_Format)
#include "tst_format.moc"
