/*
 * Checks that a FieldFormatter declared in QML gives the same texts as the C++ FieldFormatter with
 * equal settings. The first test loads a document whose properties are bindings on formatter
 * calls, compares them with C++ results or literals, then changes the formatter's zone and locale
 * and expects the bindings to follow. The second calls the beacon method directly on a pass with
 * many beacons to see where the list is cut. Both need the import path set on the engine before
 * the document is compiled.
 */
#include <zentrin/field.h>
#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>

#include "packagebuilder.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace Zentrin;

namespace {

std::unique_ptr<Pass> concertTicket()
{
    // The date is 17:30 UTC, which is 02:30 on the next day in Tokyo, so a formatter that ignored
    // its zone would show another day as well as another hour. The back field carries both markup
    // and a phone number, which the two sides of a pass treat differently.
    const QJsonObject eventTicket {
        { QStringLiteral("primaryFields"),
          QJsonArray { QJsonObject { { QStringLiteral("key"), QStringLiteral("doors") },
                                     { QStringLiteral("value"), QStringLiteral("2024-07-03T19:30+02:00") },
                                     { QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleFull") },
                                     { QStringLiteral("timeStyle"), QStringLiteral("PKDateStyleShort") } } } },
        { QStringLiteral("backFields"),
          QJsonArray { QJsonObject { { QStringLiteral("key"), QStringLiteral("help") },
                                     { QStringLiteral("value"), QStringLiteral("<b>Call</b> 030 1234567") } } } },
    };
    QJsonObject passJson = PackageBuilder::passObject("eventTicket", eventTicket);
    // "ORG" and "NEAR" are keys of the catalog added below, while "Open air" and "Exit" have no
    // entry there. The test can thus see both a translated text and one that passes through
    // unchanged.
    passJson.insert(QStringLiteral("organizationName"), QStringLiteral("ORG"));
    passJson.insert(QStringLiteral("eventLogoText"), QStringLiteral("Open air"));
    passJson.insert(QStringLiteral("locations"),
                    QJsonArray { QJsonObject { { QStringLiteral("latitude"), 52.5 },
                                               { QStringLiteral("longitude"), 13.4 },
                                               { QStringLiteral("relevantText"), QStringLiteral("NEAR") } } });
    passJson.insert(
        QStringLiteral("beacons"),
        QJsonArray {
            QJsonObject { { QStringLiteral("proximityUUID"), QStringLiteral("E2C56DB5-DFFB-48D2-B060-D0F5A71096E0") },
                          { QStringLiteral("relevantText"), QStringLiteral("NEAR") } },
            QJsonObject { { QStringLiteral("proximityUUID"), QStringLiteral("E2C56DB5-DFFB-48D2-B060-D0F5A71096E1") },
                          { QStringLiteral("relevantText"), QStringLiteral("Exit") } } });
    const QByteArray package = PackageBuilder()
                                   .addPassJson(passJson)
                                   .addFile(QStringLiteral("en.lproj/pass.strings"),
                                            "\"ORG\" = \"Konzerthaus\";\n\"NEAR\" = \"Am Eingang\";\n")
                                   .build();
    return std::unique_ptr<Pass>(Pass::fromData(package));
}

// Calling a method does not make a binding depend on the object's state, but reading a property
// does. The comma expressions therefore read formatter.revision first, discard it and yield the
// text, so that a change of settings evaluates them again. Bindings without that read are compared
// only before the settings change. JavaScript months count from 0, so month 6 in Date.UTC is July.
const QByteArray document = R"(
import QtQml
import ambrel.pkpass
import ambrel.pkpass.format 1.0

QtObject {
    property Pass pass
    property FieldFormatter formatter: FieldFormatter {
        locale: Qt.locale("de_DE")
        timeZone: "Asia/Tokyo"
    }
    readonly property string doors: formatter.revision, formatter.text(pass.primaryFields[0])
    readonly property string doorsRich: formatter.richText(pass.primaryFields[0])
    readonly property string help: formatter.backRichText(pass.backFields[0])
    readonly property string helpFront: formatter.richText(pass.backFields[0])
    readonly property string organization: formatter.organizationName(pass)
    readonly property string eventLogo: formatter.eventLogoText(pass)
    readonly property string description: formatter.description(pass)
    readonly property string logo: formatter.logoText(pass)
    readonly property string near: formatter.relevantText(pass, pass.locations[0])
    readonly property string nothing: formatter.organizationName(null)
    readonly property var beacons: formatter.beaconRelevantTexts(pass)
    readonly property date relevant: new Date(Date.UTC(2024, 6, 3, 17, 30))
    readonly property string relevantText: formatter.revision,
        formatter.dateText(relevant, FieldFormatter.Long, FieldFormatter.Short)
    readonly property string relevantDay: formatter.revision,
        formatter.dateText(relevant, FieldFormatter.Full, FieldFormatter.NoStyle)
    readonly property string relevantDefault: formatter.revision, formatter.dateText(relevant)
}
)";

} // namespace

class tst_FormatQml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatterInDocuments();
    void beaconTextsAreBounded();
};

void tst_FormatQml::formatterInDocuments()
{
    // Declared before the engine and the object so that it is destroyed after them: the object's
    // "pass" property holds a plain pointer to it.
    const std::unique_ptr<Pass> pass = concertTicket();
    QVERIFY(pass);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    QQmlComponent component(&engine);
    component.setData(document, QUrl(QStringLiteral("test.qml")));
    // The pass is set before the bindings are first evaluated. If it were assigned after creation,
    // they would first run with a null pass and fail on pass.primaryFields[0].
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({ { QStringLiteral("pass"), QVariant::fromValue(pass.get()) } }));
    QVERIFY2(object, qPrintable(component.errorString()));

    // The reference for the comparisons below. Comparing with it instead of fixed strings keeps
    // the test independent of the exact date patterns in the locale data.
    FieldFormatter expected { QLocale(QStringLiteral("de_DE")) };
    expected.setTimeZone(QTimeZone("Asia/Tokyo"));
    const Field doors = pass->primaryFields().value(0);
    const Field help = pass->backFields().value(0);
    QCOMPARE(object->property("doors").toString(), expected.text(doors));
    QCOMPARE(object->property("doorsRich").toString(), expected.richText(doors));
    QCOMPARE(object->property("help").toString(), expected.richText(help, FieldFormatter::Side::Back));
    // The national number 030 1234567 becomes +49301234567 in the link: the leading 0 gives way to
    // the country code 49.
    QVERIFY(object->property("help").toString().contains(u"<a href=\"tel:+49301234567\">"_qs));
    // The same field formatted for the front has its markup escaped and its number left as plain
    // text.
    QCOMPARE(object->property("helpFront").toString(), u"&lt;b&gt;Call&lt;/b&gt; 030 1234567"_qs);
    QCOMPARE(object->property("organization").toString(), u"Konzerthaus"_qs);
    QCOMPARE(object->property("eventLogo").toString(), u"Open air"_qs);
    QCOMPARE(object->property("description").toString(), pass->description());
    QCOMPARE(object->property("logo").toString(), QString());
    QCOMPARE(object->property("near").toString(), u"Am Eingang"_qs);
    // A null pass must give an empty text and not an error, since the document calls
    // organizationName(null).
    QCOMPARE(object->property("nothing").toString(), QString());
    QCOMPARE(object->property("beacons").toStringList(), QStringList({ u"Am Eingang"_qs, u"Exit"_qs }));
    // A date of a list role in the formatter's zone (past midnight in Tokyo) and styles.
    const QDateTime relevant(QDate(2024, 7, 3), QTime(17, 30), Qt::UTC);
    // 17:30 UTC plus nine hours is 02:30 on 4 July, hence the date and time looked for below.
    const QString relevantText = object->property("relevantText").toString();
    QCOMPARE(relevantText, expected.dateTimeText(relevant, FieldStyle::DateStyle::Long, FieldStyle::DateStyle::Short));
    QVERIFY2(relevantText.contains(u"4. Juli 2024"_qs) && relevantText.contains(u"02:30"_qs), qPrintable(relevantText));
    const QString relevantDay = object->property("relevantDay").toString();
    // 4 July 2024 is a Thursday and 3 July a Wednesday, so the weekday also shows that the zone
    // was applied. NoStyle must leave the time out.
    QVERIFY2(relevantDay.contains(u"Donnerstag"_qs) && !relevantDay.contains(u"02:30"_qs), qPrintable(relevantDay));
    QCOMPARE(object->property("relevantDefault").toString(), expected.dateTimeText(relevant));

    // A binding that reads the revision follows the formatter's settings.
    QObject *formatter = object->property("formatter").value<QObject *>();
    QVERIFY(formatter);
    // Kept to prove that the text really changes: 02:30 in Tokyo is 13:30 on the day before in New
    // York. Equality with the reference alone would also hold if both formatters ignored the zone.
    const QString inTokyo = object->property("doors").toString();
    // setProperty() returns false for a property the class does not declare, so the check also
    // catches a wrong name.
    QVERIFY(formatter->setProperty("timeZone", u"America/New_York"_qs));
    expected.setTimeZone(QTimeZone("America/New_York"));
    QCOMPARE(object->property("doors").toString(), expected.text(doors));
    QVERIFY(object->property("doors").toString() != inTokyo);
    QVERIFY(formatter->setProperty("locale", QLocale(QStringLiteral("fr_FR"))));
    expected.setLocale(QLocale(QStringLiteral("fr_FR")));
    QCOMPARE(object->property("doors").toString(), expected.text(doors));
    // An unknown zone is the system's.
    QVERIFY(formatter->setProperty("timeZone", u"Nowhere/Atlantis"_qs));
    // A default-constructed QTimeZone is invalid, and the C++ formatter is expected to treat it as
    // the QML one treats an unknown name.
    expected.setTimeZone(QTimeZone());
    QCOMPARE(object->property("doors").toString(), expected.text(doors));
    // The property reads back the name as it was set, even though another zone is in effect.
    QCOMPARE(formatter->property("timeZone").toString(), u"Nowhere/Atlantis"_qs);
}

void tst_FormatQml::beaconTextsAreBounded()
{
    // The texts are the indexes 0 to 99, so the result shows which beacons were kept. All share
    // one UUID, which must not merge them.
    QJsonArray beacons;
    for (int i = 0; i < 100; ++i)
        beacons.append(
            QJsonObject { { QStringLiteral("proximityUUID"), QStringLiteral("E2C56DB5-DFFB-48D2-B060-D0F5A71096E0") },
                          { QStringLiteral("relevantText"), QString::number(i) } });
    QJsonObject passJson = PackageBuilder::passObject("generic");
    passJson.insert(QStringLiteral("beacons"), beacons);
    const std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(passJson)));
    QVERIFY(pass);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    QQmlComponent component(&engine);
    component.setData("import ambrel.pkpass.format\nFieldFormatter {}\n", QUrl(QStringLiteral("bounded.qml")));
    std::unique_ptr<QObject> formatter(component.create());
    QVERIFY2(formatter, qPrintable(component.errorString()));
    QStringList texts;
    // invokeMethod() finds the method by the type names given here, so the pass must be spelled
    // with its namespace. It returns false when nothing matches.
    QVERIFY(QMetaObject::invokeMethod(formatter.get(), "beaconRelevantTexts", Q_RETURN_ARG(QStringList, texts),
                                      Q_ARG(Zentrin::Pass *, pass.get())));
    // The first 64 of the 100 texts are kept in order, "0" to "63", and the other 36 are dropped.
    QCOMPARE(texts.size(), 64);
    QCOMPARE(texts.first(), u"0"_qs);
    QCOMPARE(texts.last(), u"63"_qs);
}

// The Q_OBJECT class is declared in a source file, so its moc output has to be included here for
// the meta-object code to be compiled.
QTEST_MAIN(tst_FormatQml)
#include "tst_formatqml.moc"
