/*
 * Checks how the content keys of a pass read back through the public classes: the style of a
 * field, its attributed value beside its plain one, and the symbology of a barcode. Each data row
 * gives JSON and the expected answers. The JSON is built into a whole package and loaded as a
 * pass, so the rows cover the way from pass.json to the accessor; only the detector names are
 * tested by a direct call. Many rows hold absent, unknown or wrongly typed keys, which must give a
 * defined answer and not make the pass fail to load.
 */
#include <zentrin/barcodesymbology.h>
#include <zentrin/fieldstyle.h>
#include <zentrin/pass.h>
#include <zentrin/passloader.h>

#include "packagebuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

using namespace Zentrin;

namespace {

// Text that does not parse gives an empty object, not an error, so a typing mistake in a row looks
// like a field without any keys.
QJsonObject jsonObject(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A generic pass with the one back field described by `fieldJson`.
std::unique_ptr<Pass> passWithField(const QJsonObject &field)
{
    QJsonObject generic;
    generic.insert(QStringLiteral("backFields"), QJsonArray { field });
    // A catalog for the rows that translate.
    PassLoader loader;
    // Set before loading, so that the German catalog added below is the one used. Its keys occur
    // in a single row of attributedValue_data(); the texts of other rows match no key and stay as
    // written.
    loader.setLanguages({ QStringLiteral("de") });
    std::unique_ptr<Pass> pass(
        loader.fromData(PackageBuilder()
                            .addPassJson(PackageBuilder::passObject("generic", generic))
                            .addFile(QStringLiteral("de.lproj/pass.strings"),
                                     "\"site_plain\" = \"Unsere Seite\";\n"
                                     "\"site_link\" = \"<a href='https://example.de/'>Seite</a>\";\n")
                            .build()));
    // QVERIFY cannot be used here, as it returns without a value. A fixture that does not load
    // therefore ends the whole run.
    if (!pass)
        qFatal("fixture package failed to load");
    return pass;
}

} // namespace

using DateStyle = FieldStyle::DateStyle;
using NumberStyle = FieldStyle::NumberStyle;
using Detectors = FieldStyle::DataDetectors;
using namespace Qt::StringLiterals;

// QTest runs each test once per row of the function with the same name and the ending _data. The
// tests share no members; each row builds its own pass.
class tst_Content : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldStyle_data();
    void fieldStyle();
    void detectorNames_data();
    void detectorNames();
    void attributedValue_data();
    void attributedValue();
    void symbology_data();
    void symbology();
};

// After the field, a row lists date, time and number style, then three flags in the order isDate,
// isRelative, ignoresTimeZone, then the detectors, and last whether a row was given and which. One
// rule runs through the rows: the presence of a date key makes the field a date, even if its value
// is unknown or of the wrong type.
void tst_Content::fieldStyle_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<DateStyle>("dateStyle");
    QTest::addColumn<DateStyle>("timeStyle");
    QTest::addColumn<NumberStyle>("numberStyle");
    QTest::addColumn<bool>("isDate");
    QTest::addColumn<bool>("isRelative");
    QTest::addColumn<bool>("ignoresTimeZone");
    QTest::addColumn<Detectors>("detectors");
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<int>("row");

    // What a field gets when it does not mention detectors. Rows that test something else expect
    // this value too.
    const Detectors all = FieldStyle::PhoneNumber | FieldStyle::Link | FieldStyle::Address | FieldStyle::CalendarEvent;
    QTest::addRow("no style keys: all detectors, not a date")
        << jsonObject(R"({"key":"k","value":"v"})") << DateStyle::Unspecified << DateStyle::Unspecified
        << NumberStyle::Unspecified << false << false << false << all << false << 0;
    // PKDateStyleNone is a known name and gives NoStyle, which differs from the Unspecified of a
    // missing or unknown style.
    QTest::addRow("date only") << jsonObject(R"({"dateStyle":"PKDateStyleMedium","timeStyle":"PKDateStyleNone"})")
                               << DateStyle::Medium << DateStyle::NoStyle << NumberStyle::Unspecified << true << false
                               << false << all << false << 0;
    QTest::addRow("short and full") << jsonObject(R"({"dateStyle":"PKDateStyleShort","timeStyle":"PKDateStyleFull"})")
                                    << DateStyle::Short << DateStyle::Full << NumberStyle::Unspecified << true << false
                                    << false << all << false << 0;
    // The unknown time style falls back to Unspecified by itself; the date style beside it is
    // still read.
    QTest::addRow("long date, unknown time style")
        << jsonObject(R"({"dateStyle":"PKDateStyleLong","timeStyle":"PKDateStyleHuge"})") << DateStyle::Long
        << DateStyle::Unspecified << NumberStyle::Unspecified << true << false << false << all << false << 0;
    // The name is not recognised, so no style results, but the key is there and the field still
    // counts as a date.
    QTest::addRow("style names are case-sensitive")
        << jsonObject(R"({"dateStyle":"pkdatestyleshort"})") << DateStyle::Unspecified << DateStyle::Unspecified
        << NumberStyle::Unspecified << true << false << false << all << false << 0;
    QTest::addRow("isRelative alone makes a date")
        << jsonObject(R"({"isRelative":true})") << DateStyle::Unspecified << DateStyle::Unspecified
        << NumberStyle::Unspecified << true << true << false << all << false << 0;
    // A value of false turns the option off, yet the key alone marks the field as a date. Testing
    // the value instead of the key's presence would fail here.
    QTest::addRow("ignoresTimeZone false still makes a date")
        << jsonObject(R"({"ignoresTimeZone":false})") << DateStyle::Unspecified << DateStyle::Unspecified
        << NumberStyle::Unspecified << true << false << false << all << false << 0;
    QTest::addRow("ignoresTimeZone") << jsonObject(R"({"ignoresTimeZone":true})") << DateStyle::Unspecified
                                     << DateStyle::Unspecified << NumberStyle::Unspecified << true << false << true
                                     << all << false << 0;
    // The text "true" is not converted: isRelative() stays false, while the key still makes the
    // field a date.
    QTest::addRow("a string is not true")
        << jsonObject(R"({"isRelative":"true"})") << DateStyle::Unspecified << DateStyle::Unspecified
        << NumberStyle::Unspecified << true << false << false << all << false << 0;
    QTest::addRow("decimal") << jsonObject(R"({"numberStyle":"PKNumberStyleDecimal"})") << DateStyle::Unspecified
                             << DateStyle::Unspecified << NumberStyle::Decimal << false << false << false << all
                             << false << 0;
    QTest::addRow("percent") << jsonObject(R"({"numberStyle":"PKNumberStylePercent"})") << DateStyle::Unspecified
                             << DateStyle::Unspecified << NumberStyle::Percent << false << false << false << all
                             << false << 0;
    QTest::addRow("scientific") << jsonObject(R"({"numberStyle":"PKNumberStyleScientific"})") << DateStyle::Unspecified
                                << DateStyle::Unspecified << NumberStyle::Scientific << false << false << false << all
                                << false << 0;
    QTest::addRow("spell-out") << jsonObject(R"({"numberStyle":"PKNumberStyleSpellOut"})") << DateStyle::Unspecified
                               << DateStyle::Unspecified << NumberStyle::SpellOut << false << false << false << all
                               << false << 0;
    // An unknown number style is treated like a missing one. Number styles, known or not, leave
    // isDate() false.
    QTest::addRow("unknown number style")
        << jsonObject(R"({"numberStyle":"PKNumberStyleCurrency"})") << DateStyle::Unspecified << DateStyle::Unspecified
        << NumberStyle::Unspecified << false << false << false << all << false << 0;
    // An empty list is a choice and switches all detection off; leaving the key out means all
    // four. The two must not be confused.
    QTest::addRow("no detectors") << jsonObject(R"({"dataDetectorTypes":[]})") << DateStyle::Unspecified
                                  << DateStyle::Unspecified << NumberStyle::Unspecified << false << false << false
                                  << Detectors() << false << 0;
    // The unknown name in the middle is skipped without ending the list: the detector after it is
    // still taken.
    QTest::addRow("two detectors, an unknown one ignored")
        << jsonObject(R"({"dataDetectorTypes":["PKDataDetectorTypeLink","PKDataDetectorTypeFax",
                          "PKDataDetectorTypeCalendarEvent"]})")
        << DateStyle::Unspecified << DateStyle::Unspecified << NumberStyle::Unspecified << false << false << false
        << (FieldStyle::Link | FieldStyle::CalendarEvent) << false << 0;
    // The text names a known detector but is not in a list, so the key counts as given with
    // nothing usable in it. It does not fall back to all four.
    QTest::addRow("detectors that are no list: none")
        << jsonObject(R"({"dataDetectorTypes":"PKDataDetectorTypeLink"})") << DateStyle::Unspecified
        << DateStyle::Unspecified << NumberStyle::Unspecified << false << false << false << Detectors() << false << 0;
    QTest::addRow("phone numbers and addresses")
        << jsonObject(R"({"dataDetectorTypes":["PKDataDetectorTypePhoneNumber","PKDataDetectorTypeAddress"]})")
        << DateStyle::Unspecified << DateStyle::Unspecified << NumberStyle::Unspecified << false << false << false
        << (FieldStyle::PhoneNumber | FieldStyle::Address) << false << 0;
    QTest::addRow("row 1") << jsonObject(R"({"row":1})") << DateStyle::Unspecified << DateStyle::Unspecified
                           << NumberStyle::Unspecified << false << false << false << all << true << 1;
    // row() returns 0 both here and when the key is missing; hasRow() is what tells the two apart.
    QTest::addRow("row 0 is given") << jsonObject(R"({"row":0})") << DateStyle::Unspecified << DateStyle::Unspecified
                                    << NumberStyle::Unspecified << false << false << false << all << true << 0;
    // A number written as text is not converted, so the field behaves as if it had no row.
    QTest::addRow("a row as text is none")
        << jsonObject(R"({"row":"1"})") << DateStyle::Unspecified << DateStyle::Unspecified << NumberStyle::Unspecified
        << false << false << false << all << false << 0;
}

void tst_Content::fieldStyle()
{
    QFETCH(QJsonObject, field);
    QFETCH(DateStyle, dateStyle);
    QFETCH(DateStyle, timeStyle);
    QFETCH(NumberStyle, numberStyle);
    QFETCH(bool, isDate);
    QFETCH(bool, isRelative);
    QFETCH(bool, ignoresTimeZone);
    QFETCH(Detectors, detectors);
    QFETCH(bool, hasRow);
    QFETCH(int, row);

    const std::unique_ptr<Pass> pass = passWithField(field);
    // value(0) gives a default field if the list is empty, so a field lost in loading shows up as
    // failed comparisons and not as a crash.
    const FieldStyle style = pass->backFields().value(0).style();
    QCOMPARE(style.dateStyle(), dateStyle);
    QCOMPARE(style.timeStyle(), timeStyle);
    QCOMPARE(style.numberStyle(), numberStyle);
    QCOMPARE(style.isDate(), isDate);
    QCOMPARE(style.isRelative(), isRelative);
    QCOMPARE(style.ignoresTimeZone(), ignoresTimeZone);
    QCOMPARE(style.dataDetectorTypes(), detectors);
    QCOMPARE(style.hasRow(), hasRow);
    QCOMPARE(style.row(), row);
    // A default style is that of a field without style keys.
    QCOMPARE(FieldStyle().dataDetectorTypes(), FieldStyle(QJsonObject()).dataDetectorTypes());
}

void tst_Content::detectorNames_data()
{
    QTest::addColumn<Detectors>("detectors");
    QTest::addColumn<QStringList>("names");
    QTest::addRow("none") << Detectors() << QStringList();
    // The flags are combined in the reverse order on purpose: the names must follow the
    // declaration and not the way the value was put together.
    QTest::addRow("all four, in declaration order")
        << Detectors(FieldStyle::CalendarEvent | FieldStyle::Address | FieldStyle::Link | FieldStyle::PhoneNumber)
        << QStringList { u"PhoneNumber"_s, u"Link"_s, u"Address"_s, u"CalendarEvent"_s };
    QTest::addRow("one") << Detectors(FieldStyle::Address) << QStringList { u"Address"_s };
    // 64 belongs to none of the four detectors. It is dropped without a placeholder, and the known
    // flag beside it is still named.
    QTest::addRow("bits beyond the four are not named")
        << Detectors::fromInt(int(FieldStyle::Link) | 64) << QStringList { u"Link"_s };
}

void tst_Content::detectorNames()
{
    QFETCH(Detectors, detectors);
    QFETCH(QStringList, names);
    QCOMPARE(FieldStyle::dataDetectorNames(detectors), names);
}

// Each row gives four answers for one field: attributedValue() and value(), which convert numbers
// and dates, then rawValue() and rawAttributedValue(), which keep the JSON value apart from
// translation. value() follows attributedValue whenever that key is present.
void tst_Content::attributedValue_data()
{
    QTest::addColumn<QJsonObject>("field");
    QTest::addColumn<QVariant>("attributedValue");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QJsonValue>("rawValue");
    QTest::addColumn<QJsonValue>("rawAttributedValue");

    // Stands for a key that is absent from the field. A key holding null is a different JSON
    // value, as the row for null shows.
    const QJsonValue undefined(QJsonValue::Undefined);
    const QString link = QStringLiteral("<a href='https://example.com/'>example</a>");
    QTest::addRow("absent: invalid, value() reads value")
        << jsonObject(R"({"key":"k","value":"plain"})") << QVariant() << QVariant(QStringLiteral("plain"))
        << QJsonValue(QStringLiteral("plain")) << undefined;
    // value() returns the markup here, so the plain text beside it can only be reached through
    // rawValue().
    QTest::addRow("a link beside the plain value: the plain value as written")
        << jsonObject(
               R"({"key":"k","value":"See our site","attributedValue":"<a href='https://example.com/'>example</a>"})")
        << QVariant(link) << QVariant(link) << QJsonValue(QStringLiteral("See our site")) << QJsonValue(link);
    QTest::addRow("a number") << jsonObject(R"({"key":"k","value":"plain","attributedValue":12.5})") << QVariant(12.5)
                              << QVariant(12.5) << QJsonValue(QStringLiteral("plain")) << QJsonValue(12.5);
    // The Z makes it a UTC time in both converted answers, while the raw value remains the text.
    QTest::addRow("a date") << jsonObject(R"({"key":"k","value":"x","attributedValue":"2026-07-03T10:00:00Z"})")
                            << QVariant(QDateTime(QDate(2026, 7, 3), QTime(10, 0), Qt::UTC))
                            << QVariant(QDateTime(QDate(2026, 7, 3), QTime(10, 0), Qt::UTC))
                            << QJsonValue(QStringLiteral("x")) << QJsonValue(QStringLiteral("2026-07-03T10:00:00Z"));
    // A date without a time becomes midnight in local time, so the expected value is built without
    // a time zone too. rawValue() shows that the text itself is not rewritten.
    QTest::addRow("a date-like text stays text as written")
        << jsonObject(R"({"key":"k","value":"2024-07-03"})") << QVariant()
        << QVariant(QDateTime(QDate(2024, 7, 3), QTime(0, 0))) << QJsonValue(QStringLiteral("2024-07-03")) << undefined;
    // A null still counts as present: value() becomes invalid and does not fall back to "plain".
    // The raw value is JSON null and not undefined.
    QTest::addRow("null: invalid") << jsonObject(R"({"key":"k","value":"plain","attributedValue":null})") << QVariant()
                                   << QVariant() << QJsonValue(QStringLiteral("plain")) << QJsonValue();
    // A missing plain value does not stop value() from giving the markup; only rawValue() reports
    // that the key is absent.
    QTest::addRow("markup alone: no plain value")
        << jsonObject(R"({"key":"k","attributedValue":"<a href='https://example.com/'>example</a>"})") << QVariant(link)
        << QVariant(link) << undefined << QJsonValue(link);
    // Both texts are keys of the catalog that passWithField() adds. The raw values are translated
    // as well, so raw means not converted to another type, not untouched.
    QTest::addRow("both translated") << jsonObject(R"({"key":"k","value":"site_plain","attributedValue":"site_link"})")
                                     << QVariant(QStringLiteral("<a href='https://example.de/'>Seite</a>"))
                                     << QVariant(QStringLiteral("<a href='https://example.de/'>Seite</a>"))
                                     << QJsonValue(QStringLiteral("Unsere Seite"))
                                     << QJsonValue(QStringLiteral("<a href='https://example.de/'>Seite</a>"));
}

void tst_Content::attributedValue()
{
    QFETCH(QJsonObject, field);
    QFETCH(QVariant, attributedValue);
    QFETCH(QVariant, value);
    QFETCH(QJsonValue, rawValue);
    QFETCH(QJsonValue, rawAttributedValue);

    // Not const, since the pass is destroyed further down while the field taken from it is still
    // in use.
    std::unique_ptr<Pass> pass = passWithField(field);
    const Field loaded = pass->backFields().value(0);
    QCOMPARE(loaded.attributedValue(), attributedValue);
    QCOMPARE(loaded.value(), value);
    QCOMPARE(loaded.rawValue(), rawValue);
    QCOMPARE(loaded.rawAttributedValue(), rawAttributedValue);
    // A field does not keep its pass alive. Once the pass is gone, the copy must answer with
    // invalid and undefined values, not with what it gave before or with freed memory.
    pass.reset();
    QVERIFY(!loaded.attributedValue().isValid());
    QVERIFY(loaded.rawValue().isUndefined());
    QVERIFY(loaded.rawAttributedValue().isUndefined());
}

// The two answers differ in reach: symbology() also knows Code 39, Codabar, EAN-13 and Interleaved
// 2 of 5, for which format() returns Invalid. Invalid from format() therefore does not mean that
// the symbology is unknown.
void tst_Content::symbology_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<BarcodeSymbology>("symbology");
    QTest::addColumn<Barcode::Format>("specifiedFormat");

    QTest::addRow("QR") << "PKBarcodeFormatQR" << BarcodeSymbology::QR << Barcode::QR;
    QTest::addRow("PDF417") << "PKBarcodeFormatPDF417" << BarcodeSymbology::PDF417 << Barcode::PDF417;
    QTest::addRow("Aztec") << "PKBarcodeFormatAztec" << BarcodeSymbology::Aztec << Barcode::Aztec;
    QTest::addRow("Code 128") << "PKBarcodeFormatCode128" << BarcodeSymbology::Code128 << Barcode::Code128;
    QTest::addRow("Code 39: Invalid as format")
        << "PKBarcodeFormatCode39" << BarcodeSymbology::Code39 << Barcode::Invalid;
    QTest::addRow("Codabar") << "PKBarcodeFormatCodabar" << BarcodeSymbology::Codabar << Barcode::Invalid;
    QTest::addRow("EAN-13") << "PKBarcodeFormatEAN13" << BarcodeSymbology::EAN13 << Barcode::Invalid;
    // The name in the pass and the name of the enumerator differ for this symbology; the next row
    // makes sure that the enumerator's name is not accepted in a pass.
    QTest::addRow("Interleaved 2 of 5") << "PKBarcodeFormatI2of5" << BarcodeSymbology::ITF << Barcode::Invalid;
    QTest::addRow("ITF is not the name") << "PKBarcodeFormatITF" << BarcodeSymbology::Unknown << Barcode::Invalid;
    // Differs from the accepted EAN-13 name only in its lower-case letters, which is enough to
    // make it unknown.
    QTest::addRow("case-sensitive") << "PKBarcodeFormatean13" << BarcodeSymbology::Unknown << Barcode::Invalid;
    // A null string tells the test to leave the key out altogether.
    QTest::addRow("absent") << QString() << BarcodeSymbology::Unknown << Barcode::Invalid;
}

void tst_Content::symbology()
{
    QFETCH(QString, format);
    QFETCH(BarcodeSymbology, symbology);
    QFETCH(Barcode::Format, specifiedFormat);

    // The message is the same in each row, so a difference in the result can come only from the
    // format.
    QJsonObject barcode { { QStringLiteral("message"), QStringLiteral("4006381333931") } };
    // Tests for null and not for empty: an empty but non-null string would still be written into
    // the pass as a format.
    if (!format.isNull())
        barcode.insert(QStringLiteral("format"), format);
    QJsonObject passJson = PackageBuilder::passObject("generic");
    passJson.insert(QStringLiteral("barcodes"), QJsonArray { barcode });
    const std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(passJson)));
    // A barcode with an unknown or missing format must not make the whole pass fail to load. The
    // check also protects the access to the pass below.
    QVERIFY(pass);
    // Gives a default barcode if the list is empty, so the comparisons below decide the result
    // without reading past its end.
    const Barcode loaded = pass->barcodes().value(0);
    QCOMPARE(loaded.symbology(), symbology);
    QCOMPARE(loaded.format(), specifiedFormat);
}

// Runs without a GUI application, so no display is needed. The generated moc file is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_Content)

#include "tst_content.moc"
