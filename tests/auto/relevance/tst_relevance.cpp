/*
 * Checks how RelevanceRules decides whether a pass matters at a given time and place. Each test
 * builds a pass from the minimal object of a style plus the members under test, hands judge() an
 * explicit time and position, and compares the PassRelevance it returns. Times are seconds from
 * one fixed noon and positions are degrees north of one fixed square, so neither the clock nor the
 * whereabouts of the machine play a part. The table-driven judge test also asks again around the
 * reported next change, which ties the answers for different times together.
 */
#include "packagebuilder.h"

#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>
#include <zentrin/passrelevance.h>
#include <zentrin/relevancerules.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace Zentrin;
using namespace Qt::StringLiterals;

namespace {

// In UTC, so that no local time zone or daylight saving can shift the expected times.
const QDateTime noon(QDate(2030, 6, 1), QTime(12, 0), Qt::UTC);
// A square in a city; 0.001 degrees of latitude are about 111 m.
const QGeoCoordinate square(52.5219, 13.4132);

// The same instant as moment(), but as text for pass.json: at(3600) is "2030-06-01T13:00:00Z". The
// format holds whole seconds only.
QString at(qint64 secondsFromNoon)
{
    return noon.addSecs(secondsFromNoon).toString(Qt::ISODate);
}

QDateTime moment(qint64 secondsFromNoon)
{
    return noon.addSecs(secondsFromNoon);
}

// Only the latitude changes, so the distance grows evenly with the degrees and does not depend on
// how far apart the meridians are here.
QGeoCoordinate north(double degrees)
{
    return QGeoCoordinate(square.latitude() + degrees, square.longitude());
}

// Without a text the key is left out altogether, not written as an empty string, so the pass has a
// location with no text of its own.
QJsonObject squareLocation(const QString &text = {})
{
    QJsonObject location { { u"latitude"_s, square.latitude() }, { u"longitude"_s, square.longitude() } };
    if (!text.isEmpty())
        location.insert(u"relevantText"_s, text);
    return location;
}

// The ends are written as given, even when they are in the wrong order; one row of judge_data()
// relies on that.
QJsonObject interval(qint64 from, qint64 to)
{
    return { { u"startDate"_s, at(from) }, { u"endDate"_s, at(to) } };
}

// A pass of the style with the members added to the minimal one.
std::unique_ptr<Pass> passOf(const char *style, const QJsonObject &members)
{
    // insert() replaces a key that is already there, so a member given by the test wins over the
    // one of the minimal object.
    QJsonObject json = PackageBuilder::passObject(style);
    for (auto it = members.begin(); it != members.end(); ++it)
        json.insert(it.key(), it.value());
    // The result is null when the package does not load, so each caller checks it before use.
    return std::unique_ptr<Pass>(Pass::fromData(PackageBuilder::package(json)));
}

} // namespace

// The class keeps no state: each test builds its own pass, so they can run in any order or alone.
// A slot ending in _data fills the table for the slot it is named after.
class tst_Relevance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void judge_data();
    void judge();
    void radius_data();
    void radius();
    void textsComeThroughTheCatalog();
    void placesListLocationsAndBeacons();
    void manySpansAreMergedInOrder();
};

// Each row gives a pass, a time and a position, then the expected verdict: relevant or not, why,
// until when, and when the verdict next changes if the position stays the same. An invalid date in
// the last two columns means that there is no such time.
void tst_Relevance::judge_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QJsonObject>("members");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QGeoCoordinate>("position");
    QTest::addColumn<bool>("relevant");
    QTest::addColumn<PassRelevance::Reason>("reason");
    QTest::addColumn<QDateTime>("until");
    QTest::addColumn<QDateTime>("next");

    // A default coordinate is invalid and stands for an unknown position, which is not the same as
    // being far away.
    const QGeoCoordinate none;
    const QDateTime never;
    const QJsonObject atSquare { { u"locations"_s, QJsonArray { squareLocation() } } };
    // The first object is taken by value, so ongoing and atSquare stay as they are for the later
    // rows.
    const auto with = [](QJsonObject object, const QJsonObject &more) {
        for (auto it = more.begin(); it != more.end(); ++it)
            object.insert(it.key(), it.value());
        return object;
    };
    const QJsonObject inAnHour { { u"relevantDate"_s, at(3600) } };
    // From 11:50 to 12:30, so noon lies inside.
    const QJsonObject ongoing { { u"relevantDates"_s, QJsonArray { interval(-600, 1800) } } };

    QTest::newRow("no date, no place") << QByteArray("generic") << QJsonObject() << noon << none << false
                                       << PassRelevance::None << never << never;
    QTest::newRow("interval going on") << QByteArray("generic") << ongoing << noon << none << true
                                       << PassRelevance::RelevantInterval << moment(1800) << moment(1800);
    // Not relevant yet, so there is no end to report, but the change to come is the start at
    // 12:10.
    QTest::newRow("interval ahead") << QByteArray("eventTicket")
                                    << QJsonObject { { u"relevantDates"_s, QJsonArray { interval(600, 1800) } } }
                                    << noon << none << false << PassRelevance::None << never << moment(600);
    // The end does not belong to the interval: at 12:30 sharp the pass is no longer relevant, and
    // with nothing ahead there is no next change.
    QTest::newRow("interval over at its end")
        << QByteArray("generic") << ongoing << moment(1800) << none << false << PassRelevance::None << never << never;
    // A single moment is widened to a span, from the lead time before it to the trail time after
    // it. With the moment at 13:00, noon is inside, and the span ends at 13:00 plus the trail
    // time.
    QTest::newRow("moment within the lead time")
        << QByteArray("boardingPass") << inAnHour << noon << none << true << PassRelevance::RelevantDate
        << moment(3600 + RelevanceRules::defaultTrailTime) << moment(3600 + RelevanceRules::defaultTrailTime);
    // The moment is at 17:00. The next change is the lead time before that, not the moment itself.
    QTest::newRow("moment further ahead than the lead time")
        << QByteArray("eventTicket") << QJsonObject { { u"relevantDate"_s, at(5 * 3600) } } << noon << none << false
        << PassRelevance::None << never << moment(5 * 3600 - RelevanceRules::defaultLeadTime);
    QTest::newRow("past moment") << QByteArray("generic") << QJsonObject { { u"relevantDate"_s, at(-5 * 3600) } }
                                 << noon << none << false << PassRelevance::None << never << never;
    // The relevantDate at noon would make the pass relevant on its own. The entry of relevantDates
    // lies five hours back, and as soon as it is there the older key no longer counts.
    QTest::newRow("moment of relevantDates wins over relevantDate")
        << QByteArray("generic")
        << QJsonObject { { u"relevantDates"_s, QJsonArray { QJsonObject { { u"date"_s, at(-5 * 3600) } } } },
                         { u"relevantDate"_s, at(0) } }
        << noon << none << false << PassRelevance::None << never << never;
    // The interval would last until 12:30, but the pass expires at 12:15, so both times are cut to
    // that.
    QTest::newRow("expiry ends the interval early")
        << QByteArray("generic") << with(ongoing, { { u"expirationDate"_s, at(900) } }) << noon << none << true
        << PassRelevance::RelevantInterval << moment(900) << moment(900);
    // Expiry and voiding come before the dates: the interval covers noon, yet the verdict is
    // negative, gives its own reason and announces no further change.
    QTest::newRow("expired") << QByteArray("generic") << with(ongoing, { { u"expirationDate"_s, at(-60) } }) << noon
                             << none << false << PassRelevance::Expired << never << never;
    QTest::newRow("voided") << QByteArray("eventTicket") << with(ongoing, { { u"voided"_s, true } }) << noon << none
                            << false << PassRelevance::Voided << never << never;
    // The event runs from 12:30 to 16:00 and is asked about at 15:00. When the semantics give an
    // end, relevance lasts until then and the trail time is not used.
    QTest::newRow("event of the semantics, to its end")
        << QByteArray("eventTicket")
        << QJsonObject { { u"semantics"_s,
                           QJsonObject { { u"eventStartDate"_s, at(1800) }, { u"eventEndDate"_s, at(4 * 3600) } } } }
        << moment(3 * 3600) << none << true << PassRelevance::EventDate << moment(4 * 3600) << moment(4 * 3600);
    // There is no end here, so the trail time counts from the departure at 11:30.
    QTest::newRow("departure of the semantics")
        << QByteArray("boardingPass")
        << QJsonObject { { u"semantics"_s, QJsonObject { { u"originalDepartureDate"_s, at(-1800) } } } } << noon << none
        << true << PassRelevance::Departure << moment(-1800 + RelevanceRules::defaultTrailTime)
        << moment(-1800 + RelevanceRules::defaultTrailTime);
    // About 111 m away, which is inside the wide radius of an event ticket. When both match, the
    // reason given is the date, and the interval sets the end.
    QTest::newRow("date and place both matching")
        << QByteArray("eventTicket") << with(ongoing, atSquare) << noon << north(0.001) << true
        << PassRelevance::RelevantInterval << moment(1800) << moment(1800);
    // About 2.2 km away. A known position that is too far outweighs a matching date, and no
    // passing of time alone can change that, so there is no next change.
    QTest::newRow("date matching, place too far") << QByteArray("eventTicket") << with(ongoing, atSquare) << noon
                                                  << north(0.02) << false << PassRelevance::None << never << never;
    QTest::newRow("date and place, no position: the date decides")
        << QByteArray("generic") << with(ongoing, atSquare) << noon << none << true << PassRelevance::RelevantInterval
        << moment(1800) << moment(1800);
    // About 56 m away. A place has no end of its own, so without an expiry date the verdict has
    // none either.
    QTest::newRow("place only, inside") << QByteArray("storeCard") << atSquare << noon << north(0.0005) << true
                                        << PassRelevance::Location << never << never;
    // The same 556 m or so are too far for a store card and near enough for the boarding pass in
    // the next row.
    QTest::newRow("place only, outside the store card's radius")
        << QByteArray("storeCard") << atSquare << noon << north(0.005) << false << PassRelevance::None << never
        << never;
    QTest::newRow("place only, inside the boarding pass's radius")
        << QByteArray("boardingPass") << atSquare << noon << north(0.005) << true << PassRelevance::Location << never
        << never;
    // The expiry at 14:00 gives relevance by place the end it otherwise lacks.
    QTest::newRow("place only, until the pass expires")
        << QByteArray("generic") << with(atSquare, { { u"expirationDate"_s, at(7200) } }) << noon << north(0.0005)
        << true << PassRelevance::Location << moment(7200) << moment(7200);
    QTest::newRow("place only, no position")
        << QByteArray("generic") << atSquare << noon << none << false << PassRelevance::None << never << never;
    // The same interval makes a generic pass relevant. Coupons and store cards need a place as
    // well, so a date alone is not enough for them.
    QTest::newRow("coupon with a date and no place")
        << QByteArray("coupon") << ongoing << noon << none << false << PassRelevance::None << never << never;
    QTest::newRow("store card with a date and no place") << QByteArray("storeCard") << inAnHour << noon << north(0.0005)
                                                         << false << PassRelevance::None << never << never;
    QTest::newRow("coupon near its place within its date")
        << QByteArray("coupon") << with(ongoing, atSquare) << noon << north(0.0005) << true
        << PassRelevance::RelevantInterval << moment(1800) << moment(1800);
    // Being near does not help once the date is over: the interval ended at 12:30 and it is 13:00.
    QTest::newRow("coupon near its place after its date")
        << QByteArray("coupon") << with(ongoing, atSquare) << moment(3600) << north(0.0005) << false
        << PassRelevance::None << never << never;
    // For the generic pass above the date decides when the position is unknown. A coupon stays
    // irrelevant, because nothing shows that it is near its place.
    QTest::newRow("coupon with date and place, no position") << QByteArray("coupon") << with(ongoing, atSquare) << noon
                                                             << none << false << PassRelevance::None << never << never;
    // The position already fits, so the start of the interval at 12:10 is the next change.
    QTest::newRow("coupon near its place before its date")
        << QByteArray("coupon") << with(atSquare, { { u"relevantDates"_s, QJsonArray { interval(600, 1200) } } })
        << noon << north(0.0005) << false << PassRelevance::None << never << moment(600);
    // The position is the square itself, but a location that has only a text offers nothing to
    // measure a distance to.
    QTest::newRow("location without coordinates is no place")
        << QByteArray("generic")
        << QJsonObject { { u"locations"_s, QJsonArray { QJsonObject { { u"relevantText"_s, u"Here"_s } } } } } << noon
        << square << false << PassRelevance::None << never << never;
    QTest::newRow("latitude out of range is no place")
        << QByteArray("generic")
        << QJsonObject { { u"locations"_s,
                           QJsonArray { QJsonObject { { u"latitude"_s, 123.0 }, { u"longitude"_s, 13.0 } } } } }
        << noon << QGeoCoordinate(89.9, 13.0) << false << PassRelevance::None << never << never;
    // The spans 11:50 to 12:30 and 12:30 to 13:00, written in reverse. They meet without a gap, so
    // relevance runs on to 13:00 and 12:30 is not reported as a change.
    QTest::newRow("touching intervals run together")
        << QByteArray("generic")
        << QJsonObject { { u"relevantDates"_s, QJsonArray { interval(1800, 3600), interval(-600, 1800) } } } << noon
        << none << true << PassRelevance::RelevantInterval << moment(3600) << moment(3600);
    // Swapping the ends would give an interval around noon. The expected verdict shows that such
    // an entry is dropped instead.
    QTest::newRow("interval with its end before its start is none")
        << QByteArray("generic") << QJsonObject { { u"relevantDates"_s, QJsonArray { interval(1800, -600) } } } << noon
        << none << false << PassRelevance::None << never << never;
}

// Compares the verdict with the row and then tests it against itself at the reported next change,
// so a new row gets that second check without further work.
void tst_Relevance::judge()
{
    QFETCH(QByteArray, style);
    QFETCH(QJsonObject, members);
    QFETCH(QDateTime, time);
    QFETCH(QGeoCoordinate, position);

    const std::unique_ptr<Pass> pass = passOf(style.constData(), members);
    QVERIFY(pass);
    const RelevanceRules rules;
    const PassRelevance relevance = rules.judge(*pass, time, position);
    QTEST(relevance.isRelevant(), "relevant");
    QTEST(relevance.reason(), "reason");
    QTEST(relevance.until(), "until");
    QTEST(relevance.nextChange(), "next");
    // The answer carries the question along: the time and position judged come back unchanged, the
    // invalid position included.
    QCOMPARE(relevance.time(), time);
    QCOMPARE(relevance.position(), position);

    // The next change is a change indeed, and nothing changes before it.
    const QDateTime next = relevance.nextChange();
    if (next.isValid()) {
        // With a next change at 12:10, the verdict must flip at 12:10:00.000 sharp and still be
        // the old one at 12:09:59.999. A change reported a little early or late fails one of the
        // two lines.
        QCOMPARE(rules.judge(*pass, next, position).isRelevant(), !relevance.isRelevant());
        QCOMPARE(rules.judge(*pass, next.addMSecs(-1), position).isRelevant(), relevance.isRelevant());
    }
}

void tst_Relevance::radius_data()
{
    QTest::addColumn<QByteArray>("style");
    // A JSON value rather than a number, so that a row can also give a string.
    QTest::addColumn<QJsonValue>("maxDistance");
    QTest::addColumn<double>("radius");

    QTest::newRow("boarding pass") << QByteArray("boardingPass") << QJsonValue() << RelevanceRules::wideRadius;
    QTest::newRow("event ticket") << QByteArray("eventTicket") << QJsonValue() << RelevanceRules::wideRadius;
    QTest::newRow("coupon") << QByteArray("coupon") << QJsonValue() << RelevanceRules::narrowRadius;
    QTest::newRow("store card") << QByteArray("storeCard") << QJsonValue() << RelevanceRules::narrowRadius;
    QTest::newRow("generic") << QByteArray("generic") << QJsonValue() << RelevanceRules::narrowRadius;
    // A maxDistance below the style's own radius narrows it, fractions included.
    QTest::newRow("smaller maxDistance") << QByteArray("eventTicket") << QJsonValue(250.5) << 250.5;
    // maxDistance can only shrink the radius: 5000 on a coupon leaves it at 100 m.
    QTest::newRow("larger maxDistance is capped") << QByteArray("coupon") << QJsonValue(5000) << 100.0;
    // Values of the wrong type or sign are ignored, so the event ticket keeps its 1000 m and, in
    // the next row, the generic pass its 100 m.
    QTest::newRow("maxDistance as a string") << QByteArray("eventTicket") << QJsonValue(u"50"_s) << 1000.0;
    QTest::newRow("negative maxDistance") << QByteArray("generic") << QJsonValue(-5) << 100.0;
}

// Checks the radius that the rules report and also that judge() really uses it, by asking from
// five percent inside and five percent outside.
void tst_Relevance::radius()
{
    QFETCH(QByteArray, style);
    QFETCH(QJsonValue, maxDistance);
    QFETCH(double, radius);

    QJsonObject members { { u"locations"_s, QJsonArray { squareLocation() } } };
    if (!maxDistance.isUndefined() && !maxDistance.isNull())
        members.insert(u"maxDistance"_s, maxDistance);
    const std::unique_ptr<Pass> pass = passOf(style.constData(), members);
    QVERIFY(pass);
    const RelevanceRules rules;
    QCOMPARE(rules.radius(*pass), radius);

    // Just inside and just outside the radius, straight north.
    const double metresPerDegree = square.distanceTo(north(1.0));
    const PassRelevance inside = rules.judge(*pass, noon, north(0.95 * radius / metresPerDegree));
    const PassRelevance outside = rules.judge(*pass, noon, north(1.05 * radius / metresPerDegree));
    QVERIFY(inside.isRelevant());
    QVERIFY(inside.nearestPlace().isNear());
    QCOMPARE(inside.nearestPlace().radius(), radius);
    QVERIFY(!outside.isRelevant());
    QVERIFY(!outside.nearestPlace().isNear());
    // A place out of reach is still listed, with its distance; only isNear() tells it from a near
    // one.
    QCOMPARE(outside.places().size(), 1);
    QVERIFY(outside.places().constFirst().distance() > radius);

    // A radius set for the style replaces its default.
    if (maxDistance.isUndefined()) {
        RelevanceRules wider;
        wider.setDefaultRadius(pass->type(), 10 * RelevanceRules::wideRadius);
        QCOMPARE(wider.radius(*pass), 10 * RelevanceRules::wideRadius);
        QVERIFY(wider.judge(*pass, noon, north(1.05 * radius / metresPerDegree)).isRelevant());
    }
}

// The pass holds keys in place of texts and the English strings file translates them. The expected
// texts are all translated ones, so a raw key such as NEAR_SHOP in an answer fails the test.
void tst_Relevance::textsComeThroughTheCatalog()
{
    QJsonObject json = PackageBuilder::passObject("storeCard");
    json.insert(u"description"_s, u"CARD"_s);
    // Both locations are the same point and so equally far away. The text expected for the whole
    // pass is that of the first one.
    json.insert(u"locations"_s, QJsonArray { squareLocation(u"NEAR_SHOP"_s), squareLocation() });
    json.insert(u"beacons"_s,
                QJsonArray { QJsonObject { { u"proximityUUID"_s, u"E2C56DB5-DFFB-48D2-B060-D0F5A71096E0"_s },
                                           { u"relevantText"_s, u"AT_TILL"_s } } });
    const QByteArray strings = "\"CARD\" = \"Customer card\";\n\"NEAR_SHOP\" = \"The shop is round the corner\";\n"
                               "\"AT_TILL\" = \"Show it at the till\";\n";
    const std::unique_ptr<Pass> pass(
        Pass::fromData(PackageBuilder().addPassJson(json).addFile(u"en.lproj/pass.strings"_s, strings).build()));
    QVERIFY(pass);
    const RelevanceRules rules;

    // About 22 m away, within a store card's 100 m.
    const PassRelevance near = rules.judge(*pass, noon, north(0.0002));
    QVERIFY(near.isRelevant());
    QCOMPARE(near.text(), u"The shop is round the corner"_s);
    const QList<RelevantPlace> places = near.places();
    QCOMPARE(places.size(), 3);
    // A location without a text of its own shows the pass's.
    QCOMPARE(places.at(1).text(), u"Customer card"_s);
    QCOMPARE(places.at(2).text(), u"Show it at the till"_s);

    // About 11 km away. With no place near, the text falls back to the description of the pass.
    const PassRelevance far = rules.judge(*pass, noon, north(0.1));
    QVERIFY(!far.isRelevant());
    QCOMPARE(far.text(), u"Customer card"_s);
}

void tst_Relevance::placesListLocationsAndBeacons()
{
    const QJsonObject beacon { { u"proximityUUID"_s, u"E2C56DB5-DFFB-48D2-B060-D0F5A71096E0"_s },
                               { u"major"_s, 7 },
                               { u"relevantText"_s, u"Gate"_s } };
    // One degree north, some 111 km away. It is written first, so the test can tell that the list
    // keeps the order of the pass and is not sorted by distance.
    const QJsonObject far { { u"latitude"_s, square.latitude() + 1 }, { u"longitude"_s, square.longitude() } };
    const std::unique_ptr<Pass> pass = passOf("eventTicket",
                                              { { u"locations"_s, QJsonArray { far, squareLocation(u"Entrance"_s) } },
                                                { u"beacons"_s, QJsonArray { beacon } } });
    QVERIFY(pass);
    // The rules are a temporary that is gone after this line, so the answer must not refer back to
    // them.
    const PassRelevance relevance = RelevanceRules().judge(*pass, noon, north(0.001));
    const QList<RelevantPlace> places = relevance.places();
    QCOMPARE(places.size(), 3);
    QCOMPARE(places.at(0).kind(), RelevantPlace::Kind::Location);
    QVERIFY(!places.at(0).isNear());
    QVERIFY(places.at(1).isNear());
    // The allowance of one metre leaves room for different models of the earth's shape.
    QVERIFY(qAbs(places.at(1).distance() - 111.3) < 1.0);
    QCOMPARE(places.at(2).kind(), RelevantPlace::Kind::Beacon);
    QCOMPARE(places.at(2).beacon().majorNumber(), quint16(7));
    QCOMPARE(places.at(2).text(), u"Gate"_s);
    QVERIFY(!places.at(2).isNear());
    // A beacon has no coordinates, so it has no distance. NaN is not equal even to itself, hence
    // isnan() and no comparison.
    QVERIFY(std::isnan(places.at(2).distance()));
    // The nearest place is the second of the list: neither the first entry nor the beacon without
    // a distance may be picked.
    QCOMPARE(relevance.nearestPlace().text(), u"Entrance"_s);
    QCOMPARE(relevance.text(), u"Entrance"_s);
}

// Walks from change to change by feeding each reported time back in. The spans must come out
// sorted, or an early step would jump to the wrong one.
void tst_Relevance::manySpansAreMergedInOrder()
{
    // Hour-long intervals every two hours, written backwards: the answer follows them.
    QJsonArray dates;
    for (int i = 200; i >= 0; --i)
        dates.append(interval(i * 7200, i * 7200 + 3600));
    const std::unique_ptr<Pass> pass = passOf("generic", { { u"relevantDates"_s, dates } });
    QVERIFY(pass);
    const RelevanceRules rules;
    // One second before the first interval, so step 0 is not relevant and announces noon.
    QDateTime time = noon.addSecs(-1);
    for (int change = 0; change < 20; ++change) {
        const PassRelevance relevance = rules.judge(*pass, time);
        // Step 1 asks at 12:00, is relevant and announces 13:00; step 2 asks at 13:00, is not
        // relevant and announces 14:00. Odd steps therefore stand at the start of an interval and
        // even ones outside. Twenty steps pass through the first ten intervals.
        QCOMPARE(relevance.isRelevant(), change % 2 == 1);
        QCOMPARE(relevance.nextChange(), noon.addSecs(change * 3600));
        time = relevance.nextChange();
    }
}

// Nothing here draws, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_Relevance)
#include "tst_relevance.moc"
