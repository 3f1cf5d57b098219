/*
 * Builds pass packages in memory, loads them through the library and compares what the accessors
 * return with what the fixtures say. Most tests read two passes that initTestCase loads once and
 * keeps in members; the others build a package of their own, because they need unusual content or
 * destroy the pass. The table tests call the accessors while their rows are being made, so the
 * _data functions already need both shared passes. The matching test bodies then only compare the
 * two values of a row. Malformed input is covered beside the regular kind: it has to read as
 * absent, while the pass around it still loads.
 */
#include <zentrin/pass.h>
#include <zentrin/passloader.h>

#include "messagerecorder.h"
#include "packagebuilder.h"
#include "realpasses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

using namespace Zentrin;

namespace {

// Takes the zone in minutes and passes seconds on, so -7 * 60 becomes -25200, which is -07:00.
// QDateTime compares instants, not spellings: 16:00 at +01:00 equals 15:00 at UTC, so a comparison
// with this value does not check which offset the parsed date carries.
QDateTime at(int year, int month, int day, int hour, int minute, int offsetMinutes)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::OffsetFromUTC, offsetMinutes * 60);
}

// Splitting keeps empty parts, so an empty text would give a list of one empty string. Rows that
// expect no entries therefore use QStringList() instead.
QStringList strings(const char *text)
{
    return QString::fromUtf8(text).split(u'|');
}

// Lets callers use the result without a null check. It returns a value, so it cannot use QVERIFY,
// which leaves a function with a plain return; a package that fails to load ends the whole run
// instead. Tests that expect a load to fail must use PassLoader directly.
std::unique_ptr<Pass> load(const QByteArray &package)
{
    // Takes ownership of the raw pointer at once, so the pass is freed when the caller's
    // unique_ptr goes.
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    if (!pass)
        qFatal("fixture package failed to load");
    return pass;
}

// The JSON here is a text the strict parser rejects, as initTestCase checks, so everything read
// from this pass has been through the repair. The string table covers three keys; a text that is
// no key in it is expected back unchanged.
QByteArray boardingPassPackage()
{
    return PackageBuilder()
        .addFile(QStringLiteral("pass.json"), boardingPassJson())
        .addFile(QStringLiteral("en.lproj/pass.strings"),
                 "\"org_name\" = \"Example Air\";\n\"city_zurich\" = \"Zurich\";\n\"seat_window\" = \"Window\";\n")
        .build();
}

// Gives the same ticket each time, with or without a personalization.json. The default argument is
// a null array and means that no such file is added.
QByteArray eventTicketPackage(const QByteArray &personalization = {})
{
    PackageBuilder builder;
    builder.addFile(QStringLiteral("pass.json"), eventTicketJson());
    builder.addFile(QStringLiteral("en.lproj/pass.strings"),
                    "\"event_name\" = \"FC Example v Sample United\";\n\"performer_guest\" = \"Guest Band\";\n"
                    "\"seat_view\" = \"Good view\";\n\"logo_text\" = \"Season 26\";\n");
    // Tests for null rather than empty, so an empty but non-null array would still add the file,
    // with no content.
    if (!personalization.isNull())
        builder.addFile(QStringLiteral("personalization.json"), personalization);
    return builder.build();
}

using Row = std::pair<QVariant, QVariant>;

// The columns of a table whose rows each hold a value read and the value expected.
void addValueColumns()
{
    // Both columns are QVariant so that texts, numbers, dates, colours and lists can share one
    // table.
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");
}

// A row of such a table.
void row(const char *name, const QVariant &actual, const QVariant &expected)
{
    // The name is passed as an argument, not as the format, so a percent sign in it is harmless.
    // The order of the two values must follow addValueColumns: both columns have the same type, so
    // Qt Test would not notice a swap, and only the failure text would be misleading.
    QTest::addRow("%s", name) << actual << expected;
}

} // namespace

// Qt Test calls initTestCase first and then the other slots in the order they are declared. A slot
// ending in _data fills the table for the slot of the same name without that ending, which then
// runs once for each row. A new table test needs both declarations with matching names.
class tst_PassContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void repairKeepsStrings();
    void relevantDates();
    void beacons();
    void nfc();
    void boardingSemantics_data();
    void boardingSemantics();
    void eventSemantics_data();
    void eventSemantics();
    void fieldSemantics();
    void wholeSemanticsObject();
    void otherKeys_data();
    void otherKeys();
    void newerSections();
    void upcomingEvents();
    void featuredActions();
    void personalization_data();
    void personalization();
    void lenientDates_data();
    void lenientDates();
    void textsTranslatedAfterPassIsGone();
    void posterGenericAlone();
    void posterBesideClassicKey();
    void stripColorAndPlaces();
    void layout_data();
    void layout();
    void noStyleKeyAtAll();

private:
    // Set in initTestCase and only read afterwards, so the tests do not depend on one another. Its
    // pass.json needed the repair.
    std::unique_ptr<Pass> m_boarding;
    // Set in initTestCase and only read afterwards; a test that has to destroy its pass loads
    // another copy. Its pass.json parses strictly.
    std::unique_ptr<Pass> m_event;
};

// Fills both members before any table is built from them. If a check in here fails, Qt Test runs
// none of the other test functions, so none of them meets an empty pointer.
void tst_PassContent::initTestCase()
{
    {
        // Only the strict parse fails, and says so; the repaired text loads.
        MessageRecorder recorder;
        // Loaded inside the inner block so that this recorder is gone before the second one is
        // made. The warning of the boarding pass then cannot turn up in the list that has to be
        // empty for the event ticket.
        m_boarding = load(boardingPassPackage());
        // Exactly one message: a second one would mean that the repaired text caused trouble too.
        QCOMPARE(recorder.messages().size(), 1);
        // Only the start of the warning is compared, which leaves the parser's own wording after
        // the colon free to change.
        QVERIFY(recorder.messages().constFirst().startsWith(
            MessageRecorder::libraryWarning(QStringLiteral("Error parsing pass.json:"))));
    }
    MessageRecorder recorder;
    m_event = load(eventTicketPackage());
    // Comparing with an empty list instead of a size shows the unexpected messages when this
    // fails.
    QCOMPARE(recorder.messages(), QStringList());
    QCOMPARE(m_boarding->type(), Pass::BoardingPass);
    QCOMPARE(m_event->type(), Pass::EventTicket);
}

// The repair must change the structure of the JSON only, never the content of its strings. It also
// shows where translation takes place: a field's label comes back translated, while
// organizationName() returns the key as written and the caller has to look it up in the catalog.
void tst_PassContent::repairKeepsStrings()
{
    // The message has braces around a comma and runs of spaces inside its quotes. A repair that
    // edits the raw text without keeping track of quotes could take these for structure and damage
    // the barcode. value(0) gives a default object for an empty list, so a missing barcode fails
    // the comparison instead of crashing.
    QCOMPARE(m_boarding->barcodes().value(0).message(), QStringLiteral("M1LOVELACE/ADA }  ,  } QX7P2L SFOZRHEX 0123"));
    QCOMPARE(m_boarding->primaryFields().value(1).value(), QVariant(QStringLiteral("ZRH")));
    QCOMPARE(m_boarding->primaryFields().value(1).label(), QStringLiteral("Zurich"));
    QCOMPARE(m_boarding->organizationName(), QStringLiteral("org_name"));
    QCOMPARE(m_boarding->catalog().translate(m_boarding->organizationName()), QStringLiteral("Example Air"));
    // The catalog has a language although the test never asked for one; en.lproj is the only
    // language folder in the package.
    QCOMPARE(m_boarding->catalog().language(), QStringLiteral("en"));
}

void tst_PassContent::relevantDates()
{
    // Entries that are no dates, an interval without an end and one ending before it
    // starts are skipped; an interval of no length is kept.
    const QList<RelevantDate> dates = m_boarding->relevantDates();
    // Checked before the at() calls below, which must not go past the end of the list. QCOMPARE
    // leaves the function when it fails, so they are not reached with a shorter list.
    QCOMPARE(dates.size(), 4);
    QVERIFY(!dates.at(0).isInterval());
    QCOMPARE(dates.at(0).date(), at(2026, 7, 3, 8, 0, -7 * 60));
    // A single date and an interval exclude each other: the entry that has a date has no valid
    // start, and the interval below has no valid date. Callers must ask isInterval() before
    // choosing an accessor.
    QVERIFY(!dates.at(0).startDate().isValid());
    QVERIFY(dates.at(1).isInterval());
    QVERIFY(!dates.at(1).date().isValid());
    QCOMPARE(dates.at(1).startDate(), at(2026, 7, 3, 16, 0, 60));
    QCOMPARE(dates.at(1).endDate(), at(2026, 7, 3, 21, 0, 60));
    QCOMPARE(dates.at(2).date(), at(2026, 7, 4, 6, 20, 0));
    QCOMPARE(dates.at(3).startDate(), dates.at(3).endDate());
    // Two invalid dates would also be equal, so the line above proves little by itself. This one
    // shows that the start was really read, and that its 30 seconds and 500 milliseconds were
    // kept.
    QCOMPARE(dates.at(3).startDate().time(), QTime(10, 0, 30, 500));
    // The single older key stays as specified.
    QCOMPARE(m_boarding->relevantDate(), at(2026, 7, 3, 9, 30, -7 * 60));

    // The opposite case to the boarding pass: there the single key gives 09:30 although the list
    // starts with 08:00, here the list has entries while the single date stays invalid. So neither
    // of the two is filled in from the other.
    const QList<RelevantDate> eventDates = m_event->relevantDates();
    QCOMPARE(eventDates.size(), 2);
    QVERIFY(eventDates.at(0).isInterval());
    QCOMPARE(eventDates.at(1).date(), at(2026, 8, 15, 18, 30, 120));
    QVERIFY(!m_event->relevantDate().isValid());
}

// Major and minor are optional numbers for which 0 is a real value. Since the number accessors
// return 0 for an absent value too, only hasMajor() and hasMinor() tell the two cases apart.
void tst_PassContent::beacons()
{
    // The entry without a UUID is skipped; out-of-range numbers read as absent.
    const QList<Beacon> beacons = m_boarding->beacons();
    QCOMPARE(beacons.size(), 3);
    QCOMPARE(beacons.at(0).proximityUuid(), QStringLiteral("E2C56DB5-DFFB-48D2-B060-D0F5A71096E0"));
    QVERIFY(beacons.at(0).hasMajor());
    // Zero, but present: a reader that treated 0 as missing would fail on the line above.
    QCOMPARE(beacons.at(0).majorNumber(), quint16(0));
    QVERIFY(beacons.at(0).hasMinor());
    QCOMPARE(beacons.at(0).minorNumber(), quint16(7));
    QCOMPARE(beacons.at(0).relevantText(), QStringLiteral("Gate B7"));
    QVERIFY(!beacons.at(1).hasMajor());
    QVERIFY(!beacons.at(1).hasMinor());
    // The same 0 as for the first beacon, here standing for a number that is absent.
    QCOMPARE(beacons.at(1).majorNumber(), quint16(0));
    QCOMPARE(beacons.at(1).relevantText(), QStringLiteral("Lounge"));
    // A number that cannot be used costs only that number; the beacon itself stays in the list,
    // which is why three are expected.
    QVERIFY(!beacons.at(2).hasMajor());
    QVERIFY(!beacons.at(2).hasMinor());
    QVERIFY(m_event->beacons().isEmpty());
}

// Goes through a complete payload, no payload, one without the authentication flag and one that is
// not an object.
void tst_PassContent::nfc()
{
    const NfcPayload nfc = m_event->nfc();
    QVERIFY(nfc.isPresent());
    QCOMPARE(nfc.message(), QStringLiteral("TICKET-0815-ENTRY"));
    QCOMPARE(nfc.encryptionPublicKey(), QStringLiteral("MDkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDIgAC"));
    QVERIFY(nfc.requiresAuthentication());

    // Without the key the accessor still returns a usable object, with an empty message and the
    // flag off, so callers need no null check.
    QVERIFY(!m_boarding->nfc().isPresent());
    QVERIFY(m_boarding->nfc().message().isEmpty());
    QVERIFY(!m_boarding->nfc().requiresAuthentication());
    QJsonObject passJson = PackageBuilder::passObject("storeCard");
    passJson.insert(QStringLiteral("nfc"), QJsonObject { { QStringLiteral("message"), QStringLiteral("m") } });
    // The flag is left out here, which must read as not required without making the payload count
    // as absent.
    const std::unique_ptr<Pass> withoutFlag = load(PackageBuilder::package(passJson));
    QVERIFY(withoutFlag->nfc().isPresent());
    QVERIFY(!withoutFlag->nfc().requiresAuthentication());
    // Inserting under an existing key replaces its value, so the object from above is gone and nfc
    // is now a plain string. The pass must still load and report no payload.
    passJson.insert(QStringLiteral("nfc"), QStringLiteral("m"));
    QVERIFY(!load(PackageBuilder::package(passJson))->nfc().isPresent());
}

// The accessors are called here, while the table is built, and the rows keep the results. This
// works because initTestCase runs before any _data function.
void tst_PassContent::boardingSemantics_data()
{
    addValueColumns();

    const SemanticTags tags = m_boarding->semantics();
    row("airline code", tags.airlineCode(), QStringLiteral("EX"));
    row("flight code", tags.flightCode(), QStringLiteral("EX123"));
    row("flight number", tags.flightNumber(), 123);
    row("departure airport", tags.departureAirportCode(), QStringLiteral("SFO"));
    row("departure airport name", tags.departureAirportName(), QStringLiteral("San Francisco International"));
    row("destination city, translated", tags.destinationCityName(), QStringLiteral("Zurich"));
    // The same semantics object also has departureAirportTimeZone with America/Denver, as
    // wholeSemanticsObject shows. The row therefore fails as soon as the other spelling takes
    // precedence.
    row("reference spelling of a zone wins", tags.departureLocationTimeZone(), QStringLiteral("America/Los_Angeles"));
    row("builder spelling of a zone", tags.destinationLocationTimeZone(), QStringLiteral("Europe/Zurich"));
    row("security programs", tags.departureLocationSecurityPrograms(),
        QStringList { QStringLiteral("PKTransitSecurityProgramTSAPreCheck") });
    row("builder spelling of security programs, non-strings skipped", tags.destinationLocationSecurityPrograms(),
        QStringList { QStringLiteral("PKTransitSecurityProgramGlobalEntry") });
    row("eligible programs", tags.passengerEligibleSecurityPrograms(),
        QStringList { QStringLiteral("PKTransitSecurityProgramTSAPreCheck") });
    // A list of names is passed through without a filter, so values the library does not know
    // still reach the application.
    row("unknown capabilities kept as written", tags.passengerCapabilities(),
        strings("PKPassengerCapabilityPriorityBoarding|PKPassengerCapabilityLapInfant"));
    row("service SSRs", tags.passengerServiceSsrs(), QStringList { QStringLiteral("WCHR") });
    // An absent list reads as an empty one; there is no separate way to see that the key was
    // missing.
    row("no airline SSRs", tags.passengerAirlineSsrs(), QStringList());
    // A single identifier comes back as a list of one, so callers handle both spellings in the
    // same way.
    row("single lounge ID of the builder spelling", tags.loungePlaceIds(), QStringList { QStringLiteral("I63F0D5E1") });
    row("terminal", tags.departureTerminal(), QStringLiteral("I"));
    row("gate", tags.departureGate(), QStringLiteral("B7"));
    row("no destination gate", tags.destinationGate(), QString());
    row("boarding zone", tags.boardingZone(), QStringLiteral("2"));
    row("boarding group", tags.boardingGroup(), QStringLiteral("B"));
    // Kept as text: as a number, 042 would lose its leading zero.
    row("sequence number", tags.boardingSequenceNumber(), QStringLiteral("042"));
    row("fare class", tags.ticketFareClass(), QStringLiteral("Economy"));
    row("programme status", tags.membershipProgramStatus(), QStringLiteral("Gold"));
    row("documents verified", tags.internationalDocumentsAreVerified(), true);
    row("declaration", tags.internationalDocumentsVerifiedDeclarationName(), QStringLiteral("DOCS OK"));
    row("original departure", tags.originalDepartureDate(), at(2026, 7, 3, 10, 15, -7 * 60));
    row("original boarding", tags.originalBoardingDate(), at(2026, 7, 3, 9, 30, -7 * 60));
    row("original arrival", tags.originalArrivalDate(), at(2026, 7, 4, 6, 20, 120));
    // Original and current times are separate tags. The departure moved from 10:15 to 10:45 and
    // both values stay readable. An absent current time, as in the next row, stays invalid and is
    // not filled in from the original 06:20 arrival.
    row("current departure, lenient zone", tags.currentDepartureDate(), at(2026, 7, 3, 10, 45, -7 * 60));
    row("no current arrival", tags.currentArrivalDate(), QDateTime());
    row("passenger given name", tags.passengerName().givenName(), QStringLiteral("Ada"));
    row("passenger family name", tags.passengerName().familyName(), QStringLiteral("Lovelace"));
    row("passenger prefix", tags.passengerName().namePrefix(), QStringLiteral("Dr."));
    row("no nickname", tags.passengerName().nickname(), QString());
    row("one seat", tags.seats().size(), 1);
    row("seat row", tags.seats().value(0).row(), QStringLiteral("12"));
    row("seat number", tags.seats().value(0).number(), QStringLiteral("A"));
    // The catalog turns the key seat_window into this text, so translation reaches values nested
    // inside the tags and not just those at the top.
    row("seat type, translated", tags.seats().value(0).type(), QStringLiteral("Window"));
    row("departure latitude", tags.departureLocation().latitude(), 37.6213);
    row("departure longitude", tags.departureLocation().longitude(), -122.379);
    // An absent place has NaN as its latitude. NaN is not equal to itself, so it cannot stand in
    // the expected column; the row compares the result of qIsNaN with true instead.
    row("no destination location", qIsNaN(tags.destinationLocation().latitude()), true);
    row("departure description", tags.departureLocationDescription(), QStringLiteral("San Francisco, SFO"));
    row("confirmation", tags.confirmationNumber(), QStringLiteral("QX7P2L"));
    row("provider", tags.transitProvider(), QStringLiteral("Example Air"));
    row("status", tags.transitStatus(), QStringLiteral("Delayed"));
    row("status reason", tags.transitStatusReason(), QStringLiteral("Thunderstorms"));
    row("programme", tags.membershipProgramName(), QStringLiteral("Example Miles"));
    row("programme number", tags.membershipProgramNumber(), QStringLiteral("EM 1234 5678"));
    // The amount is text, so the final zero of 1234.50 survives. Reading it as a floating-point
    // number and printing it again could lose that.
    row("price amount", tags.totalPrice().amount(), QStringLiteral("1234.50"));
    row("price currency", tags.totalPrice().currencyCode(), QStringLiteral("USD"));
    row("no balance", tags.balance().isEmpty(), true);
    row("duration", tags.duration(), 41700.0);
    row("silence", tags.isSilenceRequested(), true);
    row("wifi network", tags.wifiAccess().value(0).ssid(), QStringLiteral("ExampleAir-Lounge"));
    row("wifi password", tags.wifiAccess().value(0).password(), QStringLiteral("lounge-2026"));
    // An absent text reads as an empty string. A null and an empty QString compare equal, so the
    // row does not tell which of them was returned.
    row("no event name", tags.eventName(), QString());
}

// Runs once per row, so a wrong accessor is reported under the name of its row and the remaining
// rows are still checked.
void tst_PassContent::boardingSemantics()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    QCOMPARE(actual, expected);
}

// Covers the tags of events in the same way as boardingSemantics_data, with the shared event
// ticket as the source.
void tst_PassContent::eventSemantics_data()
{
    addValueColumns();

    const SemanticTags tags = m_event->semantics();
    row("event name, translated", tags.eventName(), QStringLiteral("FC Example v Sample United"));
    row("event type as written", tags.eventType(), QStringLiteral("PKEventTypeSports"));
    row("start", tags.eventStartDate(), at(2026, 8, 15, 18, 30, 120));
    row("end, zone without colon", tags.eventEndDate(), at(2026, 8, 15, 20, 30, 120));
    // The start info is an object of its own beside the plain start date. Both give the same
    // instant here, but only the object has a zone name and the flags for dates that are not
    // settled yet.
    row("start info date", tags.eventStartDateInfo().date(), at(2026, 8, 15, 18, 30, 120));
    row("start info zone", tags.eventStartDateInfo().timeZone(), QStringLiteral("Europe/Zurich"));
    row("start info unannounced", tags.eventStartDateInfo().isUnannounced(), true);
    row("start info not undetermined", tags.eventStartDateInfo().isUndetermined(), false);
    row("start info time shown", tags.eventStartDateInfo().ignoresTimeComponents(), false);
    row("genre", tags.genre(), QStringLiteral("Football"));
    // Translated entry by entry: performer_guest is a key of the catalog and becomes Guest Band,
    // while FC Example is no key and passes through unchanged.
    row("performers, translated", tags.performerNames(), strings("FC Example|Guest Band"));
    row("artists", tags.artistIds(), QStringList { QStringLiteral("123") });
    row("no albums", tags.albumIds(), QStringList());
    row("admission", tags.admissionLevel(), QStringLiteral("Stand"));
    row("admission abbreviation", tags.admissionLevelAbbreviation(), QStringLiteral("ST"));
    row("attendee", tags.attendeeName(), QStringLiteral("Grace Hopper"));
    row("tailgating", tags.isTailgatingAllowed(), true);
    row("venue", tags.venueName(), QStringLiteral("Example Arena"));
    row("room", tags.venueRoom(), QStringLiteral("North Stand"));
    row("region", tags.venueRegionName(), QStringLiteral("Zurich"));
    row("gate", tags.venueEntranceGate(), QStringLiteral("G4"));
    row("venue latitude", tags.venueLocation().latitude(), 47.3829);
    row("venue longitude", tags.venueLocation().longitude(), 8.5042);
    row("doors open", tags.venueDoorsOpenDate(), at(2026, 8, 15, 17, 0, 120));
    row("parking opens", tags.venueParkingLotsOpenDate(), at(2026, 8, 15, 15, 0, 120));
    // An absent date is an invalid QDateTime, which equals any other invalid one.
    row("no box office date", tags.venueBoxOfficeOpenDate(), QDateTime());
    row("home team", tags.homeTeamName(), QStringLiteral("FC Example"));
    row("home abbreviation", tags.homeTeamAbbreviation(), QStringLiteral("FCE"));
    row("away team", tags.awayTeamName(), QStringLiteral("Sample United"));
    row("away abbreviation", tags.awayTeamAbbreviation(), QStringLiteral("SAU"));
    row("away location", tags.awayTeamLocation(), QStringLiteral("Basel"));
    row("league", tags.leagueName(), QStringLiteral("Example League"));
    row("league abbreviation", tags.leagueAbbreviation(), QStringLiteral("EL"));
    row("sport", tags.sportName(), QStringLiteral("Football"));
    row("two seats", tags.seats().size(), 2);
    row("seat section", tags.seats().value(0).section(), QStringLiteral("N2"));
    row("seat aisle", tags.seats().value(0).aisle(), QStringLiteral("3"));
    row("seat level", tags.seats().value(0).level(), QStringLiteral("Upper"));
    // Handed out as text, unlike the colours of the appearance, which otherKeys_data compares as
    // QColor. A caller that wants to paint with it has to parse it.
    row("section colour as written", tags.seats().value(0).sectionColor(), QStringLiteral("rgb(200, 30, 30)"));
    row("seat description, translated", tags.seats().value(0).description(), QStringLiteral("Good view"));
    row("second seat identifier", tags.seats().value(1).identifier(), QStringLiteral("N2-14-8"));
    row("second seat number", tags.seats().value(1).number(), QStringLiteral("8"));
    // The amount may be a JSON number as well as a string, and the accessor returns text either
    // way: 89 becomes the string 89, without decimals added.
    row("price written as a number", tags.totalPrice().amount(), QStringLiteral("89"));
    row("balance", tags.balance().amount(), QStringLiteral("15.00"));
    row("balance currency", tags.balance().currencyCode(), QStringLiteral("CHF"));
    row("no flight", tags.flightCode(), QString());
    // An absent flight number reads as 0, so 0 must not be taken for a real flight.
    row("no flight number", tags.flightNumber(), 0);
}

void tst_PassContent::eventSemantics()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    QCOMPARE(actual, expected);
}

// A field can carry semantic tags of its own, read through the same type as those of the pass.
void tst_PassContent::fieldSemantics()
{
    const Field gate = m_boarding->headerFields().value(0);
    QCOMPARE(gate.semantics().departureGate(), QStringLiteral("B7"));
    // The pass as a whole has the flight code EX123, yet the gate field reports none: a field
    // shows its own tags and inherits nothing from its pass.
    QVERIFY(gate.semantics().flightCode().isEmpty());
    const Field boarding = m_boarding->auxiliaryFields().value(0);
    QCOMPARE(boarding.semantics().originalBoardingDate(), at(2026, 7, 3, 9, 30, -7 * 60));
    QCOMPARE(m_boarding->auxiliaryFields().value(1).semantics().seats().value(0).number(), QStringLiteral("A"));
    // A field without tags gives an empty set, so callers can ask for semantics on any field.
    QVERIFY(m_boarding->primaryFields().value(0).semantics().isEmpty());
}

void tst_PassContent::wholeSemanticsObject()
{
    // Tags no accessor reads, unconfirmed ones among them, are kept.
    const QVariantMap boarding = m_boarding->semantics().toVariantMap();
    QCOMPARE(boarding.value(QStringLiteral("eventLiveMessage")), QVariant(QStringLiteral("not read by any accessor")));
    QCOMPARE(boarding.value(QStringLiteral("departureAirportTimeZone")), QVariant(QStringLiteral("America/Denver")));
    // With equal numbers of keys, nothing was dropped or added on the way from pass.json, even for
    // tags that this test does not name.
    QCOMPARE(boarding.size(), m_boarding->passJson().value(QStringLiteral("semantics")).toObject().size());
    const QJsonObject event = m_event->semantics().toJson();
    QCOMPARE(event.value(QStringLiteral("airplay")).toArray().size(), 1);
    // Untranslated, as written.
    QCOMPARE(event.value(QStringLiteral("eventName")).toString(), QStringLiteral("event_name"));
}

// Covers the remaining top-level keys from both passes, often in pairs: one pass has the key and
// the other does not, so the value and its default are both checked.
void tst_PassContent::otherKeys_data()
{
    addValueColumns();

    const Pass &boarding = *m_boarding;
    const Pass &event = *m_event;
    row("team", boarding.teamIdentifier(), QStringLiteral("A1B2C3D4E5"));
    row("launch URL", boarding.appLaunchUrl(), QUrl(QStringLiteral("exampleair://boarding/EX123")));
    row("no launch URL", event.appLaunchUrl(), QUrl());
    // Wrapped with QVariant::fromValue because QVariant has no constructor for a list of qint64;
    // the same goes for the enum and JSON values further down.
    row("store identifiers, whole numbers only", QVariant::fromValue(boarding.associatedStoreIdentifiers()),
        QVariant::fromValue(QList<qint64> { 123456789, 42 }));
    row("auxiliary store identifiers", QVariant::fromValue(event.auxiliaryStoreIdentifiers()),
        QVariant::fromValue(QList<qint64> { 555000111 }));
    // Compared as JSON values and not as text, so spacing and the order of keys in pass.json do
    // not matter.
    row("user info", QVariant::fromValue(event.userInfo()),
        QVariant::fromValue(QJsonValue(QJsonDocument::fromJson(R"({"customer":77,"tags":["vip"]})").object())));
    // Absent user info is Undefined, which differs from a JSON null that a pass might really
    // contain.
    row("no user info", boarding.userInfo().isUndefined(), true);
    row("sharing prohibited", boarding.isSharingProhibited(), true);
    row("sharing allowed", event.isSharingProhibited(), false);
    row("schemes", boarding.appearance().preferredStyleSchemes(), strings("semanticBoardingPass|boardingPass"));
    row("footer colour", event.appearance().footerBackgroundColor(), QColor(0, 80, 160));
    row("no footer colour", boarding.appearance().footerBackgroundColor().isValid(), false);
    // The setting has three states: true, false and not given. A plain bool would merge the last
    // two, so the presence and the value are checked in separate rows.
    row("automatic colours given as false", event.appearance().usesAutomaticColors().has_value(), true);
    row("automatic colours false", event.appearance().usesAutomaticColors().value_or(true), false);
    row("automatic colours absent", boarding.appearance().usesAutomaticColors().has_value(), false);
    row("header darkening suppressed", event.appearance().suppressesHeaderDarkening(), true);
    // value_or(true) is false only if the key is present and false, so one row checks both at
    // once.
    row("strip shine given as false", event.appearance().suppressesStripShine().value_or(true), false);
    row("strip shine absent", boarding.appearance().suppressesStripShine().has_value(), false);
    row("event logo text, translated", event.appearance().eventLogoText(), QStringLiteral("Season 26"));
    // Lists only the links the pass really has. An application can go through this list instead of
    // asking for each link in turn.
    row("boarding links present", QVariant::fromValue(boarding.links().links()),
        QVariant::fromValue(QList<PassLinks::Link> { PassLinks::Link::ChangeSeat, PassLinks::Link::TrackBags,
                                                     PassLinks::Link::TransitProviderEmail }));
    row("change seat URL", boarding.links().url(PassLinks::Link::ChangeSeat),
        QUrl(QStringLiteral("https://example.com/seat")));
    row("provider e-mail as text", boarding.links().text(PassLinks::Link::TransitProviderEmail),
        QStringLiteral("help@example.com"));
    row("venue phone as text", event.links().text(PassLinks::Link::ContactVenuePhoneNumber),
        QStringLiteral("+41 44 000 00 00"));
    // A text that does not parse as a URL gives an invalid QUrl, but the next row still gets the
    // original text. Callers should look at text() before they take an invalid URL to mean that
    // there is no link.
    row("malformed URL is invalid", event.links().url(PassLinks::Link::OrderFood).isValid(), false);
    row("malformed URL keeps its text", event.links().text(PassLinks::Link::OrderFood),
        QStringLiteral("not a url with spaces"));
    row("absent link", event.links().url(PassLinks::Link::Upgrade), QUrl());
    row("key name", PassLinks::keyName(PassLinks::Link::BagPolicy), QStringLiteral("bagPolicyURL"));
    row("the whole pass.json", boarding.passJson().value(QStringLiteral("businessChatIdentifier")).toString(),
        QStringLiteral("chat-123"));
    // Two views of one barcode: symbology() names EAN13, while the older format() keeps answering
    // Invalid for it. Code that looks only at format() would take this barcode for unusable.
    row("symbology of the newer format", QVariant::fromValue(event.barcodes().value(0).symbology()),
        QVariant::fromValue(BarcodeSymbology::EAN13));
    row("newer format stays Invalid", event.barcodes().value(0).format(), Barcode::Invalid);
}

void tst_PassContent::otherKeys()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    QCOMPARE(actual, expected);
}

// The additional info and footer sections have accessors of their own. They stay out of fields(),
// field() and fieldsVariantMap(), so code written for the five older sections sees no fields it
// does not expect.
void tst_PassContent::newerSections()
{
    const QList<Field> additional = m_event->additionalInfoFields();
    QCOMPARE(additional.size(), 1);
    QCOMPARE(additional.constFirst().key(), QStringLiteral("parking"));
    QCOMPARE(m_event->footerFields().value(0).value(), QVariant(QStringLiteral("Enjoy the match")));
    // The specified accessors keep to the five sections.
    QCOMPARE(m_event->fields().size(), 8);
    // Looking up a key that is not found gives a field with an empty key, not an error. That is
    // how a caller recognises a miss, and here it happens although the pass does have a parking
    // field.
    QVERIFY(m_event->field(QStringLiteral("parking")).key().isEmpty());
    QVERIFY(!m_event->fieldsVariantMap().contains(QStringLiteral("footer")));
    QVERIFY(m_boarding->additionalInfoFields().isEmpty());

    // Every style of the two passes' fields.
    using DateStyle = FieldStyle::DateStyle;
    const FieldStyle date = m_event->headerFields().value(0).style();
    QCOMPARE(date.dateStyle(), DateStyle::Medium);
    QCOMPARE(date.timeStyle(), DateStyle::NoStyle);
    QVERIFY(date.ignoresTimeZone());
    QVERIFY(m_event->secondaryFields().value(0).style().isRelative());
    const QList<Field> auxiliary = m_event->auxiliaryFields();
    // Row 0 is a real position, so hasRow() is needed to tell it from a field without a row, such
    // as the third one below.
    QCOMPARE(auxiliary.at(0).style().row(), 0);
    QVERIFY(auxiliary.at(0).style().hasRow());
    QCOMPARE(auxiliary.at(1).style().row(), 1);
    QVERIFY(!auxiliary.at(2).style().hasRow());
    QCOMPARE(auxiliary.at(3).style().numberStyle(), FieldStyle::NumberStyle::Percent);
    // A default-constructed flags value is the empty set, so no detector is on for this field. The
    // help field below has just the one for phone numbers.
    QCOMPARE(m_event->backFields().value(0).style().dataDetectorTypes(), FieldStyle::DataDetectors());
    const Field help = m_boarding->backFields().value(0);
    QCOMPARE(help.style().dataDetectorTypes(), FieldStyle::DataDetectors(FieldStyle::PhoneNumber));
    // The markup of the attributed value comes back as written, with its link intact; showing or
    // stripping it is left to the caller.
    QCOMPARE(help.attributedValue(),
             QVariant(QStringLiteral("Call +1 555 0100 or see <a href='https://example.com'>example.com</a>")));
    QCOMPARE(m_boarding->auxiliaryFields().value(0).style().timeStyle(), DateStyle::Short);
}

// Each upcoming event has its own semantics, links, fields and store identifiers, separate from
// those of the pass that lists it.
void tst_PassContent::upcomingEvents()
{
    const QList<UpcomingEvent> events = m_event->upcomingEvents();
    QCOMPARE(events.size(), 2);
    // Called second after its name in the pass; in the list it is the first entry.
    const UpcomingEvent &second = events.at(0);
    QCOMPARE(second.identifier(), QStringLiteral("m2"));
    QCOMPARE(second.name(), QStringLiteral("Second match"));
    QCOMPARE(second.type(), QStringLiteral("event"));
    QVERIFY(second.isActive());
    QCOMPARE(second.date(), at(2026, 8, 29, 18, 30, 120));
    QCOMPARE(second.timeZone(), QStringLiteral("Europe/Zurich"));
    QVERIFY(!second.isAllDay());
    QVERIFY(second.isUnannounced());
    QVERIFY(!second.isUndetermined());
    // The pass itself names Sample United as the away team, so this value can only come from the
    // event's own tags.
    QCOMPARE(second.semantics().awayTeamName(), QStringLiteral("Third City"));
    QCOMPARE(second.links().url(PassLinks::Link::Transfer), QUrl(QStringLiteral("https://example.com/m2/transfer")));
    // The images are handed out as raw JSON, so the test walks down the nested objects itself. A
    // missing level would read as Undefined and fail the comparison.
    QCOMPARE(second.images().value(QStringLiteral("headerImage")).toObject().value(QStringLiteral("reuseExisting")),
             QJsonValue(true));
    QCOMPARE(second.additionalInfoFields().value(0).label(), QStringLiteral("Kick-off"));
    // The outer parentheses are needed because the preprocessor does not treat braces as grouping;
    // without them the comma in the list would split the macro argument.
    QCOMPARE(second.auxiliaryStoreIdentifiers(), (QList<qint64> { 1, 2 }));

    // Neither active nor dated, and still kept in the list: callers have to check both before they
    // show an event.
    const UpcomingEvent &cup = events.at(1);
    QVERIFY(!cup.isActive());
    QVERIFY(!cup.date().isValid());
    // The other spelling of the address object.
    QCOMPARE(cup.links().url(PassLinks::Link::Sell), QUrl(QStringLiteral("https://example.com/m3/sell")));
    QVERIFY(m_boarding->upcomingEvents().isEmpty());
}

void tst_PassContent::featuredActions()
{
    const QList<FeaturedAction> actions = m_event->featuredActions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0).identifier(), QStringLiteral("a1"));
    QCOMPARE(actions.at(0).type(), QStringLiteral("viewSchedule"));
    // The address is text and has no scheme here, so it needs one before it can be opened as a web
    // address.
    QCOMPARE(actions.at(0).url(), QStringLiteral("www.example.com/schedule"));
    QCOMPARE(actions.at(1).type(), QStringLiteral("order"));
    // An action without an address stays in the list with an empty text, so type() has to decide
    // what to do with it.
    QVERIFY(actions.at(1).url().isEmpty());
}

// Every row has a complete package, and load() ends the run if one of them does not open. The rows
// with a broken personalization.json therefore also show that it never stops the pass itself from
// loading.
void tst_PassContent::personalization_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("terms");

    QTest::addRow("a sign-up form") << eventTicketPackage(
        R"({"requiredPersonalizationFields":["PKPassPersonalizationFieldName",
             "PKPassPersonalizationFieldEmailAddress"],"description":"Join Example Rewards",
             "termsAndConditions":"See <a href='https://example.com/terms'>terms</a>"})")
                                    << true
                                    << strings("PKPassPersonalizationFieldName|PKPassPersonalizationFieldEmailAddress")
                                    << QStringLiteral("Join Example Rewards")
                                    << QStringLiteral("See <a href='https://example.com/terms'>terms</a>");
    QTest::addRow("no personalization.json")
        << eventTicketPackage() << false << QStringList() << QString() << QString();
    QTest::addRow("an array is no request")
        << eventTicketPackage("[]") << false << QStringList() << QString() << QString();
    // Cut off after the colon, so the JSON is incomplete; the result must be the same as without a
    // file.
    QTest::addRow("not JSON") << eventTicketPackage("{\"description\":") << false << QStringList() << QString()
                              << QString();
    // Presence depends on having a JSON object, not on its content, so the empty object counts and
    // the array above does not.
    QTest::addRow("an empty object is a request without details")
        << eventTicketPackage("{}") << true << QStringList() << QString() << QString();
    // Parsing a file of tiny values costs many times its size: past 64 KiB the request
    // is not read at all, however well-formed.
    const auto signUpOfSize = [](qsizetype size) {
        // The list is left open at the end so that the loop can fill it with as many tiny elements
        // as the wanted size allows.
        const QByteArray head = R"({"description":"Join Example Rewards","requiredPersonalizationFields":[)";
        QByteArray json = head + "[]";
        // Each round adds 3 bytes and must leave 2 for the closing characters, hence the 5.
        while (json.size() + 5 <= size) // room for ",[]" and the closing "]}"
            json += ",[]";
        // Fills the gap that steps of 3 bytes leave, so the size is met to the byte. For 65536
        // bytes the text starts at 73, grows in 21820 rounds to 65533, and takes 1 space and the 2
        // closing bytes. The gap is 0 to 2 spaces as long as the requested size has room for the
        // start and the end.
        json.append(size - json.size() - 2, ' ');
        return json.append("]}");
    };
    // The limit itself is still accepted. No required fields are expected despite the thousands of
    // elements, because these are empty arrays and not strings.
    QTest::addRow("64 KiB of sign-up form") << eventTicketPackage(signUpOfSize(64 * 1024)) << true << QStringList()
                                            << QStringLiteral("Join Example Rewards") << QString();
    // One byte more than the row above, which fixes the limit between 65536 and 65537.
    QTest::addRow("over 64 KiB is no request")
        << eventTicketPackage(signUpOfSize(64 * 1024 + 1)) << false << QStringList() << QString() << QString();
    // Built by hand because eventTicketPackage can only add readable files. The content would be a
    // valid request, so a result of no request is due to the reading and not to the JSON.
    QTest::addRow("unreadable") << PackageBuilder()
                                       .addFile(QStringLiteral("pass.json"), eventTicketJson())
                                       .addUnreadableFile(QStringLiteral("personalization.json"),
                                                          R"({"description":"unreadable sign-up"})")
                                       .build()
                                << false << QStringList() << QString() << QString();
}

// Checks the details even when no request is present: they have to be empty then, not left over
// from a file that was only partly understood.
void tst_PassContent::personalization()
{
    QFETCH(QByteArray, package);
    QFETCH(bool, present);
    QFETCH(QStringList, fields);
    QFETCH(QString, description);
    QFETCH(QString, terms);

    const std::unique_ptr<Pass> pass = load(package);
    const PersonalizationRequest request = pass->personalization();
    QCOMPARE(request.isPresent(), present);
    QCOMPARE(request.requiredFields(), fields);
    QCOMPARE(request.description(), description);
    QCOMPARE(request.termsAndConditions(), terms);
}

void tst_PassContent::lenientDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    // Text and expected value must name the same instant: -420 minutes is the -07:00 of the text.
    QTest::addRow("ISO with colon") << "2026-07-03T08:00-07:00" << at(2026, 7, 3, 8, 0, -420);
    QTest::addRow("Z") << "2026-07-03T08:00Z" << at(2026, 7, 3, 8, 0, 0);
    QTest::addRow("one-digit hour") << "2026-07-03T08:00-7:00" << at(2026, 7, 3, 8, 0, -420);
    QTest::addRow("no colon") << "2026-07-03T08:00+0100" << at(2026, 7, 3, 8, 0, 60);
    QTest::addRow("hours only") << "2026-07-03T08:00+01" << at(2026, 7, 3, 8, 0, 60);
    // The zone +0530 is 5 * 60 + 30 = 330 minutes. The seconds are added afterwards because at()
    // has no parameter for them.
    QTest::addRow("seconds and a lenient zone") << "2026-07-03T08:00:15+0530" << at(2026, 7, 3, 8, 0, 330).addSecs(15);
    // Without a zone in the text the expected value is midnight in the local time of the machine,
    // so it is built without an offset instead of through at().
    QTest::addRow("no time") << "2026-07-03" << QDateTime(QDate(2026, 7, 3), QTime(0, 0));
    QTest::addRow("text") << "tomorrow" << QDateTime();
    // A zone that makes no sense invalidates the whole date. Dropping only the zone would give a
    // time that looks right and may be hours off.
    QTest::addRow("hour 25 in the zone") << "2026-07-03T08:00+25:00" << QDateTime();
    QTest::addRow("three-digit zone hour") << "2026-07-03T08:00+100:00" << QDateTime();
    // An overlong text has to be refused as a whole, not cut to the part at its start that would
    // parse.
    QTest::addRow("a very long text") << QStringLiteral("2026-07-03T08:00").append(QString(100000, u'0'))
                                      << QDateTime();
}

// Sends each text through two readers, an entry of relevantDates and a semantic tag, so that both
// accept and refuse the same spellings.
void tst_PassContent::lenientDates()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    QJsonObject passJson = PackageBuilder::passObject("generic");
    passJson.insert(QStringLiteral("relevantDates"), QJsonArray { QJsonObject { { QStringLiteral("date"), text } } });
    passJson.insert(QStringLiteral("semantics"), QJsonObject { { QStringLiteral("eventStartDate"), text } });
    const std::unique_ptr<Pass> pass = load(PackageBuilder::package(passJson));
    QCOMPARE(pass->semantics().eventStartDate(), expected);
    // The two report a bad date differently: the tag returns an invalid QDateTime, while the list
    // leaves the entry out.
    QCOMPARE(pass->relevantDates().size(), expected.isValid() ? 1 : 0);
    // The list is empty for an invalid date, and constFirst() must not be called on an empty list.
    if (expected.isValid())
        QCOMPARE(pass->relevantDates().constFirst().date(), expected);
}

// Values taken from a pass may outlive it. It uses a pass of its own because resetting the shared
// one would leave the later tests without it.
void tst_PassContent::textsTranslatedAfterPassIsGone()
{
    std::unique_ptr<Pass> pass = load(eventTicketPackage());
    const SemanticTags tags = pass->semantics();
    const Seat seat = tags.seats().value(0);
    const PassAppearance appearance = pass->appearance();
    const QList<UpcomingEvent> events = pass->upcomingEvents();
    // Everything read below was copied out before this point, and the texts are requested only
    // now. A value that kept a plain pointer to the pass would fail here.
    pass.reset();
    // The values keep the pass's catalog, so their texts stay translated.
    QCOMPARE(tags.eventName(), QStringLiteral("FC Example v Sample United"));
    QCOMPARE(tags.performerNames(), QStringList({ QStringLiteral("FC Example"), QStringLiteral("Guest Band") }));
    QCOMPARE(seat.description(), QStringLiteral("Good view"));
    QCOMPARE(appearance.eventLogoText(), QStringLiteral("Season 26"));
    QCOMPARE(events.value(0).semantics().awayTeamName(), QStringLiteral("Third City"));
    // Fields read through their pass, as the pass's own fields do.
    QVERIFY(events.value(0).additionalInfoFields().value(0).label().isNull());
    // What needs no translation stays.
    QCOMPARE(tags.venueLocation().latitude(), 47.3829);
    QCOMPARE(tags.eventStartDate(), at(2026, 8, 15, 18, 30, 120));
    QCOMPARE(seat.sectionColor(), QStringLiteral("rgb(200, 30, 30)"));
    // The default is true, so false can only come from the value that was stored while the pass
    // existed.
    QVERIFY(!appearance.suppressesStripShine().value_or(true));
}

// A Poster Generic membership card as issuers' generators write it, with the poster
// object alone or beside a classic store card.
QByteArray posterPackage(bool withStoreCard)
{
    // The fragment ends with a comma and is placed between two members, so the JSON is valid with
    // it and, when it is empty, without it.
    const QByteArray storeCard = withStoreCard
        ? R"json("storeCard": {"primaryFields": [{"key": "classic", "label": "Balance", "value": 25}],
                 "backFields": [{"key": "terms", "value": "See the poster"}]},)json"
        : QByteArray();
    // The raw strings need the json delimiter because the colours contain a closing parenthesis
    // followed by a quote, which would end a raw string without one.
    const QByteArray json = R"json({
  "formatVersion": 1,
  "passTypeIdentifier": "pass.org.example.member",
  "serialNumber": "M-0042",
  "teamIdentifier": "TEAM000042",
  "organizationName": "Example Club",
  "description": "Membership card",
  "backgroundColor": "rgb(20, 20, 60)",
  "stripColor": "rgb(200, 160, 40)",
  "featuredActions": [{"identifier": "visit", "type": "place", "placeIdentifier": "I8A3F2C6D5E4B1A09"},
                      {"identifier": "offers", "type": "viewOffersRewards", "url": "www.example.com/offers"}],
  )json" + storeCard
        + R"json(
  "posterGeneric": {
    "headerFields": [{"key": "tier", "label": "tier_label", "value": "Gold"}],
    "primaryFields": [{"key": "name", "value": "Ada Lovelace"},
                      {"key": "since", "label": "Member since", "value": "2019-04-01T00:00Z",
                       "dateStyle": "PKDateStyleMedium", "timeStyle": "PKDateStyleNone"}],
    "secondaryFields": [{"key": "number", "label": "Number", "value": "0042"}],
    "auxiliaryFields": [{"key": "points", "label": "Points", "value": 1200}],
    "backFields": [{"key": "help", "label": "Help", "value": "Call us"}],
    "additionalInfoFields": [{"key": "perks", "label": "Perks", "value": "Lounge"}],
    "footerFields": [{"key": "foot", "value": "footer_text"}]
  },
  "barcodes": [{"format": "PKBarcodeFormatQR", "message": "M-0042", "messageEncoding": "iso-8859-1"}]
})json";
    // Only the tier label and the footer text are keys in the string table; the other labels are
    // written out in the JSON and come back unchanged.
    return PackageBuilder()
        .addFile(QStringLiteral("pass.json"), json)
        .addFile(QStringLiteral("en.lproj/pass.strings"),
                 "\"tier_label\" = \"Tier\";\n\"footer_text\" = \"Valid at every club\";\n")
        .build();
}

// Reduces a section to its keys in order, so one comparison covers the number, the identity and
// the sequence of its fields, and a failure shows the names.
QStringList keys(const QList<Field> &fields)
{
    QStringList result;
    for (const Field &field : fields)
        result.append(field.key());
    return result;
}

// A pass whose only style object is the poster. It goes through PassLoader instead of load() so
// that the error state can be checked as well.
void tst_PassContent::posterGenericAlone()
{
    // Created before the load, since it can only collect what is reported while it exists.
    MessageRecorder recorder;
    PassLoader loader;
    loader.setLanguages({ QStringLiteral("en") });
    const std::unique_ptr<Pass> pass(loader.fromData(posterPackage(false)));
    QVERIFY(pass);
    QCOMPARE(recorder.messages(), QStringList());
    QCOMPARE(loader.error(), PassLoader::Error::NoError);
    // There is no classic key to take the type from, so the pass counts as Generic. The layout is
    // what tells it apart from an ordinary generic pass.
    QCOMPARE(pass->type(), Pass::Generic);
    QVERIFY(!qobject_cast<BoardingPass *>(pass.get()));
    QCOMPARE(pass->layout(), PassLayout::PosterGeneric);

    const PosterFields poster = pass->posterFields();
    QCOMPARE(keys(poster.headerFields()), QStringList { QStringLiteral("tier") });
    QCOMPARE(keys(poster.primaryFields()), (QStringList { QStringLiteral("name"), QStringLiteral("since") }));
    QCOMPARE(keys(poster.secondaryFields()), QStringList { QStringLiteral("number") });
    QCOMPARE(keys(poster.auxiliaryFields()), QStringList { QStringLiteral("points") });
    QCOMPARE(keys(poster.backFields()), QStringList { QStringLiteral("help") });
    QCOMPARE(keys(poster.additionalInfoFields()), QStringList { QStringLiteral("perks") });
    QCOMPARE(keys(poster.footerFields()), QStringList { QStringLiteral("foot") });
    // Translated and styled as the pass's own fields are.
    QCOMPARE(poster.headerFields().value(0).label(), QStringLiteral("Tier"));
    QCOMPARE(poster.footerFields().value(0).value(), QVariant(QStringLiteral("Valid at every club")));
    QCOMPARE(poster.primaryFields().value(1).style().dateStyle(), FieldStyle::DateStyle::Medium);
    // A JSON number arrives as a double, even when it is written as the whole number 1200.
    QCOMPARE(poster.auxiliaryFields().value(0).value(), QVariant(1200.0));

    // Without a classic key the specified accessors show the poster's sections.
    QCOMPARE(keys(pass->primaryFields()), keys(poster.primaryFields()));
    QCOMPARE(keys(pass->headerFields()), keys(poster.headerFields()));
    QCOMPARE(keys(pass->footerFields()), keys(poster.footerFields()));
    // One header, two primary, one secondary, one auxiliary and one back field make 6. The perks
    // and foot fields are not counted, just as in newerSections.
    QCOMPARE(pass->fields().size(), 6);
    QCOMPARE(pass->field(QStringLiteral("number")).value(), QVariant(QStringLiteral("0042")));
    QCOMPARE(pass->barcodes().value(0).message(), QStringLiteral("M-0042"));
}

// With both objects present, the classic key decides the type and the specified accessors, while
// the poster decides the layout.
void tst_PassContent::posterBesideClassicKey()
{
    const std::unique_ptr<Pass> pass = load(posterPackage(true));
    QCOMPARE(pass->type(), Pass::StoreCard);
    QCOMPARE(pass->layout(), PassLayout::PosterGeneric);
    // The classic key's fields stay what the specified accessors return.
    QCOMPARE(keys(pass->primaryFields()), QStringList { QStringLiteral("classic") });
    QCOMPARE(keys(pass->backFields()), QStringList { QStringLiteral("terms") });
    // The store card has no header section, and the poster's tier field must not fill the gap: the
    // two sets are never mixed, not even for a section that is empty in one of them.
    QVERIFY(pass->headerFields().isEmpty());
    QVERIFY(pass->footerFields().isEmpty());
    // Lookup by key follows the same rule and does not find a field that only the poster has.
    QVERIFY(pass->field(QStringLiteral("name")).key().isEmpty());
    // The poster's are reachable beside them.
    const PosterFields poster = pass->posterFields();
    QCOMPARE(keys(poster.primaryFields()), (QStringList { QStringLiteral("name"), QStringLiteral("since") }));
    QCOMPARE(keys(poster.footerFields()), QStringList { QStringLiteral("foot") });
    QCOMPARE(keys(poster.backFields()), QStringList { QStringLiteral("help") });
}

void tst_PassContent::stripColorAndPlaces()
{
    const std::unique_ptr<Pass> pass = load(posterPackage(false));
    QCOMPARE(pass->appearance().stripColor(), QColor(200, 160, 40));
    // An absent colour is an invalid QColor, so callers can tell it from black.
    QVERIFY(!m_event->appearance().stripColor().isValid());
    const QList<FeaturedAction> actions = pass->featuredActions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0).type(), QStringLiteral("place"));
    QCOMPARE(actions.at(0).placeIdentifier(), QStringLiteral("I8A3F2C6D5E4B1A09"));
    // Each action has either a place or an address, and the accessor for the other stays empty.
    // The next two lines check the opposite case.
    QVERIFY(actions.at(0).url().isEmpty());
    QVERIFY(actions.at(1).placeIdentifier().isEmpty());
    QCOMPARE(actions.at(1).url(), QStringLiteral("www.example.com/offers"));
}

// Type and layout are derived separately, so each row states both. The JSON is cut down to the
// keys that matter for this choice.
void tst_PassContent::layout_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Pass::Type>("type");
    QTest::addColumn<PassLayout>("layout");

    // The explicit QByteArray is needed because Qt Test stores a bare string literal as a QString,
    // which would not match the type of the column.
    QTest::addRow("classic generic") << QByteArray(R"({"generic":{}})") << Pass::Generic << PassLayout::Classic;
    QTest::addRow("poster alone") << QByteArray(R"({"posterGeneric":{}})") << Pass::Generic
                                  << PassLayout::PosterGeneric;
    QTest::addRow("poster beside a coupon")
        << QByteArray(R"({"posterGeneric":{},"coupon":{}})") << Pass::Coupon << PassLayout::PosterGeneric;
    // The mere presence of the key is enough for the type, but the layout needs a real object;
    // with a string there, the pass stays Classic.
    QTest::addRow("poster that is no object, alone")
        << QByteArray(R"({"posterGeneric":"yes"})") << Pass::Generic << PassLayout::Classic;
    // The order of the schemes decides. The next row has the same two names the other way round
    // and gets the classic layout.
    QTest::addRow("poster event ticket asked for first")
        << QByteArray(R"({"eventTicket":{},"preferredStyleSchemes":["posterEventTicket","eventTicket"]})")
        << Pass::EventTicket << PassLayout::PosterEventTicket;
    QTest::addRow("classic event ticket asked for first")
        << QByteArray(R"({"eventTicket":{},"preferredStyleSchemes":["eventTicket","posterEventTicket"]})")
        << Pass::EventTicket << PassLayout::Classic;
    // A scheme for another kind of pass and the number 7 are passed over, so the first entry that
    // applies to an event ticket is the third.
    QTest::addRow("schemes of other styles skipped")
        << QByteArray(R"({"eventTicket":{},"preferredStyleSchemes":["semanticBoardingPass",7,"posterEventTicket"]})")
        << Pass::EventTicket << PassLayout::PosterEventTicket;
    QTest::addRow("schemes that are no list")
        << QByteArray(R"({"eventTicket":{},"preferredStyleSchemes":"posterEventTicket"})") << Pass::EventTicket
        << PassLayout::Classic;
    // The scheme counts only for a pass that is an event ticket; on a generic one the request has
    // no effect.
    QTest::addRow("poster event ticket asked of a generic pass")
        << QByteArray(R"({"generic":{},"preferredStyleSchemes":["posterEventTicket"]})") << Pass::Generic
        << PassLayout::Classic;
}

void tst_PassContent::layout()
{
    QFETCH(QByteArray, json);
    QFETCH(Pass::Type, type);
    QFETCH(PassLayout, layout);

    // Every row needs a style key the library knows, because load() ends the run otherwise. That
    // is why the case without one has a test of its own below.
    const std::unique_ptr<Pass> pass = load(PackageBuilder().addFile(QStringLiteral("pass.json"), json).build());
    QCOMPARE(pass->type(), type);
    QCOMPARE(pass->layout(), layout);
}

// The name posterEvent resembles the known style keys but is none of them, so the load fails.
// PassLoader is used directly because load() would end the run here.
void tst_PassContent::noStyleKeyAtAll()
{
    MessageRecorder recorder;
    PassLoader loader;
    QVERIFY(!loader.fromData(PackageBuilder().addFile(QStringLiteral("pass.json"), R"({"posterEvent":{}})").build()));
    QCOMPARE(loader.error(), PassLoader::Error::NoPassType);
    // The whole list is compared, so a second message beside the expected one would fail too.
    QCOMPARE(
        recorder.messages(),
        QStringList { MessageRecorder::libraryWarning(QStringLiteral("pkpass file has no pass data structure!")) });
    QCOMPARE(layoutName(PassLayout::PosterEventTicket), QStringLiteral("PosterEventTicket"));
    // A number converted to the enum still gets a name: it falls back to Classic, so a caller
    // never has to handle an empty one.
    QCOMPARE(layoutName(PassLayout(9)), QStringLiteral("Classic"));
}

// Runs with a core application only, so no display is needed; the QColor values compared above are
// plain data and work without a GUI application.
QTEST_GUILESS_MAIN(tst_PassContent)

#include "tst_passcontent.moc"
