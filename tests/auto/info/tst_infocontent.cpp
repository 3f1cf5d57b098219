/*
 * Runs the info tool on packages built in a temporary directory and checks both of its outputs,
 * the JSON report and the text summary. `initTestCase` writes an event ticket and a boarding pass,
 * runs the tool twice on each and keeps the parsed reports and the summaries. The two table tests
 * look up one value or one line per row in those kept results and start no process of their own.
 * The other tests run the tool again, on a kept package or on one built for a special case.
 * Because of the shared results, `initTestCase` has to succeed before anything else can run.
 */
#include "packagebuilder.h"
#include "realpasses.h"
#include "testimage.h"
#include "toolrun.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Has to occur in `eventTicketJson()`; `tokenNeverShown` checks this first, since otherwise its
// searches for the value would succeed on a pass that never held it.
const QByteArray token = "vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc";

ToolRun runInfo(const QStringList &arguments)
{
    // QStringLiteral takes only a literal, so the build has to define ZENTRIN_INFO as a quoted
    // string; a path computed at run time would not compile here.
    return runTool(QStringLiteral(ZENTRIN_INFO), arguments, toolEnvironment());
}

// The value at a path such as "fields.header[0].style.dateStyle"; undefined when absent.
QJsonValue valueAt(const QJsonValue &root, const QString &path)
{
    // A step that finds nothing does not stop the walk: `toObject()` or `toArray()` on a value of
    // another kind gives an empty container, and a lookup there gives undefined again. Undefined
    // differs from null in a comparison, so a row that expects null demands that the key is
    // present.
    QJsonValue value = root;
    for (const QString &step : path.split(u'.')) {
        // For "header[0]" the bracket is at 6, so the key is "header", and `mid(7)` gives "0]",
        // which loses its last character and reads as index 0. A step can hold one index only.
        const qsizetype bracket = step.indexOf(u'[');
        const QString key = bracket < 0 ? step : step.left(bracket);
        // Empty when a step starts with its bracket, as in "[0]"; the index then applies to the
        // value reached so far.
        if (!key.isEmpty())
            value = value.toObject().value(key);
        if (bracket >= 0)
            value = value.toArray().at(step.mid(bracket + 1).chopped(1).toInt());
    }
    return value;
}

// The catalog and the sign-up file are there for particular rows: "Season 26" is expected back as
// the event logo text, `en` as the language in use, and the description as the sign-up text.
QByteArray eventTicketPackage()
{
    return PackageBuilder()
        .addFile(u"pass.json"_s, eventTicketJson())
        .addFile(u"en.lproj/pass.strings"_s, "\"logo_text\" = \"Season 26\";")
        .addFile(
            u"personalization.json"_s,
            R"({"description":"Join Example Rewards","requiredPersonalizationFields":["PKPassPersonalizationFieldName"]})")
        .build();
}

} // namespace

// QtTest runs the private slots in the order of their declaration and calls a slot ending in
// `_data` to fill the table for the test of the same name. If `initTestCase` fails, none of the
// tests run.
class tst_InfoContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void json_data();
    void json();
    void text_data();
    void text();
    void tokenNeverShown();
    void catalogInUse_data();
    void catalogInUse();
    void upcomingEventInItsZone();
    void posterPass();

private:
    QString write(const QString &name, const QByteArray &bytes);

    // Lives as long as the test object, so packages written by `initTestCase` can be read again
    // later, as `tokenNeverShown` does with event.pkpass. The directory is removed with the
    // object.
    QTemporaryDir m_dir;
    // These four are filled once by `initTestCase` and only read afterwards; a test that changed
    // them would affect the rows after it.
    QJsonObject m_event;
    QJsonObject m_boarding;
    QString m_eventText;
    QString m_boardingText;
};

// Returns the path of the written file. The same name may be used again, as each row of
// `catalogInUse` does, because the tool has finished with the earlier file by then.
QString tst_InfoContent::write(const QString &name, const QByteArray &bytes)
{
    const QString path = writeFixtureFile(m_dir.filePath(name), bytes);
    // QVERIFY leaves the function with a plain `return`, which does not compile in one that
    // returns a string, so a failed write ends the whole process instead.
    if (path.isEmpty())
        qFatal("cannot write a fixture file");
    return path;
}

void tst_InfoContent::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString event = write(u"event.pkpass"_s, eventTicketPackage());
    const QString boarding = write(u"boarding.pkpass"_s,
                                   PackageBuilder()
                                       .addFile(u"pass.json"_s, boardingPassJson())
                                       .addFile(u"en.lproj/pass.strings"_s, "\"city_zurich\" = \"Zurich\";")
                                       .build());
    // Each tuple holds a path and pointers to the two members to fill, so one body serves both
    // packages. The tuples must have the same type for the braced list to be deduced.
    for (const auto &[path, json, text] :
         { std::tuple { event, &m_event, &m_eventText }, std::tuple { boarding, &m_boarding, &m_boardingText } }) {
        const ToolRun report = runInfo({ u"--json"_s, path });
        QCOMPARE(report.exitCode, 0);
        *json = report.json().object();
        // A document without an object at its top gives an empty object here. Stopping now reports
        // that once instead of as a failure in every row.
        QVERIFY(!json->isEmpty());
        // Without `--json` the tool writes the text summary, so this second run covers the other
        // output.
        const ToolRun summary = runInfo({ path });
        QCOMPARE(summary.exitCode, 0);
        *text = QString::fromUtf8(summary.out);
    }
}

// Each row names a package, a path for `valueAt` and the expected value. Rows that expect null are
// as important as the others: they fix how the report shows something the pass does not give.
void tst_InfoContent::json_data()
{
    QTest::addColumn<bool>("boarding");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("expected");

    // `addRow` takes a printf format, so the name goes through "%s" and may contain a percent
    // sign. The `QJsonValue` parameter lets rows pass numbers, booleans and strings directly.
    const auto row = [](const char *name, bool boarding, const char *path, const QJsonValue &expected) {
        QTest::addRow("%s", name) << boarding << QString::fromLatin1(path) << expected;
    };
    // Matches only a key that is present with the value null. If the report dropped the key,
    // `valueAt` would give undefined and the row would fail.
    const QJsonValue null(QJsonValue::Null);
    row("catalog in use", false, "language", u"en"_s);
    // The 4 is the number of entries, not a value in the report; `json` treats this one path
    // separately.
    row("relevant dates", true, "relevantDates", 4);
    // Moments are compared as text, offset included: 08:00 at -07:00 is 15:00 UTC, but a report
    // that wrote it as 15:00Z would fail.
    row("a moment", true, "relevantDates[0].date.iso", u"2026-07-03T08:00:00-07:00"_s);
    row("an interval", true, "relevantDates[1].endDate.iso", u"2026-07-03T21:00:00+01:00"_s);
    // Zero is a valid major number and has to stay distinct from a missing one, which the next row
    // expects as null.
    row("beacon major 0", true, "beacons[0].major", 0);
    row("beacon without major", true, "beacons[1].major", null);
    row("beacon UUID", true, "beacons[2].proximityUuid", u"B9407F30-F5F8-466E-AFF9-25556B57FE6D"_s);
    row("NFC message shown", false, "nfc.message", u"TICKET-0815-ENTRY"_s);
    row("NFC key", false, "nfc.encryptionPublicKey", u"MDkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDIgAC"_s);
    row("NFC authentication", false, "nfc.requiresAuthentication", true);
    row("no NFC", true, "nfc", null);
    row("semantic tag", true, "semantics.flightCode", u"EX123"_s);
    // Guards against a report assembled from the known accessors alone, which would lose this tag.
    row("semantic tag no accessor reads", true, "semantics.eventLiveMessage", u"not read by any accessor"_s);
    row("semantic seat", false, "semantics.seats[1].seatIdentifier", u"N2-14-8"_s);
    row("field semantics", true, "fields.header[0].semantics.departureGate", u"B7"_s);
    row("field date style", false, "fields.header[0].style.dateStyle", u"Medium"_s);
    row("field time style", false, "fields.header[0].style.timeStyle", u"NoStyle"_s);
    row("field zone", false, "fields.header[0].style.ignoresTimeZone", true);
    row("field relative", false, "fields.secondary[0].style.isRelative", true);
    row("field row", false, "fields.auxiliary[1].style.row", 1);
    row("field without row", false, "fields.auxiliary[2].style.row", null);
    row("field number style", false, "fields.auxiliary[3].style.numberStyle", u"Percent"_s);
    row("field detectors", true, "fields.back[0].style.dataDetectorTypes[0]", u"PhoneNumber"_s);
    // This row and the next read the same field: the markup is reported under one key and the
    // plain value under another, so neither replaces the other.
    row("field attributed value", true, "fields.back[0].attributedValue",
        u"Call +1 555 0100 or see <a href='https://example.com'>example.com</a>"_s);
    row("field plain value beside its markup", true, "fields.back[0].rawValue",
        u"Call +1 555 0100 or see https://example.com"_s);
    row("field without attributed value", true, "fields.header[0].attributedValue", null);
    row("additional info section", false, "fields.additionalInfo[0].key", u"parking"_s);
    row("footer section", false, "fields.footer[0].value", u"Enjoy the match"_s);
    // Both this row and the next look at the first barcode. `symbology` names the code while
    // `format` stays "Invalid", so the two keys must not be derived from each other.
    row("newer symbology", false, "barcodes[0].symbology", u"EAN13"_s);
    row("format stays as specified", false, "barcodes[0].format", u"Invalid"_s);
    row("team", true, "teamIdentifier", u"A1B2C3D4E5"_s);
    row("launch URL", true, "appLaunchUrl", u"exampleair://boarding/EX123"_s);
    row("store identifiers", true, "associatedStoreIdentifiers[1]", 42);
    row("event guide apps", false, "auxiliaryStoreIdentifiers[0]", 555000111);
    row("sharing", true, "sharingProhibited", true);
    row("user info", false, "userInfo.customer", 77);
    row("no user info", true, "userInfo", null);
    row("schemes", false, "appearance.preferredStyleSchemes[0]", u"posterEventTicket"_s);
    row("footer colour", false, "appearance.footerBackgroundColor", u"#0050a0"_s);
    // Here the pass says false, and the next row expects null where the pass says nothing. Writing
    // false for both would lose that difference.
    row("automatic colours", false, "appearance.usesAutomaticColors", false);
    row("automatic colours absent", true, "appearance.usesAutomaticColors", null);
    row("strip shine", false, "appearance.suppressesStripShine", false);
    // Comes from the `en` catalog added in `eventTicketPackage`, so this row also covers
    // translation.
    row("event logo text", false, "appearance.eventLogoText", u"Season 26"_s);
    row("links", true, "links.changeSeatURL", u"https://example.com/seat"_s);
    row("upcoming event", false, "upcomingEvents[0].name", u"Second match"_s);
    row("upcoming event links", false, "upcomingEvents[1].links.sellURL", u"https://example.com/m3/sell"_s);
    // Expected without a scheme in front; completing the address would break this row and its
    // counterpart in `text_data`.
    row("featured action", false, "featuredActions[0].url", u"www.example.com/schedule"_s);
    row("sign-up form", false, "personalization.description", u"Join Example Rewards"_s);
    row("no sign-up form", true, "personalization", null);
}

void tst_InfoContent::json()
{
    QFETCH(bool, boarding);
    QFETCH(QString, path);
    QFETCH(QJsonValue, expected);

    const QJsonObject &report = boarding ? m_boarding : m_event;
    // `valueAt` would return the whole array here, which can never equal a number, so its size is
    // compared instead.
    if (path == u"relevantDates"_s)
        QCOMPARE(QJsonValue(report.value(path).toArray().size()), expected);
    else
        QCOMPARE(valueAt(report, path), expected);
}

// The rows hold exact pieces of the summary, spacing included. The newline at the end closes the
// value: "row 1\n" does not match a line that says "row 12".
void tst_InfoContent::text_data()
{
    QTest::addColumn<bool>("boarding");
    QTest::addColumn<QString>("line");

    const auto row = [](const char *name, bool boarding, const char *line) {
        QTest::addRow("%s", name) << boarding << QString::fromUtf8(line);
    };
    // Values start after 21 characters whatever the indent: 2 + 3 + 16 for "NFC", 4 + 14 + 3 for
    // "authentication", 2 + 18 + 1 for "Sharing prohibited". A change to the column width breaks
    // nearly all of these rows.
    row("NFC message", false, "  NFC                TICKET-0815-ENTRY\n");
    row("NFC authentication", false, "    authentication   required\n");
    row("semantic tag", true, "    flightCode       EX123\n");
    row("field style", false, "      style          date Medium, time NoStyle, in its own zone\n");
    row("field row", false, "      style          row 1\n");
    row("field tags", true, "      tags           {\"departureGate\":\"B7\"}\n");
    // Two lines in one string, so the field has to stand directly below its section heading.
    row("newer section", false, "  Additional info fields\n    PARKING          Lot P3\n");
    row("symbology", false, "    EAN13            4006381333931\n");
    // The major number 0 has to be printed, not left out as if it were missing.
    row("beacon", true, "    E2C56DB5-DFFB-48D2-B060-D0F5A71096E0 major 0 minor 7 Gate B7\n");
    row("catalog", false, "  Catalog            en (packaged: en)\n");
    row("team", true, "  Team ID            A1B2C3D4E5\n");
    row("sharing", true, "  Sharing prohibited yes\n");
    // The text form of a value that the pass leaves open; it must not read as "no".
    row("strip shine", true, "  Strip shine off    not given\n");
    row("link", true, "    changeSeatURL    https://example.com/seat\n");
    row("upcoming event", false, "    Cup match        date to be announced\n");
    row("featured action", false, "    viewSchedule     www.example.com/schedule\n");
    row("sign-up", false, "  Sign-up            Join Example Rewards\n");
    // Expects compact JSON on one line, with "customer" before "tags".
    row("user info", false, "  User info          {\"customer\":77,\"tags\":[\"vip\"]}\n");
}

void tst_InfoContent::text()
{
    QFETCH(bool, boarding);
    QFETCH(QString, line);
    const QString &report = boarding ? m_boardingText : m_eventText;
    // Prints the whole summary on failure, because a difference in spacing cannot be seen from the
    // missing line alone.
    QVERIFY2(report.contains(line), qPrintable(report));
}

void tst_InfoContent::tokenNeverShown()
{
    QVERIFY(eventTicketJson().contains(token));
    QVERIFY(!m_eventText.toUtf8().contains(token));
    // A fresh run, because `initTestCase` keeps neither the raw JSON bytes nor the error output,
    // and both are searched here.
    const ToolRun json = runInfo({ u"--json"_s, m_dir.filePath(u"event.pkpass"_s) });
    QVERIFY(!json.out.contains(token));
    QVERIFY(!json.err.contains(token));
    // The report says that a token exists without giving it, so a reader can still tell the two
    // kinds of pass apart.
    QCOMPARE(json.json().object().value("hasAuthenticationToken"_L1), QJsonValue(true));
}

// Separates two things in the report: `catalogs` lists the languages packaged, `language` names
// the one in use. The first row has them differ, with `en` listed but null in use.
void tst_InfoContent::catalogInUse_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QJsonValue>("language");
    QTest::addColumn<QStringList>("catalogs");

    const QByteArray passJson = R"({"formatVersion":1,"description":"d","generic":{}})";
    const QByteArray strings = "\"d\" = \"x\";";
    QTest::addRow("an unreadable English catalog is none used")
        << PackageBuilder()
               .addFile(u"pass.json"_s, passJson)
               .addUnreadableFile(u"en.lproj/pass.strings"_s, "\"description\" = \"unreadable text\";")
               .build()
        << QStringList() << QJsonValue(QJsonValue::Null) << QStringList { u"en"_s };
    // The option is spelled with a hyphen and the folder with an underscore. The regional folder
    // has to win over plain `pt`, and the report gives the folder's spelling.
    QTest::addRow("a regional folder by --lang")
        << PackageBuilder()
               .addFile(u"pass.json"_s, passJson)
               .addFile(u"pt.lproj/pass.strings"_s, strings)
               .addFile(u"pt_BR.lproj/pass.strings"_s, strings)
               .build()
        << QStringList { u"--lang"_s, u"pt-BR"_s } << QJsonValue(u"pt_BR"_s) << QStringList { u"pt"_s, u"pt_BR"_s };
    // `de.lproj` has no pass.strings, so only `en` may be listed. The PNG holds plain text, and
    // the run still has to exit with 0.
    QTest::addRow("a folder of pictures only is no catalog")
        << PackageBuilder()
               .addFile(u"pass.json"_s, passJson)
               .addFile(u"de.lproj/logo.png"_s, "not a picture")
               .addFile(u"en.lproj/pass.strings"_s, strings)
               .build()
        << QStringList() << QJsonValue(u"en"_s) << QStringList { u"en"_s };
}

void tst_InfoContent::catalogInUse()
{
    QFETCH(QByteArray, package);
    QFETCH(QStringList, options);
    QFETCH(QJsonValue, language);
    QFETCH(QStringList, catalogs);

    const ToolRun run = runInfo(options + QStringList { u"--json"_s, write(u"catalog.pkpass"_s, package) });
    QCOMPARE(run.exitCode, 0);
    const QJsonObject report = run.json().object();
    QCOMPARE(report.value("language"_L1), language);
    // The comparison depends on order, so `pt` has to come before `pt_BR`.
    QCOMPARE(report.value("catalogs"_L1).toVariant().toStringList(), catalogs);
}

// An upcoming event dated in one zone and to be shown in another, as generators write it.
void tst_InfoContent::upcomingEventInItsZone()
{
    // Neither date has seconds, which lets the checks below tell a parsed date, written back with
    // seconds, from a raw value passed on unchanged.
    const QByteArray passJson = R"json({"formatVersion": 1, "description": "Tour", "organizationName": "Example Live",
  "eventTicket": {}, "preferredStyleSchemes": ["posterEventTicket", "eventTicket"],
  "upcomingPassInformation": [{"identifier": "paris", "name": "Paris night", "type": "event",
    "dateInformation": {"date": "2027-05-22T20:00+02:00", "timeZone": "Europe/Paris"},
    "additionalInfoFields": [{"key": "doors", "label": "doors_label", "value": "2027-05-22T18:30+02:00",
                              "dateStyle": "PKDateStyleNone", "timeStyle": "PKDateStyleShort"}],
    "backFields": [{"key": "terms", "label": "Terms", "value": "No re-entry",
                    "attributedValue": "<a href='https://example.com/terms'>No re-entry</a>"}]}]})json";
    const QString path = write(u"upcoming.pkpass"_s,
                               PackageBuilder()
                                   .addFile(u"pass.json"_s, passJson)
                                   .addFile(u"en.lproj/pass.strings"_s, "\"doors_label\" = \"Doors\";")
                                   .build());
    QProcessEnvironment environment = toolEnvironment();
    // Puts the reader two hours behind Paris in May. With the machine's own zone, the test could
    // pass in Paris without showing which zone was used.
    environment.insert(u"TZ"_s, u"UTC"_s);
    const ToolRun json = runTool(QStringLiteral(ZENTRIN_INFO), { u"--json"_s, path }, environment);
    QCOMPARE(json.exitCode, 0);
    const QJsonObject report = json.json().object();
    // 20:00 in Paris is 18:00 where the reader is; the event's zone wins.
    const QString date = valueAt(report, u"upcomingEvents[0].date.text"_s).toString();
    // The digits are those of a twelve-hour clock, where 20:00 reads 8:00 and 18:00 reads 6:00.
    QVERIFY2(date.contains("8:00"_L1) && !date.contains("6:00"_L1) && date.contains("2027"_L1), qPrintable(date));
    QCOMPARE(valueAt(report, u"upcomingEvents[0].date.iso"_s), QJsonValue(u"2027-05-22T20:00:00+02:00"_s));
    QCOMPARE(valueAt(report, u"upcomingEvents[0].additionalInfoFields[0].label"_s), QJsonValue(u"Doors"_s));
    // The raw value keeps the spelling of the pass, without the seconds that `date.iso` gained
    // above.
    QCOMPARE(valueAt(report, u"upcomingEvents[0].additionalInfoFields[0].rawValue"_s),
             QJsonValue(u"2027-05-22T18:30+02:00"_s));
    QCOMPARE(valueAt(report, u"upcomingEvents[0].additionalInfoFields[0].style.timeStyle"_s), QJsonValue(u"Short"_s));
    QCOMPARE(valueAt(report, u"upcomingEvents[0].backFields[0].rawValue"_s), QJsonValue(u"No re-entry"_s));
    QCOMPARE(valueAt(report, u"upcomingEvents[0].backFields[0].attributedValue"_s),
             QJsonValue(u"<a href='https://example.com/terms'>No re-entry</a>"_s));
    const QString doors = valueAt(report, u"upcomingEvents[0].additionalInfoFields[0].formattedValue"_s).toString();
    // This field follows the reader's zone, unlike the event's date: 18:30 at +02:00 is 16:30 UTC,
    // shown as 4:30.
    QVERIFY2(doors.contains("4:30"_L1), qPrintable(doors));

    // Run with the same environment, so `date` and `doors` from the JSON report must turn up
    // unchanged in the text. The test then need not know how the locale spells them in full.
    const ToolRun text = runTool(QStringLiteral(ZENTRIN_INFO), { path }, environment);
    const QString out = QString::fromUtf8(text.out);
    QVERIFY2(out.contains(u"    Paris night      "_s + date + u'\n'), qPrintable(out));
    QVERIFY2(out.contains(u"      Doors          "_s + doors + u'\n'), qPrintable(out));
    // The text shows the plain value, not the link markup that the JSON report carries beside it.
    QVERIFY2(out.contains("      Terms          No re-entry\n"_L1), qPrintable(out));
}

// A Poster Generic membership card beside its classic fallback, with the poster's pictures.
void tst_InfoContent::posterPass()
{
    // The delimiter `json` is needed: the colour value contains `)"`, which would end a raw string
    // without one.
    const QByteArray passJson
        = R"json({"formatVersion": 1, "description": "Membership", "organizationName": "Example Club",
  "stripColor": "rgb(200, 160, 40)",
  "featuredActions": [{"identifier": "visit", "type": "place", "placeIdentifier": "I8A3F2C6D5E4B1A09"}],
  "storeCard": {"primaryFields": [{"key": "balance", "label": "Balance", "value": "25 points"}]},
  "posterGeneric": {"headerFields": [{"key": "tier", "label": "Tier", "value": "Gold"}],
                    "primaryFields": [{"key": "name", "value": "Ada Lovelace"}],
                    "footerFields": [{"key": "foot", "value": "Valid at every club"}]}})json";
    // The pictures cover different cases: `artwork` in two scales, `primaryLogo` only at 2x,
    // `personalizationLogo` only at 3x, and `secondaryLogo` only inside a language folder.
    const QString path = write(u"poster.pkpass"_s,
                               PackageBuilder()
                                   .addFile(u"pass.json"_s, passJson)
                                   .addFile(u"icon.png"_s, filledPng({ 29, 29 }, Qt::blue))
                                   .addFile(u"artwork.png"_s, filledPng({ 179, 224 }, Qt::darkMagenta))
                                   .addFile(u"artwork@2x.png"_s, filledPng({ 358, 448 }, Qt::darkMagenta))
                                   .addFile(u"primaryLogo@2x.png"_s, filledPng({ 252, 60 }, Qt::white))
                                   .addFile(u"en.lproj/secondaryLogo.png"_s, filledPng({ 135, 12 }, Qt::white))
                                   .addFile(u"personalizationLogo@3x.png"_s, filledPng({ 450, 120 }, Qt::white))
                                   .build());
    const ToolRun json = runInfo({ u"--json"_s, path });
    QCOMPARE(json.exitCode, 0);
    const QJsonObject report = json.json().object();
    // The type comes from the classic `storeCard` and the layout from `posterGeneric`. Their
    // fields stay apart too: "balance" under `fields`, "Gold" under `posterFields`.
    QCOMPARE(report.value("type"_L1), QJsonValue(u"StoreCard"_s));
    QCOMPARE(report.value("layout"_L1), QJsonValue(u"PosterGeneric"_s));
    QCOMPARE(valueAt(report, u"fields.primary[0].key"_s), QJsonValue(u"balance"_s));
    QCOMPARE(valueAt(report, u"posterFields.header[0].value"_s), QJsonValue(u"Gold"_s));
    QCOMPARE(valueAt(report, u"posterFields.primary[0].rawValue"_s), QJsonValue(u"Ada Lovelace"_s));
    QCOMPARE(valueAt(report, u"posterFields.footer[0].formattedValue"_s), QJsonValue(u"Valid at every club"_s));
    // The poster part gives no back fields, and the section is then an empty array, not null.
    QCOMPARE(valueAt(report, u"posterFields.back"_s), QJsonValue(QJsonArray()));
    // In hexadecimal 200 is c8, 160 is a0 and 40 is 28.
    QCOMPARE(valueAt(report, u"appearance.stripColor"_s), QJsonValue(u"#c8a028"_s));
    QCOMPARE(valueAt(report, u"featuredActions[0].placeIdentifier"_s), QJsonValue(u"I8A3F2C6D5E4B1A09"_s));
    // Lists the scales found, taken from the file names; a name without a suffix counts as 1.
    QCOMPARE(valueAt(report, u"images.artwork"_s), QJsonValue(QJsonArray { 1, 2 }));
    QCOMPARE(valueAt(report, u"images.primaryLogo"_s), QJsonValue(QJsonArray { 2 }));
    QCOMPARE(valueAt(report, u"images.secondaryLogo"_s), QJsonValue(QJsonArray { 1 }));
    QCOMPARE(valueAt(report, u"images.personalizationLogo"_s), QJsonValue(QJsonArray { 3 }));

    const ToolRun text = runInfo({ path });
    const QString out = QString::fromUtf8(text.out);
    // A field without a label is listed by its key in brackets, as "[foot]" is. The picture
    // strings are searched without indent or newline, so their place in the summary is left open.
    for (const char *line :
         { "  Layout             Poster Generic\n", "  Poster header fields\n    Tier             Gold\n",
           "  Poster footer fields\n    [foot]           Valid at every club\n", "  Strip colour       #c8a028\n",
           "    place            place I8A3F2C6D5E4B1A09\n", "artwork 1x 2x", "personalizationLogo 3x",
           "primaryLogo 2x", "secondaryLogo 1x" })
        QVERIFY2(out.contains(QLatin1String(line)), qPrintable(out));

    // A classic pass has no poster sections.
    QCOMPARE(m_event.value("layout"_L1), QJsonValue(u"PosterEventTicket"_s));
    QCOMPARE(m_boarding.value("layout"_L1), QJsonValue(u"Classic"_s));
    // The whole object is null for a classic layout, while a poster layout gives an object whose
    // sections may be empty.
    QCOMPARE(m_boarding.value("posterFields"_L1), QJsonValue(QJsonValue::Null));
}

// Creates a QCoreApplication, so the test needs no display. The include after it is required
// because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(tst_InfoContent)

#include "tst_infocontent.moc"
