/*
 * Checks what the PassContent QML type offers to bindings by evaluating short QML expressions
 * against passes built in memory. An event ticket and a boarding pass are loaded once, before the
 * tests, and shared by them, so the tests must only read them. Most checks go through create(),
 * which compiles the expression inside a PassContent on the one shared engine; the test then reads
 * the object's result property and compares it. The engine needs the import path of the built
 * module before the first component is compiled, so initTestCase() sets it first.
 */
#include <zentrin/pass.h>

#include "packagebuilder.h"
#include "realpasses.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

using namespace Zentrin;

namespace {

// Puts each error on a line of its own. Besides the warnings, passIsRequired() searches this text,
// so it has to keep the full message of each error.
QString errorText(const QQmlComponent &component)
{
    QStringList lines;
    for (const QQmlError &error : component.errors())
        lines.append(error.toString());
    return lines.join(u'\n');
}

std::unique_ptr<Pass> load(const QByteArray &passJson)
{
    std::unique_ptr<Pass> pass(
        Pass::fromData(PackageBuilder()
                           .addFile(QStringLiteral("pass.json"), passJson)
                           .addFile(QStringLiteral("en.lproj/pass.strings"), "\"logo_text\" = \"Season 26\";")
                           .addFile(QStringLiteral("personalization.json"), R"({"description":"Join Example Rewards"})")
                           .build()));
    // QVERIFY cannot serve here, as it returns without a value from the function it stands in.
    // qFatal ends the whole run instead, so callers may use the pointer without testing it.
    if (!pass)
        qFatal("fixture package failed to load");
    return pass;
}

} // namespace

class tst_QmlContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsNewData_data();
    void readsNewData();
    void posterContent();
    void passIsRequired();
    void baseModuleUnchanged();

private:
    std::unique_ptr<QObject> create(const QByteArray &body, Pass *pass);

    // Declared before the passes, so it is destroyed after them: members go in reverse order.
    QQmlEngine m_engine;
    std::unique_ptr<Pass> m_event;
    std::unique_ptr<Pass> m_boarding;
};

void tst_QmlContent::initTestCase()
{
    m_engine.addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    m_event = load(eventTicketJson());
    m_boarding = load(boardingPassJson());
}

// Returns null after printing the errors, both when the text does not compile and when the object
// cannot be created, so callers check the result with QVERIFY. The object only refers to the pass,
// which must outlive it.
std::unique_ptr<QObject> tst_QmlContent::create(const QByteArray &body, Pass *pass)
{
    QQmlComponent component(&m_engine);
    // The body lands between the braces of PassContent, so it can declare properties and use the
    // type's own members unqualified. The body "readonly property var result: nfc.message" thus
    // reads the nfc of this object. The URL names no real file; it shows up in error messages.
    component.setData("import QtQml\nimport ambrel.pkpass\nimport ambrel.pkpass.content\nPassContent {\n" + body
                          + "\n}\n",
                      QUrl(QStringLiteral("test.qml")));
    if (!component.isReady()) {
        qWarning().noquote() << errorText(component);
        return nullptr;
    }
    // The pass has to go in as an initial property: it is a required one, and setting it after
    // creation would come too late, as passIsRequired() shows.
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({ { QStringLiteral("pass"), QVariant::fromValue(pass) } }));
    if (!object)
        qWarning().noquote() << errorText(component);
    return object;
}

// Each row names the pass to use, an expression evaluated inside PassContent and the value it must
// give. A new property needs only a new row here.
void tst_QmlContent::readsNewData_data()
{
    QTest::addColumn<bool>("boarding");
    QTest::addColumn<QByteArray>("expression");
    // A QVariant, because the expressions give strings, numbers and booleans. Numbers compare by
    // value, so an int 4 also matches a 4 that arrives as a double.
    QTest::addColumn<QVariant>("expected");

    // The name goes through "%s", so a percent sign in it would not be taken for a format.
    const auto row = [](const char *name, bool boarding, const char *expression, const QVariant &expected) {
        QTest::addRow("%s", name) << boarding << QByteArray(expression) << expected;
    };
    row("catalog in use", false, "catalogLanguage", QStringLiteral("en"));
    row("catalogs offered", false, "catalogLanguages.join(',')", QStringLiteral("en"));
    row("relevant dates", true, "relevantDates.length", 4);
    row("an interval", true, "relevantDates[1].isInterval && relevantDates[1].endDate > relevantDates[1].startDate",
        true);
    // An undefined result would reach C++ as an invalid QVariant, so this row and the similar ones
    // compare in JavaScript and expect a plain true.
    row("a moment has no start", true, "relevantDates[0].startDate === undefined", true);
    // Major 0 is a value of its own. Together with the next row this keeps it apart from a missing
    // major, which a mere test for truth would treat alike.
    row("beacon with major 0", true, "beacons[0].major", 0);
    row("beacon without major", true, "beacons[1].major === undefined", true);
    row("beacon UUID", true, "beacons[1].proximityUuid", QStringLiteral("F7826DA6-4FA2-4E98-8024-BC5B71E0893E"));
    row("NFC message", false, "nfc.message", QStringLiteral("TICKET-0815-ENTRY"));
    row("NFC authentication", false, "nfc.requiresAuthentication", true);
    row("no NFC", true, "nfc.isPresent", false);
    row("semantic flight", true, "semantics.flightCode", QStringLiteral("EX123"));
    row("semantic seat", false, "semantics.seats[1].seatIdentifier", QStringLiteral("N2-14-8"));
    row("semantic tag no accessor reads", false, "semantics.airplay.length", 1);
    // getTime() gives milliseconds as a JavaScript number, hence the cast to double. 10:45 at
    // seven hours behind UTC is 17:45 UTC; a parser that dropped the zone would miss by seven
    // hours.
    row("semantic date with a lenient zone", true, "semanticDates.currentDepartureDate.getTime()",
        double(QDateTime(QDate(2026, 7, 3), QTime(10, 45), Qt::OffsetFromUTC, -7 * 3600).toMSecsSinceEpoch()));
    // 20:30 at two hours ahead of UTC is 18:30 UTC.
    row("semantic date without a colon in the zone", false, "semanticDates.eventEndDate.getTime()",
        double(QDateTime(QDate(2026, 8, 15), QTime(20, 30), Qt::OffsetFromUTC, 2 * 3600).toMSecsSinceEpoch()));
    row("date inside the start info", false, "semanticDates.eventStartDateInfo !== undefined", true);
    row("absent date tag", true, "semanticDates.eventStartDate === undefined", true);
    row("team", true, "teamIdentifier", QStringLiteral("A1B2C3D4E5"));
    row("launch URL", true, "appLaunchUrl.toString()", QStringLiteral("exampleair://boarding/EX123"));
    row("store identifiers", true, "associatedStoreIdentifiers.join(',')", QStringLiteral("123456789,42"));
    row("user info", false, "userInfo.tags[0]", QStringLiteral("vip"));
    row("sharing prohibited", true, "isSharingProhibited", true);
    row("style schemes", false, "appearance.preferredStyleSchemes[0]", QStringLiteral("posterEventTicket"));
    // Given as false and not given at all are different answers, so this row and the next go
    // together.
    row("strip shine given", false, "appearance.suppressesStripShine", false);
    row("strip shine absent", true, "appearance.suppressesStripShine === undefined", true);
    row("event logo text translated", false, "appearance.eventLogoText", QStringLiteral("Season 26"));
    row("links by key", false, "links.bagPolicyURL", QStringLiteral("https://example.com/bags"));
    row("upcoming event", false, "upcomingEvents[0].name", QStringLiteral("Second match"));
    row("upcoming event links", false, "upcomingEvents[1].links.sellURL",
        QStringLiteral("https://example.com/m3/sell"));
    row("upcoming event field", false, "upcomingEvents[0].additionalInfoFields[0].label", QStringLiteral("Kick-off"));
    row("featured action", false, "featuredActions[0].type", QStringLiteral("viewSchedule"));
    row("personalization", false, "personalization.description", QStringLiteral("Join Example Rewards"));
    row("additional info field", false, "additionalInfoFields[0].valueDisplayString", QStringLiteral("Lot P3"));
    row("footer field", false, "footerFields.length", 1);
    row("field date style", false, "fieldStyle(pass.headerFields[0]).dateStyle", QStringLiteral("Medium"));
    row("field time style", false, "fieldStyle(pass.headerFields[0]).timeStyle", QStringLiteral("NoStyle"));
    row("field number style", false, "fieldStyle(pass.auxiliaryFields[3]).numberStyle", QStringLiteral("Percent"));
    row("field row", false, "fieldStyle(pass.auxiliaryFields[1]).row", 1);
    row("no row", false, "fieldStyle(pass.auxiliaryFields[2]).row === undefined", true);
    // An empty list is not the same as no list: this field yields no detectors, while the primary
    // field two rows on yields all four. Joining the names makes their order part of the check.
    row("no detectors", false, "fieldStyle(pass.backFields[0]).dataDetectorTypes.length", 0);
    row("all detectors by default", false, "fieldStyle(pass.primaryFields[0]).dataDetectorTypes.join(',')",
        QStringLiteral("PhoneNumber,Link,Address,CalendarEvent"));
    // Greater than zero, not zero or more: the link has to follow other text, and both -1 for a
    // missing link and 0 for one at the very start fail.
    row("attributed value", true, "attributedValue(pass.backFields[0]).indexOf('<a href') > 0", true);
    row("no attributed value", true, "attributedValue(pass.primaryFields[0]) === undefined", true);
    row("field semantics", true, "fieldSemantics(pass.headerFields[0]).departureGate", QStringLiteral("B7"));
    row("newer symbology", false, "symbology(pass.barcodes[0])", QStringLiteral("EAN13"));
    row("pass.json: a key nothing models", true, "passJson.businessChatIdentifier", QStringLiteral("chat-123"));
    row("pass.json: a nested value", false, "passJson.nfc.message", QStringLiteral("TICKET-0815-ENTRY"));
    // Turning the objects into one JSON string lets a single search reach their nested values too.
    row("no authentication token anywhere", false,
        "JSON.stringify([nfc, semantics, appearance, links, userInfo]).indexOf('vxwxd7J8') < 0", true);
}

void tst_QmlContent::readsNewData()
{
    QFETCH(bool, boarding);
    QFETCH(QByteArray, expression);
    QFETCH(QVariant, expected);

    const std::unique_ptr<QObject> object
        = create("readonly property var result: " + expression, boarding ? m_boarding.get() : m_event.get());
    QVERIFY(object);
    QCOMPARE(object->property("result"), expected);
    // Handing an object to QML can pass its ownership to the JavaScript engine. The garbage
    // collector could then delete a pass that m_event also deletes, so the event pass is checked
    // after each row, the boarding rows included.
    QCOMPARE(QQmlEngine::objectOwnership(m_event.get()), QQmlEngine::CppOwnership);
}

// A Poster Generic pass beside its classic fallback: the layout, the poster's sections
// and its newer keys.
void tst_QmlContent::posterContent()
{
    // The pass carries two sets of fields. The storeCard's "balance" must stay what
    // pass.primaryFields gives, while the two primary fields of posterGeneric appear under
    // posterFields.
    const std::unique_ptr<Pass> poster = load(R"json({"formatVersion": 1, "description": "Membership",
  "stripColor": "rgb(200, 160, 40)",
  "featuredActions": [{"identifier": "visit", "type": "place", "placeIdentifier": "I8A3F2C6D5E4B1A09"}],
  "storeCard": {"primaryFields": [{"key": "balance", "value": "25 points"}]},
  "posterGeneric": {"primaryFields": [{"key": "name", "value": "Ada Lovelace"}, {"key": "tier", "value": "Gold"}],
                    "footerFields": [{"key": "foot", "value": "Valid at every club"}]}})json");
    // One list gathers all the answers, so the pass is compiled against a single object. Its
    // numbers become strings in toStringList(): two primary fields read as "2", and the back
    // section the poster lacks as "0".
    const std::unique_ptr<QObject> object
        = create("readonly property var result: [layout, posterFields.primary.length, "
                 "posterFields.primary[1].valueDisplayString,"
                 " posterFields.footer[0].value, posterFields.back.length, pass.primaryFields[0].key,"
                 " appearance.stripColor.toString(), featuredActions[0].placeIdentifier]",
                 poster.get());
    QVERIFY(object);
    // The colour is rgb(200, 160, 40) written in hex: 200 is c8, 160 is a0 and 40 is 28.
    QCOMPARE(object->property("result").toStringList(),
             QStringList({ QStringLiteral("PosterGeneric"), QStringLiteral("2"), QStringLiteral("Gold"),
                           QStringLiteral("Valid at every club"), QStringLiteral("0"), QStringLiteral("balance"),
                           QStringLiteral("#c8a028"), QStringLiteral("I8A3F2C6D5E4B1A09") }));

    const std::unique_ptr<QObject> event = create("readonly property var result: layout", m_event.get());
    QCOMPARE(event->property("result"), QVariant(QStringLiteral("PosterEventTicket")));
    // Without a poster, posterFields must still be an object: reading header of undefined would
    // raise an error and leave no list to compare.
    const std::unique_ptr<QObject> classic
        = create("readonly property var result: [layout, posterFields.header === undefined]", m_boarding.get());
    QCOMPARE(classic->property("result").toStringList(),
             QStringList({ QStringLiteral("Classic"), QStringLiteral("true") }));
}

// The text compiles, but create() passes no initial properties, so the object must fail to come
// into being and the error must name what is missing.
void tst_QmlContent::passIsRequired()
{
    QQmlComponent component(&m_engine);
    component.setData("import ambrel.pkpass.content\nPassContent {}\n", QUrl(QStringLiteral("test.qml")));
    const std::unique_ptr<QObject> object(component.create());
    QVERIFY(!object);
    QVERIFY2(errorText(component).contains(QLatin1String("pass")), qPrintable(errorText(component)));
}

void tst_QmlContent::baseModuleUnchanged()
{
    // The base module does not know the new type.
    QQmlComponent component(&m_engine);
    component.setData("import ambrel.pkpass\nPassContent {}\n", QUrl(QStringLiteral("test.qml")));
    QVERIFY(component.isError());
    // The build's qmldir has to name the content module. The newline in the comparison ends the
    // name, so a longer module name with the same beginning would fail.
    QFile qmldir(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH "/ambrel/pkpass/content/qmldir"));
    QVERIFY(qmldir.open(QIODevice::ReadOnly));
    QVERIFY(qmldir.readAll().startsWith("module ambrel.pkpass.content\n"));
}

// The generated moc code is included below because the class with Q_OBJECT is declared in a source
// file, not in a header.
QTEST_MAIN(tst_QmlContent)

#include "tst_qmlcontent.moc"
