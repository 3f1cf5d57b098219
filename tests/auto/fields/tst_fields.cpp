/*
 * Checks how field data in a pass comes out of the Field and Pass accessors: values, display
 * strings, labels, change messages, alignment and lookup by key. A typical test builds a package
 * in memory from JSON, parses it with Pass::fromData and compares what the accessors return with
 * an expectation. The data-driven tests pair a _data slot, which fills a table, with a slot that
 * runs once per row. Two process-wide settings are shared between tests, the default locale and
 * the layout direction, so a test that changes one relies on it being put back before the next.
 */
#include <zentrin/pass.h>

#include "packagebuilder.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>

#include <memory>

using namespace Zentrin;
using namespace Qt::StringLiterals;

namespace {

// Marks a member that is to be left out of the JSON. It differs from QJsonValue::Null, which would
// be written as a present member; the code that builds objects tests isUndefined() and skips the
// insert.
const QJsonValue absent(QJsonValue::Undefined);

// Dates and amounts are shown in German, so a result in the process's own
// locale (English in the test environment) or in the C locale shows up.
QLocale german()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

// VALUE_KEY is padded with spaces so that trimming can be observed, and DATE_KEY translates to an
// ISO date so that the order of translation and date detection can be. A text with no entry here,
// such as "Seat", is expected to come back unchanged.
const QByteArray catalog = "\"LABEL_KEY\" = \"Abflug\";\n"
                           "\"VALUE_KEY\" = \"  Gate 7 \";\n"
                           "\"DATE_KEY\" = \"2019-05-07T10:00:00+02:00\";\n"
                           "\"CHANGE_KEY\" = \"Neues Gate: %@\";\n";

// A generic pass with the given pass-type object and the catalog above.
std::unique_ptr<Pass> passWithSections(const QJsonObject &typeObject)
{
    // The strings sit under en.lproj although the tests run with a German default locale; rows
    // using LABEL_KEY and the like depend on them being found all the same.
    const QByteArray package = PackageBuilder()
                                   .addPassJson(PackageBuilder::passObject("generic", typeObject))
                                   .addFile(QStringLiteral("en.lproj/pass.strings"), catalog)
                                   .build();
    // The caller owns the parsed pass. The tests check the pointer with QVERIFY before using it,
    // so a package that fails to parse ends the test instead of crashing it.
    return std::unique_ptr<Pass>(Pass::fromData(package));
}

// Puts the field alone into primaryFields, which is why callers read it back with value(0).
// QList::value() returns a default Field for an empty list, so a lost field shows up as a failed
// comparison and not as an out-of-range access.
std::unique_ptr<Pass> passWithField(const QJsonObject &field)
{
    return passWithSections({ { QStringLiteral("primaryFields"), QJsonArray { field } } });
}

// The label is inserted even when it is "", and there is no value member.
QJsonObject keyed(const char *key, const char *label)
{
    return { { QStringLiteral("key"), QLatin1String(key) }, { QStringLiteral("label"), QLatin1String(label) } };
}

// Keeps order and duplicates, so comparing the result checks the sequence of the fields as well as
// which ones are there.
QStringList keysOf(const QList<Field> &fields)
{
    QStringList keys;
    for (const Field &field : fields)
        keys.append(field.key());
    return keys;
}

// A style is inserted unless it is undefined. An empty QString therefore still produces a present,
// empty member, which is a different case from passing absent.
QJsonObject dateField(const char *value, const QJsonValue &dateStyle, const QJsonValue &timeStyle)
{
    QJsonObject field { { QStringLiteral("key"), QStringLiteral("date") },
                        { QStringLiteral("value"), QLatin1String(value) } };
    if (!dateStyle.isUndefined())
        field.insert(QStringLiteral("dateStyle"), dateStyle);
    if (!timeStyle.isUndefined())
        field.insert(QStringLiteral("timeStyle"), timeStyle);
    return field;
}

// The result keeps the offset written in the text: "+02:00" gives a date-time with that fixed
// offset and "Z" gives one in UTC. Expected dates and times are thus those of the text itself,
// whatever the time zone of the machine.
QDateTime isoDate(const char *text)
{
    return QDateTime::fromString(QLatin1String(text), Qt::ISODate);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in order of declaration.
// It treats initTestCase, cleanup and names ending in _data specially, so a new data-driven test
// needs both slots with matching names.
class tst_Fields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void values_data();
    void values();
    void amountDigits_data();
    void amountDigits();
    void dateDisplay_data();
    void dateDisplay();
    void label();
    void changeMessage_data();
    void changeMessage();
    void alignment_data();
    void alignment();
    void alignmentFollowsLayoutDirectionChanges();

    void sectionsAreReadSeparately();
    void sectionReading_data();
    void sectionReading();
    void firstMatchVersusLastInMap();
    void emptyKeyLookup();
    void defaultField();
    void fieldOutlivingItsPass();
};

// Runs once before the first test. The default set here applies to QLocale objects
// default-constructed afterwards; amountDigits() replaces it for a while and has to restore it.
void tst_Fields::initTestCase()
{
    QLocale::setDefault(german());
}

// Runs after each test function and each data row, also after a failure. The layout direction
// belongs to the application, and several tests leave it right-to-left; without this reset
// defaultField(), which expects left alignment before setting a direction, would depend on what
// ran earlier.
void tst_Fields::cleanup()
{
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Each row gives the raw field object, the expected value including its variant type, and the
// expected display text. QVariant() stands for an invalid value.
void tst_Fields::values_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QVariant>("expectedValue");
    QTest::addColumn<QString>("expectedDisplay");

    const auto number = [](double value) { return QJsonObject { { QStringLiteral("value"), value } }; };
    const auto amount = [](double value, const char *currency) {
        return QJsonObject { { QStringLiteral("value"), value },
                             { QStringLiteral("currencyCode"), QLatin1String(currency) } };
    };
    const auto text = [](const char *value) {
        return QJsonObject { { QStringLiteral("value"), QLatin1String(value) } };
    };

    // Whole numbers are expected as double variants yet displayed without decimals. The literal
    // must be 12.0, since the test compares types and an int variant would fail.
    QTest::addRow("12 as integer") << number(12) << QVariant(12.0) << QStringLiteral("12");
    QTest::addRow("-3 as integer") << number(-3) << QVariant(-3.0) << QStringLiteral("-3");
    QTest::addRow("zero") << number(0) << QVariant(0.0) << QStringLiteral("0");
    // A number with a fraction and no currency is expected in a fixed form with six decimals and a
    // point, although the German default locale would write a comma.
    QTest::addRow("12.5 with six decimals and a point")
        << number(12.5) << QVariant(12.5) << QStringLiteral("12.500000");
    QTest::addRow("-0.25 with six decimals") << number(-0.25) << QVariant(-0.25) << QStringLiteral("-0.250000");
    // The choice of format follows the value, not the rounded text: 1e-7 is not whole, so it gets
    // six decimals and reads 0.000000, while value() keeps 1e-7.
    QTest::addRow("tiny fraction rounds to six zeros") << number(1e-7) << QVariant(1e-7) << QStringLiteral("0.000000");
    // Precision -1 leaves the number of decimals to QLocale. The euro and the dollar both have
    // two, like the German locale's own currency, so these rows cannot tell whose digits are used;
    // amountDigits() covers that.
    QTest::addRow("12.5 EUR") << amount(12.5, "EUR") << QVariant(12.5)
                              << german().toCurrencyString(12.5, QStringLiteral("EUR"), -1);
    QTest::addRow("12 USD") << amount(12, "USD") << QVariant(12.0)
                            << german().toCurrencyString(12.0, QStringLiteral("USD"), -1);
    // A numeric currencyCode does not make the value an amount: 12.5 falls back to the plain
    // six-decimal form.
    QTest::addRow("currency code that is not text is ignored")
        << QJsonObject { { QStringLiteral("value"), 12.5 }, { QStringLiteral("currencyCode"), 978 } } << QVariant(12.5)
        << QStringLiteral("12.500000");
    QTest::addRow("2^53 whole") << number(9007199254740992.0) << QVariant(9007199254740992.0)
                                << QStringLiteral("9007199254740992");
    // -2^63 is exactly representable as a double and is the smallest signed 64-bit value, so its
    // exact digits are expected. The next row, +2^63, is one more than the largest such value and
    // cannot go through a signed 64-bit integer.
    QTest::addRow("lowest 64-bit integer")
        << number(-9223372036854775808.0) << QVariant(-9223372036854775808.0) << QStringLiteral("-9223372036854775808");
    // Outside the 64-bit range the shortest digits that identify the double are expected, filled
    // up with zeros: 9.223372036854776e18 becomes 9223372036854776000, not the exact
    // 9223372036854775808.
    QTest::addRow("2^63 just beyond 64 bits, shortest digits")
        << number(9223372036854775808.0) << QVariant(9223372036854775808.0) << QStringLiteral("9223372036854776000");
    QTest::addRow("1e20 padded with zeros")
        << number(1e20) << QVariant(1e20) << QStringLiteral("100000000000000000000");
    // The expected text is a minus sign, a 1 and 300 zeros. The double nearest to 1e300 is not
    // exactly that number, so printing its exact binary value would give other digits after the
    // leading ones.
    QTest::addRow("-1e300 padded with zeros, no binary residue")
        << number(-1e300) << QVariant(-1e300) << QString(u'-' + QString(u'1') + QString(300, u'0'));
    QTest::addRow("text is trimmed for display only")
        << text("  Gate 5 ") << QVariant(QStringLiteral("  Gate 5 ")) << QStringLiteral("Gate 5");
    // Translation affects value() too, and the padding of the translated text survives there; the
    // display string alone is trimmed.
    QTest::addRow("text is localized") << text("VALUE_KEY") << QVariant(QStringLiteral("  Gate 7 "))
                                       << QStringLiteral("Gate 7");
    QTest::addRow("numeric text stays text") << text("12") << QVariant(QStringLiteral("12")) << QStringLiteral("12");
    QTest::addRow("text that is no ISO date stays text")
        << text("07.05.2019 10:00") << QVariant(QStringLiteral("07.05.2019 10:00"))
        << QStringLiteral("07.05.2019 10:00");
    QTest::addRow("ISO date text becomes a date")
        << text("2019-05-07T10:00:00+02:00") << QVariant(isoDate("2019-05-07T10:00:00+02:00"))
        << german().toString(isoDate("2019-05-07T10:00:00+02:00"), QLocale::ShortFormat);
    // Fixes the order of the steps: DATE_KEY itself is no date, so the text has to be translated
    // before it is tested for an ISO date.
    QTest::addRow("ISO date found after localization")
        << text("DATE_KEY") << QVariant(isoDate("2019-05-07T10:00:00+02:00"))
        << german().toString(isoDate("2019-05-07T10:00:00+02:00"), QLocale::ShortFormat);
    // Markup in attributedValue is expected unchanged in both the value and the display string.
    QTest::addRow("attributedValue beats value")
        << QJsonObject { { QStringLiteral("attributedValue"), QStringLiteral("<b>A</b>") },
                         { QStringLiteral("value"), QStringLiteral("B") } }
        << QVariant(QStringLiteral("<b>A</b>")) << QStringLiteral("<b>A</b>");
    // Presence decides, not content: a null attributedValue still hides "B", and the result is an
    // invalid value, not a fallback.
    QTest::addRow("attributedValue null beats value")
        << QJsonObject { { QStringLiteral("attributedValue"), QJsonValue::Null },
                         { QStringLiteral("value"), QStringLiteral("B") } }
        << QVariant() << QString();
    QTest::addRow("attributedValue number")
        << QJsonObject { { QStringLiteral("attributedValue"), 7 } } << QVariant(7.0) << QStringLiteral("7");
    QTest::addRow("boolean is invalid") << QJsonObject { { QStringLiteral("value"), true } } << QVariant() << QString();
    QTest::addRow("array is invalid") << QJsonObject { { QStringLiteral("value"), QJsonArray { 1 } } } << QVariant()
                                      << QString();
    QTest::addRow("object is invalid") << QJsonObject { { QStringLiteral("value"),
                                                          QJsonObject { { QStringLiteral("a"), 1 } } } }
                                       << QVariant() << QString();
    QTest::addRow("no value is invalid") << QJsonObject { { QStringLiteral("key"), QStringLiteral("k") } } << QVariant()
                                         << QString();
}

// Reads each row's field back from a parsed package, so the JSON passes through serialization and
// parsing before it is compared.
void tst_Fields::values()
{
    QFETCH(QJsonObject, field);
    QFETCH(QVariant, expectedValue);
    QFETCH(QString, expectedDisplay);

    std::unique_ptr<Pass> pass = passWithField(field);
    QVERIFY(pass);
    const Field actual = pass->primaryFields().value(0);

    const QVariant value = actual.value();
    // Types are compared first because QVariant equality converts between numeric types: an int 12
    // equals a double 12.0, and a wrong type would pass the next line.
    QCOMPARE(value.typeId(), expectedValue.typeId());
    QCOMPARE(value, expectedValue);
    // QDateTime equality compares instants, so 10:00+02:00 equals 08:00Z. Checking the time spec
    // and the offset makes sure the offset from the pass was kept.
    if (expectedValue.typeId() == QMetaType::QDateTime) {
        QCOMPARE(value.toDateTime().timeSpec(), expectedValue.toDateTime().timeSpec());
        QCOMPARE(value.toDateTime().offsetFromUtc(), expectedValue.toDateTime().offsetFromUtc());
    }
    QCOMPARE(actual.valueDisplayString(), expectedDisplay);
}

// An amount has its currency's decimals, not those of the locale's own currency.
void tst_Fields::amountDigits_data()
{
    // The expected texts are written out instead of being computed with toCurrencyString(), so
    // they pin the digits independently of the locale. For example, yen amounts have no decimals,
    // yet 23.5 EUR under ja_JP must read EUR23.50 and not EUR24.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("expected");

    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::addRow("EUR under ja_JP keeps two decimals") << japanese << 23.5 << u"EUR"_s << u"EUR23.50"_s;
    QTest::addRow("EUR under ko_KR keeps two decimals") << korean << 23.5 << u"EUR"_s << u"EUR23.50"_s;
    QTest::addRow("JPY under en_US has none") << english << 1234.0 << u"JPY"_s << u"JPY1,234"_s;
    QTest::addRow("BHD under ja_JP has three") << japanese << 2.25 << u"BHD"_s << u"BHD2.250"_s;
    // The digits are found regardless of the code's case, but the code is displayed as given:
    // "krw" yields no decimals and stays lower-case.
    QTest::addRow("lower-case code has its currency's digits") << english << 1234.0 << u"krw"_s << u"krw1,234"_s;
    // The Japanese locale makes this row meaningful: falling back to the locale's own currency
    // would give no decimals, while two are expected.
    QTest::addRow("unknown code has two") << japanese << 7.0 << u"PTS"_s << u"PTS7.00"_s;
}

void tst_Fields::amountDigits()
{
    QFETCH(QLocale, locale);
    QFETCH(double, amount);
    QFETCH(QString, currency);
    QFETCH(QString, expected);

    QLocale::setDefault(locale);
    // A failing QVERIFY or QCOMPARE returns from the function at once, so the German default is
    // restored by a guard. cleanup() resets only the layout direction; without the guard later
    // tests would run in this row's locale.
    const auto restore = qScopeGuard([] { QLocale::setDefault(german()); });
    std::unique_ptr<Pass> pass
        = passWithField({ { u"key"_s, u"balance"_s }, { u"value"_s, amount }, { u"currencyCode"_s, currency } });
    QVERIFY(pass);
    QCOMPARE(pass->primaryFields().value(0).valueDisplayString(), expected);
}

// The rows separate two decisions: whether the time is shown, and whether the long or the short
// format is used. The expectations come from QLocale itself, so they follow the locale data of the
// Qt in use.
void tst_Fields::dateDisplay_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QString>("expected");

    const QJsonValue shortStyle(QStringLiteral("PKDateStyleShort"));
    const QJsonValue mediumStyle(QStringLiteral("PKDateStyleMedium"));
    const QJsonValue longStyle(QStringLiteral("PKDateStyleLong"));
    const QJsonValue fullStyle(QStringLiteral("PKDateStyleFull"));
    const QJsonValue noStyle(QStringLiteral("PKDateStyleNone"));
    const char *midnight = "2019-05-07T00:00:00+02:00";
    const char *morning = "2019-05-07T10:30:00+02:00";
    // The two helpers differ in formatting a QDate or a whole QDateTime. The date is taken in the
    // text's own offset.
    const auto dateOnly
        = [](const char *text, QLocale::FormatType format) { return german().toString(isoDate(text).date(), format); };
    const auto dateAndTime
        = [](const char *text, QLocale::FormatType format) { return german().toString(isoDate(text), format); };

    // The time is dropped here because three conditions meet: a dateStyle is given, no timeStyle
    // is given, and the time is exactly midnight. The following rows change one condition at a
    // time.
    QTest::addRow("midnight, dateStyle only: date alone")
        << dateField(midnight, shortStyle, absent) << dateOnly(midnight, QLocale::ShortFormat);
    QTest::addRow("midnight, no styles: date and time")
        << dateField(midnight, absent, absent) << dateAndTime(midnight, QLocale::ShortFormat);
    QTest::addRow("midnight, both styles: date and time")
        << dateField(midnight, shortStyle, shortStyle) << dateAndTime(midnight, QLocale::ShortFormat);
    // QString() reaches the JSON as an empty string, not as a missing member, and is expected to
    // act like a missing one.
    QTest::addRow("midnight, empty timeStyle counts as absent")
        << dateField(midnight, shortStyle, QString()) << dateOnly(midnight, QLocale::ShortFormat);
    // For hiding midnight it matters that dateStyle is a non-empty text, not which style it names;
    // None counts as given.
    QTest::addRow("midnight, dateStyle None still hides the time")
        << dateField(midnight, noStyle, absent) << dateOnly(midnight, QLocale::ShortFormat);
    QTest::addRow("midnight, dateStyle not text counts as absent")
        << dateField(midnight, QJsonValue(1), absent) << dateAndTime(midnight, QLocale::ShortFormat);
    // Midnight at -07:00 is 07:00 in UTC. If the test for midnight were made in UTC, the time
    // would appear here.
    QTest::addRow("midnight in its own offset, not in UTC")
        << dateField("2019-05-07T00:00:00-07:00", shortStyle, absent)
        << dateOnly("2019-05-07T00:00:00-07:00", QLocale::ShortFormat);
    // Midnight is compared down to the millisecond, so 00:00:00.001 already counts as a time of
    // day worth showing.
    QTest::addRow("one millisecond past midnight: date and time")
        << dateField("2019-05-07T00:00:00.001+02:00", shortStyle, absent)
        << dateAndTime("2019-05-07T00:00:00.001+02:00", QLocale::ShortFormat);
    QTest::addRow("morning, dateStyle only: date and time")
        << dateField(morning, shortStyle, absent) << dateAndTime(morning, QLocale::ShortFormat);
    // An explicit timeStyle None removes the time at whatever hour, here 10:30, and needs no
    // dateStyle to do so.
    QTest::addRow("morning, timeStyle None: date alone")
        << dateField(morning, absent, noStyle) << dateOnly(morning, QLocale::ShortFormat);
    // Long and Full both select QLocale::LongFormat, and this holds with or without the time.
    // Medium, None and unknown names get ShortFormat.
    QTest::addRow("morning, Full with timeStyle None: long date alone")
        << dateField(morning, fullStyle, noStyle) << dateOnly(morning, QLocale::LongFormat);
    QTest::addRow("morning, Long: long date and time")
        << dateField(morning, longStyle, absent) << dateAndTime(morning, QLocale::LongFormat);
    QTest::addRow("morning, Full: long date and time")
        << dateField(morning, fullStyle, shortStyle) << dateAndTime(morning, QLocale::LongFormat);
    QTest::addRow("morning, Medium: short date and time")
        << dateField(morning, mediumStyle, mediumStyle) << dateAndTime(morning, QLocale::ShortFormat);
    QTest::addRow("morning, dateStyle None does not hide the date")
        << dateField(morning, noStyle, absent) << dateAndTime(morning, QLocale::ShortFormat);
    // Style names are matched with exact case, so this spelling counts as an unknown style and not
    // as Long.
    QTest::addRow("morning, lower-case long is short")
        << dateField(morning, QJsonValue(QStringLiteral("pkdatestylelong")), absent)
        << dateAndTime(morning, QLocale::ShortFormat);
    // The format is taken from dateStyle alone; timeStyle decides only about showing the time.
    QTest::addRow("morning, timeStyle Full changes nothing")
        << dateField(morning, shortStyle, fullStyle) << dateAndTime(morning, QLocale::ShortFormat);
    QTest::addRow("UTC date keeps its own time") << dateField("2019-05-07T10:30:00Z", longStyle, absent)
                                                 << dateAndTime("2019-05-07T10:30:00Z", QLocale::LongFormat);
}

void tst_Fields::dateDisplay()
{
    QFETCH(QJsonObject, field);
    QFETCH(QString, expected);

    std::unique_ptr<Pass> pass = passWithField(field);
    QVERIFY(pass);
    const Field actual = pass->primaryFields().value(0);
    // Makes sure the text was recognized as a date before its display is compared.
    QCOMPARE(actual.value().typeId(), QMetaType::QDateTime);
    QCOMPARE(actual.valueDisplayString(), expected);
}

// The four fields cover a label found in the catalog, one without an entry, a missing one and one
// that is not text. They are looked up by key, so the test does not depend on their position.
void tst_Fields::label()
{
    std::unique_ptr<Pass> pass
        = passWithSections({ { QStringLiteral("headerFields"),
                               QJsonArray { keyed("translated", "LABEL_KEY"), keyed("plain", "Seat"),
                                            QJsonObject { { QStringLiteral("key"), QStringLiteral("none") } },
                                            QJsonObject { { QStringLiteral("key"), QStringLiteral("number") },
                                                          { QStringLiteral("label"), 5 } } } } });
    QVERIFY(pass);
    QCOMPARE(pass->field(QStringLiteral("translated")).label(), QStringLiteral("Abflug"));
    QCOMPARE(pass->field(QStringLiteral("plain")).label(), QStringLiteral("Seat"));
    QCOMPARE(pass->field(QStringLiteral("none")).label(), QString());
    QCOMPARE(pass->field(QStringLiteral("number")).label(), QString());
    // The key itself is never translated.
    QCOMPARE(pass->field(QStringLiteral("translated")).key(), QStringLiteral("translated"));
}

void tst_Fields::changeMessage_data()
{
    QTest::addColumn<QJsonValue>("message");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("expected");

    const QJsonValue gate(QStringLiteral("B7"));
    // addRow() takes a printf-style format, so a percent sign in a row name is doubled. The
    // messages are ordinary strings and contain a single %@.
    QTest::addRow("%%@ twice") << QJsonValue(QStringLiteral("Gate %@ (was %@)")) << gate
                               << QStringLiteral("Gate B7 (was B7)");
    QTest::addRow("without %%@ unchanged")
        << QJsonValue(QStringLiteral("Gate changed")) << gate << QStringLiteral("Gate changed");
    QTest::addRow("localized, then replaced")
        << QJsonValue(QStringLiteral("CHANGE_KEY")) << gate << QStringLiteral("Neues Gate: B7");
    // The placeholder receives valueDisplayString(), not the raw value, so 12.5 appears as
    // 12.500000.
    QTest::addRow("replaced by the display string of a number")
        << QJsonValue(QStringLiteral("Now %@")) << QJsonValue(12.5) << QStringLiteral("Now 12.500000");
    QTest::addRow("replaced by the trimmed display string")
        << QJsonValue(QStringLiteral("[%@]")) << QJsonValue(QStringLiteral("  B7  ")) << QStringLiteral("[B7]");
    // The value itself contains the placeholder. Each of the two in the message is replaced once,
    // giving "%@x and %@x"; searching the inserted text again would keep finding new placeholders.
    QTest::addRow("replacement is not scanned again")
        << QJsonValue(QStringLiteral("%@ and %@")) << QJsonValue(QStringLiteral("%@x"))
        << QStringLiteral("%@x and %@x");
    QTest::addRow("%%@ with no value becomes empty")
        << QJsonValue(QStringLiteral("Gate %@.")) << absent << QStringLiteral("Gate .");
    // A percent sign followed by something other than @ is ordinary text and stays.
    QTest::addRow("only %%@ after a percent sign")
        << QJsonValue(QStringLiteral("100% %@")) << gate << QStringLiteral("100% B7");
    QTest::addRow("absent message is empty") << absent << gate << QString();
    QTest::addRow("message that is no text is empty") << QJsonValue(3) << gate << QString();
}

void tst_Fields::changeMessage()
{
    QFETCH(QJsonValue, message);
    QFETCH(QJsonValue, value);
    QFETCH(QString, expected);

    QJsonObject object;
    // Leaves the member out for an undefined value, so that "absent" and "present with the wrong
    // type", such as the number 3, remain separate cases.
    if (!message.isUndefined())
        object.insert(QStringLiteral("changeMessage"), message);
    if (!value.isUndefined())
        object.insert(QStringLiteral("value"), value);
    std::unique_ptr<Pass> pass = passWithField(object);
    QVERIFY(pass);
    const QString actual = pass->primaryFields().value(0).changeMessage();
    QCOMPARE(actual, expected);
    QVERIFY(!actual.isNull() || expected.isEmpty());
}

void tst_Fields::alignment_data()
{
    QTest::addColumn<QJsonValue>("textAlignment");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<Qt::Alignment>("expected");

    const QJsonValue left(QStringLiteral("PKTextAlignmentLeft"));
    const QJsonValue right(QStringLiteral("PKTextAlignmentRight"));
    const QJsonValue center(QStringLiteral("PKTextAlignmentCenter"));
    const QJsonValue natural(QStringLiteral("PKTextAlignmentNatural"));
    const QJsonValue lowerCase(QStringLiteral("pktextalignmentleft"));
    // Typed variables are needed here: a bare Qt::AlignLeft is a Qt::AlignmentFlag, and Qt Test
    // requires the streamed type to match the column type Qt::Alignment.
    const Qt::Alignment alignLeft = Qt::AlignLeft;
    const Qt::Alignment alignRight = Qt::AlignRight;
    const Qt::Alignment alignCenter = Qt::AlignHCenter;

    // Runs the same seven inputs in both directions. Left, Right and Center must not depend on the
    // direction; whatever is not recognized must follow it like Natural. The direction is part of
    // the row name to keep the names distinct.
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        const char *name = direction == Qt::LeftToRight ? "left-to-right" : "right-to-left";
        const Qt::Alignment naturalAlignment = direction == Qt::LeftToRight ? alignLeft : alignRight;
        QTest::addRow("Left, %s", name) << left << direction << alignLeft;
        QTest::addRow("Right, %s", name) << right << direction << alignRight;
        QTest::addRow("Center, %s", name) << center << direction << alignCenter;
        QTest::addRow("Natural, %s", name) << natural << direction << naturalAlignment;
        QTest::addRow("lower-case Left is natural, %s", name) << lowerCase << direction << naturalAlignment;
        QTest::addRow("number is natural, %s", name) << QJsonValue(1) << direction << naturalAlignment;
        QTest::addRow("absent is natural, %s", name) << absent << direction << naturalAlignment;
    }
}

void tst_Fields::alignment()
{
    QFETCH(QJsonValue, textAlignment);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(Qt::Alignment, expected);

    QJsonObject object { { QStringLiteral("key"), QStringLiteral("k") } };
    if (!textAlignment.isUndefined())
        object.insert(QStringLiteral("textAlignment"), textAlignment);
    std::unique_ptr<Pass> pass = passWithField(object);
    QVERIFY(pass);
    // Set after the pass is parsed and before textAlignment() is called, so a direction remembered
    // at parsing time would make right-to-left rows fail. cleanup() puts it back.
    QGuiApplication::setLayoutDirection(direction);
    QCOMPARE(pass->primaryFields().value(0).textAlignment(), expected);
}

// Asks one and the same Field twice with the direction changed in between, which would expose an
// alignment stored at the first call.
void tst_Fields::alignmentFollowsLayoutDirectionChanges()
{
    std::unique_ptr<Pass> pass = passWithField({ { QStringLiteral("key"), QStringLiteral("k") } });
    QVERIFY(pass);
    const Field field = pass->primaryFields().value(0);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(field.textAlignment(), Qt::AlignLeft);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(field.textAlignment(), Qt::AlignRight);
}

// The sections have different numbers of fields and distinct keys, so a section read from the
// wrong member cannot go unnoticed.
void tst_Fields::sectionsAreReadSeparately()
{
    // Written in an order unlike the canonical one, each section has its own keys.
    std::unique_ptr<Pass> pass = passWithSections({
        { QStringLiteral("secondaryFields"), QJsonArray { keyed("s1", ""), keyed("s2", "") } },
        { QStringLiteral("primaryFields"), QJsonArray { keyed("p1", "") } },
        { QStringLiteral("headerFields"), QJsonArray { keyed("h1", ""), keyed("h2", "") } },
        { QStringLiteral("backFields"), QJsonArray { keyed("b1", "") } },
        { QStringLiteral("auxiliaryFields"), QJsonArray { keyed("a2", ""), keyed("a1", "") } },
    });
    QVERIFY(pass);
    QCOMPARE(keysOf(pass->headerFields()), QStringList({ QStringLiteral("h1"), QStringLiteral("h2") }));
    QCOMPARE(keysOf(pass->primaryFields()), QStringList({ QStringLiteral("p1") }));
    QCOMPARE(keysOf(pass->secondaryFields()), QStringList({ QStringLiteral("s1"), QStringLiteral("s2") }));
    QCOMPARE(keysOf(pass->auxiliaryFields()), QStringList({ QStringLiteral("a2"), QStringLiteral("a1") }));
    QCOMPARE(keysOf(pass->backFields()), QStringList({ QStringLiteral("b1") }));
    // fields() joins the sections in the order auxiliary, back, header, primary, secondary. Inside
    // a section the array order stays: a2 comes before a1, so the fields are not sorted by key.
    const QStringList canonical
        = { QStringLiteral("a2"), QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("h1"),
            QStringLiteral("h2"), QStringLiteral("p1"), QStringLiteral("s1"), QStringLiteral("s2") };
    QCOMPARE(keysOf(pass->fields()), canonical);
}

// The rows carry a whole pass object and not just a type object, because two of them place or
// replace members at the top level.
void tst_Fields::sectionReading_data()
{
    QTest::addColumn<QJsonObject>("passJson");
    QTest::addColumn<int>("expectedCount");

    const QJsonArray two { keyed("a", "A"), keyed("b", "B") };
    QTest::addRow("array of two") << PackageBuilder::passObject("generic", { { QStringLiteral("primaryFields"), two } })
                                  << 2;
    QTest::addRow("section that is an object")
        << PackageBuilder::passObject("generic", { { QStringLiteral("primaryFields"), keyed("a", "A") } }) << 0;
    QTest::addRow("section that is a string")
        << PackageBuilder::passObject("generic", { { QStringLiteral("primaryFields"), QStringLiteral("a") } }) << 0;
    QTest::addRow("section in a lower-case member")
        << PackageBuilder::passObject("generic", { { QStringLiteral("primaryfields"), two } }) << 0;
    // The lambda is called on the spot so that the object can be modified inside the row
    // expression. The fields sit beside the "generic" object instead of in it and must not be
    // found.
    QTest::addRow("section at the top level, not in the type object") << [&] {
        QJsonObject object = PackageBuilder::passObject("generic");
        object.insert(QStringLiteral("primaryFields"), two);
        return object;
    }() << 0;
    // insert() replaces the existing "generic" object with an array, leaving no place to read
    // sections from.
    QTest::addRow("type object that is not an object") << [&] {
        QJsonObject object = PackageBuilder::passObject("generic");
        object.insert(QStringLiteral("generic"), two);
        return object;
    }() << 0;
}

void tst_Fields::sectionReading()
{
    QFETCH(QJsonObject, passJson);
    QFETCH(int, expectedCount);

    std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(passJson)));
    // A malformed section is no reason to reject the pass: it must still load and merely have no
    // fields.
    QVERIFY(pass);
    QCOMPARE(pass->primaryFields().size(), expectedCount);
    QCOMPARE(pass->fields().size(), expectedCount);
    // The map has as many entries as the list because the keys "a" and "b" differ. Equal keys
    // would collapse into one entry, as firstMatchVersusLastInMap() shows.
    QCOMPARE(pass->fieldsVariantMap().size(), expectedCount);
}

// In canonical order the fields are dup "first auxiliary", dup "second auxiliary", dup "from
// header", other, dup "from secondary". field() stops at the first match, while later entries
// overwrite earlier ones in the map, so the two lookups give different fields for the same key.
void tst_Fields::firstMatchVersusLastInMap()
{
    std::unique_ptr<Pass> pass = passWithSections({
        { QStringLiteral("secondaryFields"), QJsonArray { keyed("dup", "from secondary") } },
        { QStringLiteral("headerFields"), QJsonArray { keyed("dup", "from header"), keyed("other", "O") } },
        { QStringLiteral("auxiliaryFields"),
          QJsonArray { keyed("dup", "first auxiliary"), keyed("dup", "second auxiliary") } },
    });
    QVERIFY(pass);

    QCOMPARE(pass->field(QStringLiteral("dup")).label(), QStringLiteral("first auxiliary"));
    const QVariantMap map = pass->fieldsVariantMap();
    QCOMPARE(map.keys(), QStringList({ QStringLiteral("dup"), QStringLiteral("other") }));
    const QVariant held = map.value(QStringLiteral("dup"));
    // The variant must hold a Field itself; otherwise value<Field>() could quietly return a
    // default one.
    QCOMPARE(held.metaType(), QMetaType::fromType<Field>());
    QCOMPARE(held.value<Field>().label(), QStringLiteral("from secondary"));
    QCOMPARE(map.value(QStringLiteral("other")).value<Field>().label(), QStringLiteral("O"));

    // Keys compare exactly.
    QVERIFY(pass->field(QStringLiteral("DUP")).key().isEmpty());
    // isNull() is stricter than comparing with QString(), because QString treats null and empty as
    // equal. A failed lookup has to give a null label.
    QVERIFY(pass->field(QStringLiteral("DUP")).label().isNull());
    QVERIFY(pass->field(QStringLiteral("dup ")).label().isNull());
}

// A missing key, a key that is not text and an element that is not an object all end up with the
// empty key. In canonical order these are "number key" and the non-object from the back fields,
// then "empty key" from the header, then "no key" from the primary fields.
void tst_Fields::emptyKeyLookup()
{
    std::unique_ptr<Pass> pass = passWithSections({
        { QStringLiteral("primaryFields"),
          QJsonArray { QJsonObject { { QStringLiteral("label"), QStringLiteral("no key") } } } },
        { QStringLiteral("headerFields"), QJsonArray { keyed("", "empty key") } },
        { QStringLiteral("backFields"),
          QJsonArray {
              keyed("k", "keyed"),
              QJsonObject { { QStringLiteral("key"), 5 }, { QStringLiteral("label"), QStringLiteral("number key") } },
              QStringLiteral("not an object") } },
    });
    QVERIFY(pass);

    QCOMPARE(pass->field(QString()).label(), QStringLiteral("number key"));
    // A null and an empty string must find the same field.
    QCOMPARE(pass->field(QStringLiteral("")).label(), QStringLiteral("number key"));
    // The last of them in canonical order holds the empty key in the map.
    QCOMPARE(pass->fieldsVariantMap().value(QString()).value<Field>().label(), QStringLiteral("no key"));

    // The element that is not an object still yields a field, an empty one.
    const QList<Field> back = pass->backFields();
    // Elements are not dropped, so the positions in the list match those in the JSON array.
    QCOMPARE(back.size(), 3);
    const Field notAnObject = back.at(2);
    QCOMPARE(notAnObject.key(), QString());
    QCOMPARE(notAnObject.label(), QString());
    QVERIFY(!notAnObject.value().isValid());
    QCOMPARE(notAnObject.valueDisplayString(), QString());
    QCOMPARE(notAnObject.currencyCode(), QString());

    // Here no field has an empty key, so the lookup finds nothing and returns an empty field. From
    // key() alone a caller cannot tell this from a match on the empty key; the label shows it.
    std::unique_ptr<Pass> allKeyed
        = passWithSections({ { QStringLiteral("primaryFields"), QJsonArray { keyed("k", "K") } } });
    QVERIFY(allKeyed);
    const Field none = allKeyed->field(QString());
    QCOMPARE(none.key(), QString());
    QCOMPARE(none.label(), QString());
}

// A Field built without data must answer its accessors with empty results, while the alignment
// still follows the layout direction.
void tst_Fields::defaultField()
{
    const Field field;
    QCOMPARE(field.key(), QString());
    QVERIFY(field.label().isNull());
    QVERIFY(field.changeMessage().isNull());
    QVERIFY(!field.value().isValid());
    QCOMPARE(field.valueDisplayString(), QString());
    QCOMPARE(field.currencyCode(), QString());
    // Relies on the left-to-right direction that cleanup() restores after earlier tests.
    QCOMPARE(field.textAlignment(), Qt::AlignLeft);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(field.textAlignment(), Qt::AlignRight);

    // Copies and assignments of an empty field are empty fields too.
    Field assigned(QJsonObject { { QStringLiteral("key"), QStringLiteral("k") } }, nullptr);
    // Built from JSON with a null second argument: the key is readable, and the value is invalid.
    // This gives the assignment below something to overwrite.
    QCOMPARE(assigned.key(), QStringLiteral("k"));
    QVERIFY(!assigned.value().isValid());
    assigned = field;
    QCOMPARE(assigned.key(), QString());
    Field moved(std::move(assigned));
    QVERIFY(moved.label().isNull());
}

// Fields can be kept after their pass is destroyed. Label, change message, value and display
// string then come back empty, while data held by the field itself stays readable.
void tst_Fields::fieldOutlivingItsPass()
{
    std::unique_ptr<Pass> pass
        = passWithField({ { QStringLiteral("key"), QStringLiteral("gate") },
                          { QStringLiteral("label"), QStringLiteral("LABEL_KEY") },
                          { QStringLiteral("value"), 12.5 },
                          { QStringLiteral("currencyCode"), QStringLiteral("EUR") },
                          { QStringLiteral("changeMessage"), QStringLiteral("CHANGE_KEY") },
                          { QStringLiteral("textAlignment"), QStringLiteral("PKTextAlignmentRight") } });
    QVERIFY(pass);
    // Both copies must be taken while the pass exists, one from the list and one wrapped in a
    // variant, as these are two ways a caller can hold on to a field.
    const QList<Field> fields = pass->fields();
    const QVariant held = pass->fieldsVariantMap().value(QStringLiteral("gate"));
    // Shows that the label and value are there before the pass goes, so the empty results below
    // come from its destruction and not from bad input.
    QCOMPARE(fields.value(0).label(), QStringLiteral("Abflug"));
    QVERIFY(fields.value(0).value().isValid());

    pass.reset();

    // The braced list holds its own Field copies for the duration of the loop.
    for (const Field &field : { fields.value(0), held.value<Field>() }) {
        QVERIFY(field.label().isNull());
        QVERIFY(field.changeMessage().isNull());
        // The value is lost even though 12.5 is a number that needs no translation; value() as a
        // whole depends on a living pass.
        QVERIFY(!field.value().isValid());
        QCOMPARE(field.valueDisplayString(), QString());
        // What needs no translation still reads from the field's own data.
        QCOMPARE(field.key(), QStringLiteral("gate"));
        QCOMPARE(field.currencyCode(), QStringLiteral("EUR"));
        QCOMPARE(field.textAlignment(), Qt::AlignRight);
    }
}

// Supplies main() and the application object. The moc file is included afterwards because a
// Q_OBJECT class defined in a .cpp file needs its meta-object code compiled in the same
// translation unit, where the class is visible.
QTEST_MAIN(tst_Fields)
#include "tst_fields.moc"
