/*
 * Runs the info tool for chosen moments and positions and checks what it says about a pass's
 * relevance, as JSON, as text and as a calendar. `initTestCase` writes one concert ticket, and
 * every test reads it. `runInfo` sets the zone to UTC and passes on a language, so the expected
 * times and words do not depend on the machine. The calendar test adds a coupon without a date and
 * a flight with its own zone, to show which passes become events and how their times are written.
 */
#include "packagebuilder.h"
#include "toolrun.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// English unless a test asks for another language; `text` passes `de_DE` to check the translated
// summary.
ToolRun runInfo(const QStringList &arguments, const QString &language = u"en_US"_s)
{
    QProcessEnvironment environment = toolEnvironment(language);
    environment.insert(u"TZ"_s, u"UTC"_s);
    return runTool(QStringLiteral(ZENTRIN_INFO), arguments, environment);
}

// An event ticket relevant from 18:00 to 22:00 UTC on 1 June 2030 at a square.
QByteArray concertTicket()
{
    QJsonObject json = PackageBuilder::passObject("eventTicket");
    json.insert(u"description"_s, u"Concert"_s);
    json.insert(u"relevantDates"_s,
                QJsonArray { QJsonObject { { u"startDate"_s, u"2030-06-01T18:00:00Z"_s },
                                           { u"endDate"_s, u"2030-06-01T22:00:00Z"_s } } });
    // The text contains an escape sequence that clears a terminal. The JSON rows expect it
    // unchanged, while the text and calendar tests check that the escape character is gone.
    json.insert(u"locations"_s,
                QJsonArray { QJsonObject { { u"latitude"_s, 52.5219 },
                                           { u"longitude"_s, 13.4132 },
                                           { u"relevantText"_s, u"Doors \u001b[2Jopen"_s } } });
    return PackageBuilder::package(json);
}

} // namespace

class tst_InfoRelevance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void json_data();
    void json();
    void text();
    void badArguments_data();
    void badArguments();
    void calendarOfAllPasses();

private:
    QTemporaryDir m_dir;
    // Path of the concert ticket, set by `initTestCase` and handed to the tool by each later test.
    QString m_ticket;
};

void tst_InfoRelevance::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_ticket = writeFixtureFile(m_dir.filePath(u"concert.pkpass"_s), concertTicket());
    QVERIFY(!m_ticket.isEmpty());
}

// Each row gives the options and the complete `relevance` object expected for them. The ticket is
// relevant from 18:00 to 22:00 UTC within 1000 m of its location.
void tst_InfoRelevance::json_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QJsonObject>("relevance");

    const QJsonValue null(QJsonValue::Null);
    // Six hours before the start, so `next` is the start. Without a position no place is matched,
    // and `text` falls back to the pass's description.
    QTest::newRow("before, no position") << QStringList {
        u"--at"_s, u"2030-06-01T12:00:00Z"_s
    } << QJsonObject { { u"now"_s, false },  { u"reason"_s, null },
                       { u"until"_s, null }, { u"next"_s, u"2030-06-01T18:00:00Z"_s },
                       { u"place"_s, null }, { u"text"_s, u"Concert"_s } };
    // 21:00 at +02:00 is 19:00 UTC, inside the interval. Both `until` and `next` give the end,
    // written in UTC and not in the offset of the option.
    QTest::newRow("during, no position, in another zone") << QStringList { u"--at"_s, u"2030-06-01T21:00:00+02:00"_s }
                                                          << QJsonObject { { u"now"_s, true },
                                                                           { u"reason"_s, u"relevantInterval"_s },
                                                                           { u"until"_s, u"2030-06-01T22:00:00Z"_s },
                                                                           { u"next"_s, u"2030-06-01T22:00:00Z"_s },
                                                                           { u"place"_s, null },
                                                                           { u"text"_s, u"Concert"_s } };
    // The time fits but the position does not: 4.38 degrees of latitude alone are more than 480
    // km. `next` is null as well, so the end of the interval does not count as a change for
    // someone this far away.
    QTest::newRow("during, far away") << QStringList {
        u"--at"_s, u"2030-06-01T19:00:00Z"_s, u"--position"_s, u"48.1374,11.5755"_s
    } << QJsonObject { { u"now"_s, false }, { u"reason"_s, null }, { u"until"_s, null },
                       { u"next"_s, null }, { u"place"_s, null },  { u"text"_s, u"Concert"_s } };
    // The position is 0.001 degrees north of the location, which is about 111.2 m and well inside
    // the radius of 1000 m. The text now comes from the location and no longer from the
    // description.
    QTest::newRow("during, near") << QStringList { u"--at"_s, u"2030-06-01T19:00:00Z"_s, u"--position"_s,
                                                   u"52.5229,13.4132"_s }
                                  << QJsonObject { { u"now"_s, true },
                                                   { u"reason"_s, u"relevantInterval"_s },
                                                   { u"until"_s, u"2030-06-01T22:00:00Z"_s },
                                                   { u"next"_s, u"2030-06-01T22:00:00Z"_s },
                                                   { u"place"_s,
                                                     QJsonObject { { u"latitude"_s, 52.5219 },
                                                                   { u"longitude"_s, 13.4132 },
                                                                   { u"distance"_s, 111.2 },
                                                                   { u"radius"_s, 1000 },
                                                                   { u"text"_s, u"Doors \u001b[2Jopen"_s } } },
                                                   { u"text"_s, u"Doors \u001b[2Jopen"_s } };
}

void tst_InfoRelevance::json()
{
    QFETCH(QStringList, arguments);
    QFETCH(QJsonObject, relevance);

    // The options go before the file, and the ticket is the same for every row.
    const ToolRun run = runInfo(QStringList { u"--json"_s } + arguments + QStringList { m_ticket });
    QCOMPARE(run.exitCode, 0);
    QJsonObject reported = run.json().object()["relevance"_L1].toObject();
    // The distance as the inspector rounds it, to a tenth of a metre.
    if (reported["place"_L1].isObject()) {
        // `toObject()` returns a copy, so the changed place has to be stored back into `reported`.
        QJsonObject place = reported["place"_L1].toObject();
        QVERIFY(qAbs(place["distance"_L1].toDouble() - 111.2) < 0.15);
        // Once the distance is known to be close enough, the expected number replaces it, so the
        // comparison of the whole object below can be exact. An unexpected extra key still fails
        // the row.
        place["distance"_L1] = 111.2;
        reported["place"_L1] = place;
    }
    QCOMPARE(reported, relevance);
}

void tst_InfoRelevance::text()
{
    const ToolRun run = runInfo(
        { u"--at"_s, u"2030-06-01T19:00:00Z"_s, u"--position"_s, u"52.5229,13.4132"_s, m_ticket }, u"de_DE"_s);
    QCOMPARE(run.exitCode, 0);
    const QString out = QString::fromUtf8(run.out);
    QVERIFY2(out.contains(u"Jetzt relevant"_s), qPrintable(out));
    // The reason is `relevantInterval` in the JSON report and a translated phrase here.
    QVERIFY(out.contains(u"ja, in einem relevanten Zeitraum"_s));
    // The 111.2 m of the JSON report, shown in whole metres.
    QVERIFY(out.contains(u"111 m entfernt"_s));
    // The pass's text reaches the terminal without its escape sequence.
    QVERIFY(!run.out.contains('\x1b'));

    // Fourteen hours after the end, so nothing is relevant and no change is left to announce. This
    // run uses the default language, hence the English words.
    const ToolRun later = runInfo({ u"--at"_s, u"2030-06-02T12:00:00Z"_s, m_ticket });
    QCOMPARE(later.exitCode, 0);
    const QString laterOut = QString::fromUtf8(later.out);
    // The pattern accepts any number of spaces, so the width of the label column is not tested
    // here.
    QVERIFY2(laterOut.contains(QRegularExpression(u"Relevant now +no\n"_s)), qPrintable(laterOut));
    QVERIFY(QRegularExpression(u"next change +none\n"_s).match(laterOut).hasMatch());
}

void tst_InfoRelevance::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("time that does not read") << QStringList { u"--at"_s, u"tomorrow"_s };
    QTest::newRow("one coordinate") << QStringList { u"--position"_s, u"52.5"_s };
    // Latitudes end at 90, so 95 is refused although both numbers read well.
    QTest::newRow("latitude out of range") << QStringList { u"--position"_s, u"95,13"_s };
    QTest::newRow("words for a position") << QStringList { u"--position"_s, u"north,east"_s };
}

void tst_InfoRelevance::badArguments()
{
    QFETCH(QStringList, arguments);
    // The ticket itself is valid, so only the option can cause the failure.
    const ToolRun run = runInfo(arguments + QStringList { m_ticket });
    QCOMPARE(run.exitCode, 2);
    // Nothing may reach standard output on a usage error, as a program reading it could take a
    // partial report for a result; the explanation goes to the error output.
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.errorLines().isEmpty());
}

// --ics: one calendar of every pass that gives a date, the others named on stderr.
void tst_InfoRelevance::calendarOfAllPasses()
{
    QJsonObject undated = PackageBuilder::passObject("coupon");
    undated.insert(u"serialNumber"_s, u"undated"_s);
    const QString coupon = writeFixtureFile(m_dir.filePath(u"coupon.pkpass"_s), PackageBuilder::package(undated));
    QJsonObject flight = PackageBuilder::passObject("boardingPass", { { u"transitType"_s, u"PKTransitTypeAir"_s } });
    flight.insert(u"serialNumber"_s, u"flight"_s);
    // Departure and arrival have different offsets, but only the departure zone is named, so the
    // arrival has to be converted for the calendar.
    flight.insert(u"semantics"_s,
                  QJsonObject { { u"originalDepartureDate"_s, u"2030-07-01T08:15:00+02:00"_s },
                                { u"originalArrivalDate"_s, u"2030-07-01T10:30:00+01:00"_s },
                                { u"departureLocationTimeZone"_s, u"Europe/Berlin"_s } });
    const QString boarding = writeFixtureFile(m_dir.filePath(u"flight.pkpass"_s), PackageBuilder::package(flight));
    QVERIFY(!coupon.isEmpty() && !boarding.isEmpty());

    const ToolRun run = runInfo({ u"--ics"_s, m_ticket, coupon, boarding });
    // A pass without a date does not make the run fail; it is only named on the error output.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("BEGIN:VCALENDAR\r\n"), run.out.constData());
    QVERIFY(run.out.endsWith("END:VCALENDAR\r\n"));
    // Three passes go in and two events come out, because the coupon gives no date.
    QCOMPARE(run.out.count("BEGIN:VEVENT\r\n"), 2);
    // The concert names no zone, so its times are written in UTC with a Z.
    QVERIFY(run.out.contains("DTSTART:20300601T180000Z\r\nDTEND:20300601T220000Z\r\n"));
    // An iCalendar time that refers to a zone by TZID needs that zone defined in the same
    // calendar.
    QVERIFY(run.out.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"));
    QVERIFY(run.out.contains("DTSTART;TZID=Europe/Berlin:20300701T081500\r\n"));
    // 10:30 at +01:00 is 09:30 UTC, which is 11:30 in Berlin in July.
    QVERIFY(run.out.contains("DTEND;TZID=Europe/Berlin:20300701T113000\r\n"));
    // The pass's escape character does not reach the calendar.
    QVERIFY(!run.out.contains('\x1b'));
    const QStringList errors = run.errorLines();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(u"coupon.pkpass: no calendar event"_s), qPrintable(errors.first()));

    // Each option asks for a different format on the same output, so together they are a usage
    // error with the same exit code as in `badArguments`.
    QCOMPARE(runInfo({ u"--ics"_s, u"--json"_s, m_ticket }).exitCode, 2);
}

QTEST_GUILESS_MAIN(tst_InfoRelevance)
#include "tst_inforelevance.moc"
