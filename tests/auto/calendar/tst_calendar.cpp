/*
 * Checks how a pass becomes a calendar event and how events become iCalendar text. The tests build
 * a pass from JSON, derive a CalendarEvent from it, and either compare the event's values directly
 * or write it with ICalendarWriter and read the text back with libical. Reading back with an
 * independent parser tests escaping, folding and time zones by their meaning rather than by exact
 * text. Times are compared as instants in UTC, so a row may state them with whatever offset suits
 * it.
 */
#include "packagebuilder.h"

#include <zentrin/calendarevent.h>
#include <zentrin/icalendarwriter.h>
#include <zentrin/pass.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

using namespace Zentrin;
using namespace Qt::StringLiterals;

namespace {

// The serial number is set before the members are merged, so a serialNumber among the members
// would win over the parameter.
std::unique_ptr<Pass> passOf(const char *style, const QJsonObject &members, const QString &serial = u"0001"_s)
{
    QJsonObject json = PackageBuilder::passObject(style);
    json.insert(u"serialNumber"_s, serial);
    for (auto it = members.begin(); it != members.end(); ++it)
        json.insert(it.key(), it.value());
    return std::unique_ptr<Pass>(Pass::fromData(PackageBuilder::package(json)));
}

// Turns an ISO time with an offset into UTC: 2030-06-01T18:00:00+02:00 becomes 16:00 UTC.
QDateTime utc(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate).toUTC();
}

// Frees the calendar however a test ends, since a failing QVERIFY returns early. Events and
// properties belong to their calendar and must not be freed on their own.
struct ComponentDeleter
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Calendar = std::unique_ptr<icalcomponent, ComponentDeleter>;

Calendar parse(const QByteArray &text)
{
    return Calendar(icalparser_parse_string(text.constData()));
}

// libical returns null for a property that is absent; this makes it a null string, which compares
// equal to an empty one.
QString textOf(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// The instant a DTSTART or DTEND names, read with the VTIMEZONE of the calendar itself
// (not libical's own zone data), or as UTC.
QDateTime instantOf(icalcomponent *calendar, icalproperty *property)
{
    // Each failure below gives an invalid QDateTime, which cannot equal the valid instant a test
    // expects.
    if (!property)
        return {};
    const icaltimetype time = icalvalue_get_datetime(icalproperty_get_value(property));
    // UTC is the zone unless a TZID names another. A time with neither TZID nor UTC mark is
    // floating, names no instant and is rejected below.
    icaltimezone *zone = icaltimezone_get_utc_timezone();
    if (icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        // A TZID without a matching VTIMEZONE in the same calendar gives null, so a writer that
        // forgets the zone definition fails the test.
        zone = icalcomponent_get_timezone(calendar, icalparameter_get_tzid(tzid));
        if (!zone)
            return {};
    } else if (!icaltime_is_utc(time)) {
        return {};
    }
    // The zone's offset is applied here: 19:30 in Berlin on 1 July is 17:30 UTC.
    return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(time, zone), Qt::UTC);
}

// libical keeps the position of this iteration inside the calendar, so the events are gathered in
// one go before anything else walks it. The pointers are valid only as long as the calendar lives.
QList<icalcomponent *> eventsOf(icalcomponent *calendar)
{
    QList<icalcomponent *> events;
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        events.append(event);
    return events;
}

} // namespace

class tst_Calendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls the slot with the _data suffix first to fill the table, then runs its partner
    // once for each row.
    void eventOfPass_data();
    void eventOfPass();
    void parsedByLibical_data();
    void parsedByLibical();
    void linesAreFoldedAt75Octets();
    void uidFollowsIdentity();
    void zoneWithoutTransitions();
    void invalidEventsAreSkipped();
};

// The setting is global to the process, so once before the first test is enough. A fatal error
// would abort the whole run instead of failing one test.
void tst_Calendar::initTestCase()
{
    // Errors of the parser are asserted, not printed on stderr and ignored.
    icalerror_set_errors_are_fatal(0);
}

void tst_Calendar::eventOfPass_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QJsonObject>("members");
    QTest::addColumn<CalendarEvent::Source>("source");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QUrl>("url");

    // The later interval is put first in the array below, so that taking the first entry instead
    // of the earliest would fail.
    const QJsonObject interval { { u"startDate"_s, u"2030-06-02T18:00:00+02:00"_s },
                                 { u"endDate"_s, u"2030-06-02T23:00:00+02:00"_s } };
    const QJsonObject earlier { { u"startDate"_s, u"2030-06-01T18:00:00+02:00"_s },
                                { u"endDate"_s, u"2030-06-01T23:00:00+02:00"_s } };
    const QJsonObject concert { { u"eventName"_s, u"Autumn Symphony"_s },
                                { u"eventStartDate"_s, u"2030-10-04T19:30:00+02:00"_s },
                                { u"eventEndDate"_s, u"2030-10-04T22:00:00+02:00"_s },
                                { u"eventStartDateInfo"_s, QJsonObject { { u"timeZone"_s, u"Europe/Berlin"_s } } },
                                { u"venueName"_s, u"Concert Hall"_s },
                                { u"venueLocation"_s,
                                  QJsonObject { { u"latitude"_s, 48.1 }, { u"longitude"_s, 11.5 } } } };
    // Has a current and an original departure but only an original arrival, so the two ends of the
    // event draw on different kinds of date.
    const QJsonObject flight { { u"originalDepartureDate"_s, u"2030-03-10T08:15:00-04:00"_s },
                               { u"currentDepartureDate"_s, u"2030-03-10T08:45:00-04:00"_s },
                               { u"originalArrivalDate"_s, u"2030-03-10T11:30:00-04:00"_s },
                               { u"departureLocationTimeZone"_s, u"America/New_York"_s },
                               { u"departureAirportName"_s, u"Kennedy"_s } };
    const QUrl venueSite(u"https://hall.example/today"_s);

    // The dates come from relevantDates, although the semantics have a start of their own, while
    // title and location still come from the semantics. The zone stays empty even though the
    // semantics name Europe/Berlin. The start is 18:00 at +02:00, that is 16:00 UTC.
    QTest::newRow("earliest interval of relevantDates first")
        << QByteArray("eventTicket")
        << QJsonObject { { u"relevantDates"_s, QJsonArray { interval, earlier } }, { u"semantics"_s, concert } }
        << CalendarEvent::RelevantInterval << utc(u"2030-06-01T16:00:00Z"_s) << utc(u"2030-06-01T21:00:00Z"_s)
        << QByteArray() << u"Autumn Symphony"_s << u"Concert Hall"_s << QUrl();
    // Here the semantic start, 19:30 at +02:00 or 17:30 UTC, wins over the relevantDate of 18:00.
    // Only this row of the two carries the zone over to the event.
    QTest::newRow("semantic event, in its zone, with the venue's website")
        << QByteArray("eventTicket")
        << QJsonObject { { u"semantics"_s, concert },
                         { u"relevantDate"_s, u"2030-10-04T18:00:00+02:00"_s },
                         { u"contactVenueWebsite"_s, venueSite.toString() } }
        << CalendarEvent::SemanticEvent << utc(u"2030-10-04T17:30:00Z"_s) << utc(u"2030-10-04T20:00:00Z"_s)
        << QByteArray("Europe/Berlin") << u"Autumn Symphony"_s << u"Concert Hall"_s << venueSite;
    // Without an end the event lasts two hours, from 19:30 to 21:30. Without an event name the
    // title is the organization and the description, joined by a colon.
    QTest::newRow("semantic event without an end: the default length")
        << QByteArray("eventTicket")
        << QJsonObject { { u"semantics"_s, QJsonObject { { u"eventStartDate"_s, u"2030-10-04T19:30:00Z"_s } } } }
        << CalendarEvent::SemanticEvent << utc(u"2030-10-04T19:30:00Z"_s) << utc(u"2030-10-04T21:30:00Z"_s)
        << QByteArray() << u"Example Org: Test pass"_s << QString() << QUrl();
    // The current departure, 08:45 at -04:00, is 12:45 UTC; the original one would give 12:15.
    // With no current arrival the original one ends the event at 15:30 UTC. The departure airport
    // serves as location.
    QTest::newRow("departure, current before original, to arrival")
        << QByteArray("boardingPass") << QJsonObject { { u"semantics"_s, flight } } << CalendarEvent::SemanticDeparture
        << utc(u"2030-03-10T12:45:00Z"_s) << utc(u"2030-03-10T15:30:00Z"_s) << QByteArray("America/New_York")
        << u"Example Org: Test pass"_s << u"Kennedy"_s << QUrl();
    QTest::newRow("relevant date with the default length")
        << QByteArray("generic") << QJsonObject { { u"relevantDate"_s, u"2030-01-05T09:00:00Z"_s } }
        << CalendarEvent::RelevantDate << utc(u"2030-01-05T09:00:00Z"_s) << utc(u"2030-01-05T11:00:00Z"_s)
        << QByteArray() << u"Example Org: Test pass"_s << QString() << QUrl();
    // An entry with a single date has no end, so it counts as a relevant date with the two-hour
    // default and not as an interval.
    QTest::newRow("moment of relevantDates")
        << QByteArray("generic")
        << QJsonObject { { u"relevantDates"_s,
                           QJsonArray { QJsonObject { { u"date"_s, u"2030-01-05T09:00:00Z"_s } } } } }
        << CalendarEvent::RelevantDate << utc(u"2030-01-05T09:00:00Z"_s) << utc(u"2030-01-05T11:00:00Z"_s)
        << QByteArray() << u"Example Org: Test pass"_s << QString() << QUrl();
    // The unknown zone is dropped but the event is kept. The instant does not suffer, because the
    // date string carries its own offset.
    QTest::newRow("a zone this system does not know: UTC")
        << QByteArray("eventTicket")
        << QJsonObject { { u"semantics"_s,
                           QJsonObject {
                               { u"eventStartDate"_s, u"2030-10-04T19:30:00Z"_s },
                               { u"eventStartDateInfo"_s, QJsonObject { { u"timeZone"_s, u"Mars/Olympus"_s } } } } } }
        << CalendarEvent::SemanticEvent << utc(u"2030-10-04T19:30:00Z"_s) << utc(u"2030-10-04T21:30:00Z"_s)
        << QByteArray() << u"Example Org: Test pass"_s << QString() << QUrl();
    // Without a date even the title stays empty: the fallback to organization and description
    // applies only to an event that exists.
    QTest::newRow("no date: no event") << QByteArray("coupon") << QJsonObject() << CalendarEvent::NoSource
                                       << QDateTime() << QDateTime() << QByteArray() << QString() << QString()
                                       << QUrl();
}

void tst_Calendar::eventOfPass()
{
    QFETCH(QByteArray, style);
    QFETCH(QJsonObject, members);

    const std::unique_ptr<Pass> pass = passOf(style.constData(), members);
    QVERIFY(pass);
    const CalendarEvent event = CalendarEvent::fromPass(*pass);
    // QTEST compares with the named column of the current row.
    QTEST(event.source(), "source");
    QTEST(event.start(), "start");
    QTEST(event.end(), "end");
    // An event without a zone has a default QTimeZone, whose id is empty; that is why such rows
    // hold an empty QByteArray.
    QTEST(event.timeZone().id(), "zone");
    QTEST(event.title(), "title");
    QTEST(event.location(), "location");
    QTEST(event.url(), "url");
    // Validity and source must agree in both directions, so the row without a date also checks
    // that its event is invalid.
    QCOMPARE(event.isValid(), event.source() != CalendarEvent::NoSource);
}

// Each row gives start and end with the offset in force at that moment, so the expected instants
// do not depend on the zone under test. An empty zone means the pass names none.
void tst_Calendar::parsedByLibical_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    QTest::newRow("UTC") << QString() << u"2030-06-01T18:00:00Z"_s << u"2030-06-01T22:00:00Z"_s;
    QTest::newRow("Berlin in summer") << u"Europe/Berlin"_s << u"2030-07-01T19:30:00+02:00"_s
                                      << u"2030-07-01T22:00:00+02:00"_s;
    QTest::newRow("Berlin in winter") << u"Europe/Berlin"_s << u"2030-01-15T19:30:00+01:00"_s
                                      << u"2030-01-15T22:00:00+01:00"_s;
    // The clock jumps from 02:00 to 03:00 on this night: 01:30 to 03:30 looks like two hours but
    // runs from 00:30 to 01:30 UTC. Start and end need different offsets from the same VTIMEZONE.
    QTest::newRow("Berlin across the change to summer time")
        << u"Europe/Berlin"_s << u"2030-03-31T01:30:00+01:00"_s << u"2030-03-31T03:30:00+02:00"_s;
    // The clock goes back during the event, and 01:30 occurs twice. The end means the second one,
    // at -05:00, which is 06:30 UTC; the first would be 05:30 UTC.
    QTest::newRow("New York") << u"America/New_York"_s << u"2030-11-03T00:30:00-04:00"_s
                              << u"2030-11-03T01:30:00-05:00"_s;
    // An offset that is not a whole hour: 10:00 at +05:30 is 04:30 UTC.
    QTest::newRow("Kolkata, half an hour")
        << u"Asia/Kolkata"_s << u"2030-02-01T10:00:00+05:30"_s << u"2030-02-01T12:00:00+05:30"_s;
}

void tst_Calendar::parsedByLibical()
{
    QFETCH(QString, zone);
    QFETCH(QString, start);
    QFETCH(QString, end);

    // Semicolon, comma, backslash and line break all have to be escaped in iCalendar text, while
    // double quotes do not. Name and venue are compared unescaped after parsing, so a missing or
    // doubled escape shows up.
    QJsonObject semantics { { u"eventName"_s, u"Quartet; Op. 18, No. 4 \\ \"live\"\nSecond line"_s },
                            { u"eventStartDate"_s, start },
                            { u"eventEndDate"_s, end },
                            { u"venueName"_s, u"Hall, Room 2; upstairs"_s },
                            { u"venueLocation"_s,
                              QJsonObject { { u"latitude"_s, 52.5 }, { u"longitude"_s, -13.25 } } } };
    if (!zone.isEmpty())
        semantics.insert(u"eventStartDateInfo"_s, QJsonObject { { u"timeZone"_s, zone } });
    // The website contains a comma and a semicolon as well. A URL is not a text value in
    // iCalendar, so these must come through without backslashes.
    const std::unique_ptr<Pass> pass = passOf("eventTicket",
                                              { { u"semantics"_s, semantics },
                                                { u"description"_s, u"Ticket for the evening, bring it with you"_s },
                                                { u"contactVenueWebsite"_s, u"https://hall.example/a,b;c"_s } });
    QVERIFY(pass);
    const CalendarEvent event = CalendarEvent::fromPass(*pass);
    QVERIFY(event.isValid());
    ICalendarWriter writer({ event });
    // A fixed time makes DTSTAMP predictable. It has whole seconds because iCalendar times hold
    // nothing finer.
    const QDateTime stamp(QDate(2030, 5, 1), QTime(8, 0, 5), Qt::UTC);
    writer.setTimestamp(stamp);
    const QByteArray text = writer.toByteArray();

    const Calendar calendar = parse(text);
    QVERIFY2(calendar, text.constData());
    QCOMPARE(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);
    const QList<icalcomponent *> events = eventsOf(calendar.get());
    QCOMPARE(events.size(), 1);
    icalcomponent *parsed = events.first();
    // No property the parser could not read.
    QCOMPARE(icalcomponent_count_errors(calendar.get()), 0);

    QCOMPARE(textOf(icalcomponent_get_uid(parsed)), event.uid());
    QCOMPARE(textOf(icalcomponent_get_summary(parsed)), u"Quartet; Op. 18, No. 4 \\ \"live\"\nSecond line"_s);
    QCOMPARE(textOf(icalcomponent_get_location(parsed)), u"Hall, Room 2; upstairs"_s);
    QCOMPARE(textOf(icalcomponent_get_description(parsed)), u"Ticket for the evening, bring it with you"_s);
    icalproperty *url = icalcomponent_get_first_property(parsed, ICAL_URL_PROPERTY);
    QVERIFY(url);
    QCOMPARE(textOf(icalproperty_get_url(url)), u"https://hall.example/a,b;c"_s);
    icalproperty *geo = icalcomponent_get_first_property(parsed, ICAL_GEO_PROPERTY);
    QVERIFY(geo);
    // Latitude and longitude differ and one is negative, so swapped values or a lost sign would be
    // noticed.
    QCOMPARE(icalproperty_get_geo(geo).lat, 52.5);
    QCOMPARE(icalproperty_get_geo(geo).lon, -13.25);
    const icaltimetype dtstamp = icalcomponent_get_dtstamp(parsed);
    QVERIFY(icaltime_is_utc(dtstamp));
    QCOMPARE(QDateTime::fromSecsSinceEpoch(icaltime_as_timet(dtstamp), Qt::UTC), stamp);

    icalproperty *dtstart = icalcomponent_get_first_property(parsed, ICAL_DTSTART_PROPERTY);
    icalproperty *dtend = icalcomponent_get_first_property(parsed, ICAL_DTEND_PROPERTY);
    // The TZID parameter has to be there exactly when the pass names a zone; the UTC row must do
    // without.
    QCOMPARE(icalproperty_get_first_parameter(dtstart, ICAL_TZID_PARAMETER) != nullptr, !zone.isEmpty());
    // Local time, TZID and the written VTIMEZONE have to fit together for this to match; an error
    // in one of them shifts the instant.
    QCOMPARE(instantOf(calendar.get(), dtstart), utc(start));
    QCOMPARE(instantOf(calendar.get(), dtend), utc(end));
}

void tst_Calendar::linesAreFoldedAt75Octets()
{
    // Two- and four-octet characters, so that folds fall inside sequences if they can.
    const QString longText = QString(u"Größe 🎻 "_s).repeated(40) + u"Ende"_s;
    const std::unique_ptr<Pass> pass
        = passOf("eventTicket", { { u"description"_s, longText }, { u"relevantDate"_s, u"2030-01-05T09:00:00Z"_s } });
    QVERIFY(pass);
    const QByteArray text = ICalendarWriter({ CalendarEvent::fromPass(*pass) }).toByteArray();
    QVERIFY(text.endsWith("END:VCALENDAR\r\n"));
    // Dropping the final line feed keeps split() from adding an empty last entry. Each line then
    // still ends in its carriage return, which the loop checks.
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    int continuations = 0;
    for (const QByteArray &line : lines) {
        QVERIFY2(line.endsWith('\r'), line.constData());
        // The limit of 75 octets excludes the line break, so the carriage return is subtracted.
        // The space that opens a continuation line does count.
        QVERIFY2(line.size() - 1 <= 75, line.constData());
        // Every physical line is whole UTF-8 by itself.
        QVERIFY(QString::fromUtf8(line).toUtf8() == line);
        QVERIFY(!QString::fromUtf8(line).contains(QChar::ReplacementCharacter));
        continuations += line.startsWith(' ');
    }
    // Guards against a text too short to test anything. One repetition is 13 octets, so the
    // description has 40 * 13 + 4 = 524 and needs about seven continuations; the title repeats the
    // description and brings the rest.
    QVERIFY(continuations > 10);

    const Calendar calendar = parse(text);
    QVERIFY(calendar);
    const QString parsedText = textOf(icalcomponent_get_description(eventsOf(calendar.get()).first()));
    // The parser joins the folded lines again, so a fold that loses or adds a character would
    // change the text.
    QCOMPARE(parsedText, longText);
}

void tst_Calendar::uidFollowsIdentity()
{
    const QJsonObject dated { { u"relevantDate"_s, u"2030-01-05T09:00:00Z"_s } };
    // Returns an empty string if the pass cannot be read. The first check below rules that out for
    // serial A, as two empty results would otherwise count as equal.
    const auto uidOf = [&](const QString &serial, const QString &description) {
        QJsonObject members = dated;
        members.insert(u"description"_s, description);
        const std::unique_ptr<Pass> pass = passOf("generic", members, serial);
        return pass ? CalendarEvent::fromPass(*pass).uid() : QString();
    };
    QVERIFY(!uidOf(u"A"_s, u"First"_s).isEmpty());
    // A changed description keeps the uid, so a calendar can recognize the updated event as the
    // same one. Another serial number must change it.
    QCOMPARE(uidOf(u"A"_s, u"First"_s), uidOf(u"A"_s, u"Updated"_s));
    QVERIFY(uidOf(u"A"_s, u"First"_s) != uidOf(u"B"_s, u"First"_s));
}

void tst_Calendar::zoneWithoutTransitions()
{
    // The sign in Etc names is reversed: Etc/GMT-3 is three hours ahead of UTC. The check makes
    // sure the system knows the zone, since an unknown one is dropped from the event and the test
    // would then miss its subject.
    const QTimeZone fixed("Etc/GMT-3");
    QVERIFY(fixed.isValid());
    const std::unique_ptr<Pass> pass = passOf(
        "eventTicket",
        { { u"semantics"_s,
            QJsonObject { { u"eventStartDate"_s, u"2030-01-05T12:00:00+03:00"_s },
                          { u"eventStartDateInfo"_s, QJsonObject { { u"timeZone"_s, u"Etc/GMT-3"_s } } } } } });
    QVERIFY(pass);
    const QByteArray text = ICalendarWriter({ CalendarEvent::fromPass(*pass) }).toByteArray();
    // With no transition to take it from, the writer still has to state the zone's one offset.
    QVERIFY(text.contains("TZOFFSETTO:+0300\r\n"));
    const Calendar calendar = parse(text);
    QVERIFY(calendar);
    icalcomponent *event = eventsOf(calendar.get()).first();
    // 12:00 at +03:00 must come back as 09:00 UTC, which also catches an offset with the wrong
    // sign.
    QCOMPARE(instantOf(calendar.get(), icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY)),
             utc(u"2030-01-05T09:00:00Z"_s));
}

void tst_Calendar::invalidEventsAreSkipped()
{
    ICalendarWriter writer;
    // A default event has no source and is invalid; addEvent() reports the refusal by returning
    // false.
    QVERIFY(!writer.addEvent(CalendarEvent()));
    const std::unique_ptr<Pass> pass = passOf("generic",
                                              { { u"relevantDate"_s, u"2030-01-05T09:00:00Z"_s },
                                                { u"description"_s, u"Bell \u0007 and \u001b[31m escape"_s } });
    QVERIFY(pass);
    // The same event is added over and over: duplicates count towards the limit and are not
    // merged. The one after the last permitted is refused, and the writer stays usable.
    for (int i = 0; i < ICalendarWriter::maximumEvents; ++i)
        QVERIFY(writer.addEvent(CalendarEvent::fromPass(*pass)));
    QVERIFY(!writer.addEvent(CalendarEvent::fromPass(*pass)));
    const QByteArray text = writer.toByteArray();
    QVERIFY(!text.contains('\x07'));
    QVERIFY(!text.contains('\x1b'));
    const Calendar calendar = parse(text);
    QVERIFY(calendar);
    QCOMPARE(eventsOf(calendar.get()).size(), ICalendarWriter::maximumEvents);
    // Only the control characters themselves go. The two spaces around the bell remain, and so
    // does the printable rest of the escape sequence.
    QCOMPARE(textOf(icalcomponent_get_description(eventsOf(calendar.get()).first())), u"Bell  and [31m escape"_s);
}

// Nothing here needs a window or a display, so a core application is enough.
QTEST_GUILESS_MAIN(tst_Calendar)
#include "tst_calendar.moc"
