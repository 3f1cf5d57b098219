/*
 * Builds pass packages in memory, parses them and checks what the passes report about barcodes,
 * locations and transit types, with stress on input that is absent, of the wrong type or not an
 * exact match. A test supplies JSON members, passWith() lays them over a generic pass, and
 * passFrom() packs the result with a string catalog and hands the bytes to Pass::fromData(). Table
 * tests take their rows from the slot of the same name with the _data suffix. The tests share only
 * constants, so they do not depend on the order in which they run.
 */
#include <zentrin/pass.h>

#include "packagebuilder.h"

#include <QJsonArray>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Zentrin;

namespace {

// Stands for a member that is left out of the JSON altogether, unlike QJsonValue::Null, which is a
// member with a null value.
const QJsonValue absent(QJsonValue::Undefined);
// What a coordinate reads as when the JSON gives no number for it. NaN differs from itself under
// ==, so the tests look for it with std::isnan.
const double missing = std::numeric_limits<double>::quiet_NaN();

// Holds keys for texts that must be translated and for texts that must not. "PAYLOAD" and "Main
// entrance" have entries so that a message or a relevant text wrongly sent through the catalog
// would change and fail its test.
const QByteArray catalog = "\"ALT_KEY\" = \"Ticket 42\";\n"
                           "\"PAYLOAD\" = \"translated payload\";\n"
                           "\"Main entrance\" = \"Haupteingang\";\n";

// Packs the JSON together with the catalog and parses the bytes. The caller owns the pass and
// checks the pointer before using it.
std::unique_ptr<Pass> passFrom(const QJsonObject &passJson)
{
    const QByteArray package
        = PackageBuilder().addPassJson(passJson).addFile(QStringLiteral("en.lproj/pass.strings"), catalog).build();
    return std::unique_ptr<Pass>(Pass::fromData(package));
}

// A generic pass whose top level also holds the given members.
std::unique_ptr<Pass> passWith(const QJsonObject &members)
{
    QJsonObject object = PackageBuilder::passObject("generic");
    // Inserting replaces a member of the same name, so the given members win over those of the
    // generic pass.
    for (auto it = members.begin(); it != members.end(); ++it)
        object.insert(it.key(), it.value());
    return passFrom(object);
}

// A barcode object with just the two basic members; a test that needs more, such as altText,
// inserts it into the result.
QJsonObject barcode(const char *format, const char *message)
{
    return { { QStringLiteral("format"), QLatin1String(format) },
             { QStringLiteral("message"), QLatin1String(message) } };
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data only fills the table
// for its namesake, which then runs once for each row.
class tst_Barcodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barcodeChoice_data();
    void barcodeChoice();
    void format_data();
    void format();
    void texts();
    void defaultBarcode();
    void barcodeOutlivingItsPass();

    void locations_data();
    void locations();
    void everyLocationIsKept();
    void defaultLocation();

    void transitType_data();
    void transitType();
};

// The rule behind the rows: a "barcodes" array with at least one element wins, whatever the
// element is. Otherwise the "barcode" object is used if it has any member, and failing that the
// pass has no barcodes.
void tst_Barcodes::barcodeChoice_data()
{
    QTest::addColumn<QJsonValue>("barcodes");
    QTest::addColumn<QJsonValue>("single");
    QTest::addColumn<QStringList>("expectedMessages");

    const QJsonValue two(QJsonArray { barcode("PKBarcodeFormatQR", "one"), barcode("PKBarcodeFormatPDF417", "two") });
    const QJsonValue third(barcode("PKBarcodeFormatAztec", "three"));
    const QStringList fallback { QStringLiteral("three") };

    QTest::addRow("array of two beats the single object")
        << two << third << QStringList { QStringLiteral("one"), QStringLiteral("two") };
    QTest::addRow("array alone") << two << absent << QStringList { QStringLiteral("one"), QStringLiteral("two") };
    // An empty array counts like an absent one, so the single object is used.
    QTest::addRow("empty array falls back") << QJsonValue(QJsonArray()) << third << fallback;
    QTest::addRow("absent array falls back") << absent << third << fallback;
    // A "barcodes" member of the wrong type does not block the fallback either.
    QTest::addRow("array that is an object falls back")
        << QJsonValue(barcode("PKBarcodeFormatQR", "x")) << third << fallback;
    QTest::addRow("array that is a string falls back") << QJsonValue(QStringLiteral("x")) << third << fallback;
    // The array's length decides, not its content: the junk element becomes a barcode with an
    // empty message, and "three" is not used. A list holding one empty string differs from an
    // empty list, so the comparison tells the two outcomes apart.
    QTest::addRow("element that is no object still wins")
        << QJsonValue(QJsonArray { QStringLiteral("junk") }) << third << QStringList { QString() };
    QTest::addRow("null element still wins")
        << QJsonValue(QJsonArray { QJsonValue::Null }) << third << QStringList { QString() };
    QTest::addRow("single object without message counts")
        << absent << QJsonValue(QJsonObject { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") } })
        << QStringList { QString() };
    // An object without members gives no barcode at all, while the row before, with a format but
    // no message, gives one.
    QTest::addRow("empty single object gives none") << absent << QJsonValue(QJsonObject()) << QStringList();
    QTest::addRow("single that is an array gives none")
        << absent << QJsonValue(QJsonArray { barcode("PKBarcodeFormatQR", "x") }) << QStringList();
    QTest::addRow("neither gives none") << absent << absent << QStringList();
}

// Messages stand in for whole barcodes here: they show which source was chosen, how many barcodes
// came from it and in what order.
void tst_Barcodes::barcodeChoice()
{
    QFETCH(QJsonValue, barcodes);
    QFETCH(QJsonValue, single);
    QFETCH(QStringList, expectedMessages);

    QJsonObject members;
    // An undefined column leaves the member out of the JSON, so the absent rows test a missing key
    // and not a null value.
    if (!barcodes.isUndefined())
        members.insert(QStringLiteral("barcodes"), barcodes);
    if (!single.isUndefined())
        members.insert(QStringLiteral("barcode"), single);
    std::unique_ptr<Pass> pass = passWith(members);
    QVERIFY(pass);

    QStringList messages;
    for (const Barcode &code : pass->barcodes())
        messages.append(code.message());
    QCOMPARE(messages, expectedMessages);
}

// Only the four exact names are recognised. A change of case, a short form, a trailing space or
// another JSON type gives Invalid rather than a near match.
void tst_Barcodes::format_data()
{
    QTest::addColumn<QJsonValue>("format");
    QTest::addColumn<Barcode::Format>("expected");

    QTest::addRow("QR") << QJsonValue(QStringLiteral("PKBarcodeFormatQR")) << Barcode::QR;
    QTest::addRow("PDF417") << QJsonValue(QStringLiteral("PKBarcodeFormatPDF417")) << Barcode::PDF417;
    QTest::addRow("Aztec") << QJsonValue(QStringLiteral("PKBarcodeFormatAztec")) << Barcode::Aztec;
    QTest::addRow("Code128") << QJsonValue(QStringLiteral("PKBarcodeFormatCode128")) << Barcode::Code128;
    QTest::addRow("different case") << QJsonValue(QStringLiteral("PKBarcodeFormatQr")) << Barcode::Invalid;
    QTest::addRow("abbreviated") << QJsonValue(QStringLiteral("QR")) << Barcode::Invalid;
    QTest::addRow("trailing space") << QJsonValue(QStringLiteral("PKBarcodeFormatQR ")) << Barcode::Invalid;
    QTest::addRow("empty") << QJsonValue(QString()) << Barcode::Invalid;
    QTest::addRow("number") << QJsonValue(1) << Barcode::Invalid;
    QTest::addRow("absent") << absent << Barcode::Invalid;
}

void tst_Barcodes::format()
{
    QFETCH(QJsonValue, format);
    QFETCH(Barcode::Format, expected);

    // The message is the same in all rows, so the format is the only thing that varies, and the
    // object is not empty even when the format is left out.
    QJsonObject object { { QStringLiteral("message"), QStringLiteral("m") } };
    if (!format.isUndefined())
        object.insert(QStringLiteral("format"), format);
    std::unique_ptr<Pass> pass = passWith({ { QStringLiteral("barcodes"), QJsonArray { object } } });
    QVERIFY(pass);
    QCOMPARE(pass->barcodes().value(0).format(), expected);
}

// Three barcodes cover the texts: one whose message and alternative text are both catalog keys,
// one with a message full of white space and an alternative text without a key, and one with
// numbers where text belongs.
void tst_Barcodes::texts()
{
    const QJsonArray codes {
        QJsonObject { { QStringLiteral("message"), QStringLiteral("PAYLOAD") },
                      { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") },
                      { QStringLiteral("altText"), QStringLiteral("ALT_KEY") } },
        QJsonObject { { QStringLiteral("message"), QStringLiteral("  raw\npayload ") },
                      { QStringLiteral("altText"), QStringLiteral("No key") } },
        QJsonObject { { QStringLiteral("message"), 42 }, { QStringLiteral("altText"), 42 } },
    };
    std::unique_ptr<Pass> pass = passWith({ { QStringLiteral("barcodes"), codes } });
    QVERIFY(pass);
    const QList<Barcode> barcodes = pass->barcodes();
    // Checked before the at() calls below, which need valid indexes.
    QCOMPARE(barcodes.size(), 3);

    // Only the alternative text goes through the catalog.
    QCOMPARE(barcodes.at(0).alternativeText(), QStringLiteral("Ticket 42"));
    QCOMPARE(barcodes.at(0).message(), QStringLiteral("PAYLOAD"));
    QCOMPARE(barcodes.at(0).messageEncoding(), QStringLiteral("iso-8859-1"));

    // A text without a catalog entry comes back as it was written.
    QCOMPARE(barcodes.at(1).alternativeText(), QStringLiteral("No key"));
    // Leading and trailing spaces and the line break are part of the payload and must not be
    // trimmed, or the drawn barcode would carry other data.
    QCOMPARE(barcodes.at(1).message(), QStringLiteral("  raw\npayload "));
    QCOMPARE(barcodes.at(1).messageEncoding(), QString());

    // The number 42 is not turned into "42"; both texts are empty.
    QCOMPARE(barcodes.at(2).alternativeText(), QString());
    QCOMPARE(barcodes.at(2).message(), QString());
}

// A barcode made without JSON is empty and Invalid, and assigning it to a filled one must clear
// that one.
void tst_Barcodes::defaultBarcode()
{
    const Barcode code;
    // Tested with isNull() because comparing with QString() would accept an empty string that is
    // not null.
    QVERIFY(code.alternativeText().isNull());
    QCOMPARE(code.format(), Barcode::Invalid);
    // Invalid has to be 0, so a value-initialised format means no format.
    QCOMPARE(int(Barcode::Invalid), 0);
    QCOMPARE(code.message(), QString());
    QCOMPARE(code.messageEncoding(), QString());

    // Built from JSON without a pass: the format is still read from the object.
    Barcode copy(barcode("PKBarcodeFormatAztec", "m"), nullptr);
    QCOMPARE(copy.format(), Barcode::Aztec);
    QVERIFY(copy.alternativeText().isNull());
    copy = code;
    QCOMPARE(copy.format(), Barcode::Invalid);
}

// Barcodes are values that a caller may keep longer than the pass. Format and message survive the
// pass, but the alternative text becomes null.
void tst_Barcodes::barcodeOutlivingItsPass()
{
    QJsonObject object = barcode("PKBarcodeFormatCode128", "payload");
    object.insert(QStringLiteral("altText"), QStringLiteral("ALT_KEY"));
    std::unique_ptr<Pass> pass = passWith({ { QStringLiteral("barcode"), object } });
    QVERIFY(pass);
    const QList<Barcode> barcodes = pass->barcodes();
    // Read while the pass lives, to prove that there was a translated text to lose.
    QCOMPARE(barcodes.value(0).alternativeText(), QStringLiteral("Ticket 42"));

    pass.reset();

    // Copied only after the pass is gone, so copying is shown to work without it too.
    const Barcode kept = barcodes.value(0);
    QVERIFY(kept.alternativeText().isNull());
    QCOMPARE(kept.format(), Barcode::Code128);
    QCOMPARE(kept.message(), QStringLiteral("payload"));
}

// Each row gives one element of the "locations" array and the four values expected from it, with
// NaN for a coordinate that is no number.
void tst_Barcodes::locations_data()
{
    QTest::addColumn<QJsonValue>("location");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("altitude");
    QTest::addColumn<QString>("relevantText");

    QTest::addRow("all members") << QJsonValue(
        QJsonObject { { QStringLiteral("latitude"), 48.137 },
                      { QStringLiteral("longitude"), 11.575 },
                      { QStringLiteral("altitude"), 519.5 },
                      { QStringLiteral("relevantText"), QStringLiteral("Welcome") } })
                                 << 48.137 << 11.575 << 519.5 << QStringLiteral("Welcome");
    QTest::addRow("no altitude is NaN") << QJsonValue(
        QJsonObject { { QStringLiteral("latitude"), -33.9 }, { QStringLiteral("longitude"), 151.2 } })
                                        << -33.9 << 151.2 << missing << QString();
    // Zero is a valid coordinate and must stay distinct from an absent one, which is NaN.
    QTest::addRow("zero coordinates are not missing") << QJsonValue(QJsonObject {
        { QStringLiteral("latitude"), 0 }, { QStringLiteral("longitude"), 0 }, { QStringLiteral("altitude"), 0 } })
                                                      << 0.0 << 0.0 << 0.0 << QString();
    // Coordinates are handed on as given: 200 is neither clamped to 90 nor rejected.
    QTest::addRow("out of range kept unchanged")
        << QJsonValue(QJsonObject { { QStringLiteral("latitude"), 200 }, { QStringLiteral("longitude"), -720.5 } })
        << 200.0 << -720.5 << missing << QString();
    // Only JSON numbers count: "48.1" is not parsed and true does not become 1.
    QTest::addRow("coordinates as text are NaN")
        << QJsonValue(QJsonObject { { QStringLiteral("latitude"), QStringLiteral("48.1") },
                                    { QStringLiteral("longitude"), true },
                                    { QStringLiteral("altitude"), QJsonValue::Null } })
        << missing << missing << missing << QString();
    // The catalog would turn this text into "Haupteingang"; the original is expected.
    QTest::addRow("relevant text is not translated")
        << QJsonValue(QJsonObject { { QStringLiteral("relevantText"), QStringLiteral("Main entrance") } }) << missing
        << missing << missing << QStringLiteral("Main entrance");
    QTest::addRow("relevant text that is no text is empty")
        << QJsonValue(QJsonObject { { QStringLiteral("relevantText"), 3 } }) << missing << missing << missing
        << QString();
    // The string is not split into coordinates, yet the element still yields a location, one with
    // nothing set.
    QTest::addRow("element that is no object")
        << QJsonValue(QStringLiteral("48.1,11.5")) << missing << missing << missing << QString();
}

// Wraps the row's element in an array of one, so a junk element must give exactly one location
// too.
void tst_Barcodes::locations()
{
    QFETCH(QJsonValue, location);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, altitude);
    QFETCH(QString, relevantText);

    std::unique_ptr<Pass> pass = passWith({ { QStringLiteral("locations"), QJsonArray { location } } });
    QVERIFY(pass);
    const QList<Location> locations = pass->locations();
    QCOMPARE(locations.size(), 1);
    const Location &actual = locations.at(0);
    // QCOMPARE counts two NaNs as equal, so a NaN is checked explicitly as well.
    QCOMPARE(std::isnan(actual.latitude()), std::isnan(latitude));
    QCOMPARE(std::isnan(actual.longitude()), std::isnan(longitude));
    QCOMPARE(std::isnan(actual.altitude()), std::isnan(altitude));
    // QCOMPARE compares finite doubles with a relative tolerance; the zeros pass because both
    // sides are exactly 0.
    QCOMPARE(actual.latitude(), latitude);
    QCOMPARE(actual.longitude(), longitude);
    QCOMPARE(actual.altitude(), altitude);
    QCOMPARE(actual.relevantText(), relevantText);
}

// Elements keep their number and place: the 7 in the middle becomes a location without
// coordinates, so the one after it stays at index 2.
void tst_Barcodes::everyLocationIsKept()
{
    const QJsonArray array { QJsonObject { { QStringLiteral("latitude"), 1 } }, 7,
                             QJsonObject { { QStringLiteral("latitude"), 3 } } };
    std::unique_ptr<Pass> pass = passWith({ { QStringLiteral("locations"), array } });
    QVERIFY(pass);
    const QList<Location> locations = pass->locations();
    QCOMPARE(locations.size(), 3);
    QCOMPARE(locations.at(0).latitude(), 1.0);
    QVERIFY(std::isnan(locations.at(1).latitude()));
    QCOMPARE(locations.at(2).latitude(), 3.0);

    // A "locations" member that is an object is not read as a list of one; it gives no locations.
    std::unique_ptr<Pass> notAnArray
        = passWith({ { QStringLiteral("locations"), QJsonObject { { QStringLiteral("latitude"), 1 } } } });
    QVERIFY(notAnArray);
    QVERIFY(notAnArray->locations().isEmpty());
}

// An unset location has NaN coordinates, so it cannot be mistaken for the real point 0, 0.
void tst_Barcodes::defaultLocation()
{
    const Location location;
    QVERIFY(std::isnan(location.latitude()));
    QVERIFY(std::isnan(location.longitude()));
    QVERIFY(std::isnan(location.altitude()));
    QCOMPARE(location.relevantText(), QString());
}

// Four names map to their own types; the generic name and everything unrecognised give Generic.
void tst_Barcodes::transitType_data()
{
    QTest::addColumn<QJsonObject>("passJson");
    QTest::addColumn<BoardingPass::TransitType>("expected");

    // Builds a boarding pass whose type object holds the transit type, or is empty when the value
    // is undefined.
    const auto boardingPass = [](const QJsonValue &transitType) {
        QJsonObject typeObject;
        if (!transitType.isUndefined())
            typeObject.insert(QStringLiteral("transitType"), transitType);
        return PackageBuilder::passObject("boardingPass", typeObject);
    };

    QTest::addRow("Air") << boardingPass(QStringLiteral("PKTransitTypeAir")) << BoardingPass::Air;
    QTest::addRow("Boat") << boardingPass(QStringLiteral("PKTransitTypeBoat")) << BoardingPass::Boat;
    QTest::addRow("Bus") << boardingPass(QStringLiteral("PKTransitTypeBus")) << BoardingPass::Bus;
    QTest::addRow("Train") << boardingPass(QStringLiteral("PKTransitTypeTrain")) << BoardingPass::Train;
    QTest::addRow("the format's generic type")
        << boardingPass(QStringLiteral("PKTransitTypeGeneric")) << BoardingPass::Generic;
    QTest::addRow("different case") << boardingPass(QStringLiteral("pktransittypetrain")) << BoardingPass::Generic;
    QTest::addRow("number") << boardingPass(QJsonValue(3)) << BoardingPass::Generic;
    QTest::addRow("absent") << boardingPass(absent) << BoardingPass::Generic;
    // The lambda is called on the spot to build the row. The name is a valid one but sits beside
    // the "boardingPass" object, not in it, so it is ignored.
    QTest::addRow("given at the top level only") << [&] {
        QJsonObject object = boardingPass(absent);
        object.insert(QStringLiteral("transitType"), QStringLiteral("PKTransitTypeTrain"));
        return object;
    }() << BoardingPass::Generic;
    // insert() replaces the whole "boardingPass" object with a string. The key alone still makes
    // the pass a BoardingPass, as the cast in transitType() confirms.
    QTest::addRow("boarding pass member that is no object") << [&] {
        QJsonObject object = boardingPass(absent);
        object.insert(QStringLiteral("boardingPass"), QStringLiteral("PKTransitTypeAir"));
        return object;
    }() << BoardingPass::Generic;
}

void tst_Barcodes::transitType()
{
    QFETCH(QJsonObject, passJson);
    QFETCH(BoardingPass::TransitType, expected);

    std::unique_ptr<Pass> pass = passFrom(passJson);
    QVERIFY(pass);
    // The cast gives null for any other kind of pass, so it also checks that the right class was
    // created.
    const auto *boardingPass = qobject_cast<const BoardingPass *>(pass.get());
    QVERIFY(boardingPass);
    QCOMPARE(boardingPass->transitType(), expected);
    // Pins the number as well, so reordering the enum in a way that moves Generic fails here.
    if (expected == BoardingPass::Generic)
        QCOMPARE(int(boardingPass->transitType()), 4);
}

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// below, after the class.
QTEST_MAIN(tst_Barcodes)
#include "tst_barcodes.moc"
