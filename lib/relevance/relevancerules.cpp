/*
 * Judges whether a pass is relevant at a given time and position. judge() first collects the
 * places and the text, then rules out voided and expired passes, and last weighs time spans
 * against nearness. timeSpans() supplies the spans from the pass's dates or semantics, and
 * radius() the distance that counts as near. The lead and trail times, radii and formatter are
 * settings kept in the private record and affect later judgements only.
 */
#include <zentrin/relevancerules.h>

#include "passrelevance_p.h"
#include "relevantplace_p.h"

#include <zentrin/beacon.h>
#include <zentrin/fieldformatter.h>
#include <zentrin/location.h>
#include <zentrin/relevantdate.h>
#include <zentrin/semantictags.h>

#include <QHash>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zentrin {

namespace {

// A span in which a pass is relevant by time: [start, end).
struct TimeSpan
{
    QDateTime start;
    QDateTime end;
    PassRelevance::Reason source;
};

// For these styles judge() drops the time spans unless the pass has a usable location.
bool isSinglePurposeStyle(Pass::Type type)
{
    return type == Pass::Coupon || type == Pass::StoreCard;
}

QGeoCoordinate coordinateOf(const Location &location)
{
    // Latitude or longitude out of range, such as a latitude of 95, makes the coordinate invalid,
    // and judge() then skips the location.
    const QGeoCoordinate coordinate(location.latitude(), location.longitude());
    return coordinate.isValid() ? coordinate : QGeoCoordinate();
}

} // namespace

class RelevanceRulesPrivate
{
public:
    std::vector<TimeSpan> timeSpans(const Pass &pass) const;
    // With a lead of 3600 and a trail of 1800 seconds, a moment at 12:00 gives 11:00 to 12:30. If
    // both are 0 the span is empty, and judge() passes over it.
    TimeSpan momentSpan(const QDateTime &moment, PassRelevance::Reason source) const
    {
        return { moment.addSecs(-leadTime), moment.addSecs(trailTime), source };
    }

    qint64 leadTime = RelevanceRules::defaultLeadTime;
    qint64 trailTime = RelevanceRules::defaultTrailTime;
    QHash<int, double> radii;
    FieldFormatter formatter;
};

// The sources are tried in a fixed order and the first that yields something wins: the list of
// relevant dates, the single date, the event, the departure. They are not combined.
std::vector<TimeSpan> RelevanceRulesPrivate::timeSpans(const Pass &pass) const
{
    std::vector<TimeSpan> spans;
    const QList<RelevantDate> dates = pass.relevantDates();
    for (const RelevantDate &date : dates) {
        if (date.isInterval())
            spans.push_back({ date.startDate(), date.endDate(), PassRelevance::RelevantInterval });
        else
            spans.push_back(momentSpan(date.date(), PassRelevance::RelevantDate));
    }
    if (!spans.empty())
        return spans;
    if (const QDateTime moment = pass.relevantDate(); moment.isValid())
        return { momentSpan(moment, PassRelevance::RelevantDate) };
    const SemanticTags semantics = pass.semantics();
    if (const QDateTime start = semantics.eventStartDate(); start.isValid()) {
        const QDateTime end = semantics.eventEndDate();
        TimeSpan span = momentSpan(start, PassRelevance::EventDate);
        // A usable end replaces the trail time even when it comes sooner: with a trail of 1800
        // seconds, an event from 20:00 to 20:10 ends at 20:10, not 20:30. The lead time still
        // applies to the start.
        if (end.isValid() && end > start)
            span.end = end;
        return { span };
    }
    QDateTime departure = semantics.currentDepartureDate();
    if (!departure.isValid())
        departure = semantics.originalDepartureDate();
    if (departure.isValid())
        return { momentSpan(departure, PassRelevance::Departure) };
    return {};
}

RelevanceRules::RelevanceRules()
    : d(std::make_unique<RelevanceRulesPrivate>())
{ }

// A moved-from object has no private record, so it can only be assigned to or destroyed.
RelevanceRules::RelevanceRules(RelevanceRules &&other) noexcept = default;
RelevanceRules &RelevanceRules::operator=(RelevanceRules &&other) noexcept = default;
RelevanceRules::~RelevanceRules() = default;

qint64 RelevanceRules::leadTime() const
{
    return d->leadTime;
}

void RelevanceRules::setLeadTime(qint64 seconds)
{
    // Negative values become 0, so a span always contains its moment or is empty at it.
    d->leadTime = std::max<qint64>(0, seconds);
}

qint64 RelevanceRules::trailTime() const
{
    return d->trailTime;
}

void RelevanceRules::setTrailTime(qint64 seconds)
{
    d->trailTime = std::max<qint64>(0, seconds);
}

double RelevanceRules::defaultRadius(Pass::Type type) const
{
    const double wide = type == Pass::BoardingPass || type == Pass::EventTicket ? wideRadius : narrowRadius;
    // A radius set for the style takes precedence over the built-in wide or narrow one.
    return d->radii.value(int(type), wide);
}

void RelevanceRules::setDefaultRadius(Pass::Type type, double metres)
{
    // Zero, negative, infinite and NaN values are ignored, and the earlier radius stays.
    if (metres > 0 && std::isfinite(metres))
        d->radii.insert(int(type), metres);
}

double RelevanceRules::radius(const Pass &pass) const
{
    const double fallback = defaultRadius(pass.type());
    // Only a JSON number counts; the smaller of it and the style's radius applies.
    const QJsonValue given = pass.passJson().value(QLatin1String("maxDistance"));
    // The pass can narrow the radius but not widen it: against a fallback of 1000, a value of 500
    // gives 500, while 5000 gives 1000.
    if (given.isDouble() && given.toDouble() > 0 && given.toDouble() < fallback)
        return given.toDouble();
    return fallback;
}

FieldFormatter &RelevanceRules::formatter()
{
    // Changes made through this reference affect the texts of later judge() calls.
    return d->formatter;
}

PassRelevance RelevanceRules::judge(const Pass &pass, const QDateTime &when, const QGeoCoordinate &position) const
{
    // Owned by nobody until a return statement wraps it in PassRelevance, so each way out must do
    // so.
    auto *answer = new PassRelevancePrivate;
    const QDateTime time = when.isValid() ? when : QDateTime::currentDateTimeUtc();
    answer->time = time;
    answer->position = position.isValid() ? position : QGeoCoordinate();
    const QString ownText = d->formatter.passText(pass, FieldFormatter::PassText::Description);
    answer->text = ownText;

    // The places, with their distances from the position.
    const double placeRadius = radius(pass);
    bool hasLocations = false;
    const QList<Location> locations = pass.locations();
    for (const Location &location : locations) {
        const QGeoCoordinate coordinate = coordinateOf(location);
        if (!coordinate.isValid())
            continue;
        // Checked after the coordinate test, so unusable locations take up no room. Beacons share
        // the same limit and come second, so many locations can leave no room for them.
        if (answer->places.size() >= maximumPlaces)
            break;
        hasLocations = true;
        auto *place = new RelevantPlacePrivate;
        place->location = location;
        place->coordinate = coordinate;
        place->radius = placeRadius;
        // Without a position the distance stays NaN, and the place cannot be near.
        if (answer->position.isValid())
            place->distance = answer->position.distanceTo(coordinate);
        place->text = d->formatter.relevantText(pass, location);
        if (place->text.isEmpty())
            place->text = ownText;
        // Takes ownership of the record; nearestPlace and the list then share it.
        const RelevantPlace judged(place);
        // The default nearestPlace is not near, so the first near place is accepted whatever its
        // distance. On equal distances the earlier one stays.
        if (judged.isNear() && (!answer->nearestPlace.isNear() || judged.distance() < answer->nearestPlace.distance()))
            answer->nearestPlace = judged;
        answer->places.append(judged);
    }
    const QList<Beacon> beacons = pass.beacons();
    for (const Beacon &beacon : beacons) {
        if (answer->places.size() >= maximumPlaces)
            break;
        // A beacon gets no coordinate or distance, so it is listed but never counts as near.
        auto *place = new RelevantPlacePrivate;
        place->kind = RelevantPlace::Kind::Beacon;
        place->beacon = beacon;
        place->text = d->formatter.relevantText(pass, beacon);
        if (place->text.isEmpty())
            place->text = ownText;
        answer->places.append(RelevantPlace(place));
    }
    if (answer->nearestPlace.isNear())
        answer->text = answer->nearestPlace.text();

    if (pass.isVoided()) {
        answer->reason = PassRelevance::Voided;
        return PassRelevance(answer);
    }
    const QDateTime expiration = pass.expirationDate();
    // The expiration moment itself already counts as expired, in line with spans that exclude
    // their end.
    if (expiration.isValid() && expiration <= time) {
        answer->reason = PassRelevance::Expired;
        return PassRelevance(answer);
    }

    std::vector<TimeSpan> spans = d->timeSpans(pass);
    // Coupons and store cards take no dates of their own: without a location they count for nothing.
    if (isSinglePurposeStyle(pass.type()) && !hasLocations)
        spans.clear();
    const bool placesJudged = answer->position.isValid() && hasLocations;
    // With a position and locations, any pass must be near one. A coupon or store card with
    // locations needs a near one even when no position was given, and then cannot match.
    const bool placeRequired = placesJudged || (isSinglePurposeStyle(pass.type()) && hasLocations);
    const bool placeMatches = answer->nearestPlace.isNear();
    // nextChange stays invalid: with the position held, time alone cannot make the pass relevant.
    if ((placeRequired && !placeMatches) || (spans.empty() && !placesJudged))
        return PassRelevance(answer);

    // Picks the earlier of expiry and moment, where an invalid moment means no end: a span ending
    // at 14:00 with expiry at 13:00 gives 13:00.
    const auto beforeExpiry = [&](const QDateTime &moment) {
        return expiration.isValid() && (!moment.isValid() || expiration < moment) ? expiration : moment;
    };
    if (spans.empty()) {
        // A near place alone: relevant until the pass expires.
        answer->relevant = true;
        answer->reason = PassRelevance::Location;
        answer->until = answer->nextChange = beforeExpiry({});
        return PassRelevance(answer);
    }

    // The time spans, merged where they overlap or touch, decide the rest.
    std::sort(spans.begin(), spans.end(), [](const TimeSpan &a, const TimeSpan &b) { return a.start < b.start; });
    // At 11:30, the spans 10–12, 11–13, 13–14 and 15–16 give a run that ends at 14:00: the second
    // overlaps, the third touches, and the fourth starts after a gap. The reason comes from the
    // first span that contains the time.
    const TimeSpan *current = nullptr;
    QDateTime runEnd;
    QDateTime nextStart;
    for (const TimeSpan &span : spans) {
        if (span.end <= span.start)
            continue;
        if (current) {
            if (span.start > runEnd)
                break;
            // The maximum keeps a short span inside a longer one from pulling the end back.
            runEnd = std::max(runEnd, span.end);
        } else if (span.start <= time && time < span.end) {
            current = &span;
            runEnd = span.end;
        } else if (span.start > time) {
            nextStart = span.start;
            break;
        }
    }
    if (current) {
        answer->relevant = true;
        answer->reason = current->source;
        answer->until = answer->nextChange = beforeExpiry(runEnd);
    } else if (nextStart.isValid() && (!expiration.isValid() || nextStart < expiration)) {
        answer->nextChange = nextStart;
    }
    return PassRelevance(answer);
}

} // namespace Zentrin
