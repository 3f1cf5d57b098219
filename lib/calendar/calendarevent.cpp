/*
 * Builds a calendar event from a pass in one go: fromPass() fills a fresh private record, first
 * the time through chooseTime(), then identifier, texts, place and link. A pass without a time
 * ends early with the shared empty record. The source set along with the time later decides
 * whether the place is that of a departure or of a venue. Once returned, the record is only read,
 * so copies can share it.
 */
#include <zentrin/calendarevent.h>

#include "calendarevent_p.h"

#include <zentrin/eventdateinfo.h>
#include <zentrin/fieldformatter.h>
#include <zentrin/location.h>
#include <zentrin/pass.h>
#include <zentrin/passlinks.h>
#include <zentrin/relevantdate.h>
#include <zentrin/semantictags.h>

#include <QCryptographicHash>

#include <algorithm>

namespace Zentrin {

namespace {

// The record behind default-constructed events. The static pointer keeps a reference of its own,
// so an event that is destroyed or reassigned never deletes it.
const CalendarEventPrivate *emptyEvent()
{
    static const QExplicitlySharedDataPointer<const CalendarEventPrivate> empty(new CalendarEventPrivate);
    return empty.data();
}

QString bounded(const QString &text)
{
    return text.size() > CalendarEvent::maximumTextLength ? text.left(CalendarEvent::maximumTextLength) : text;
}

// A zone only when the pass names one that this system knows.
QTimeZone zoneNamed(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QTimeZone zone(name.toUtf8());
    return zone.isValid() ? zone : QTimeZone();
}

QGeoCoordinate coordinateOf(const Location &location)
{
    // A latitude beyond 90 degrees or a longitude beyond 180 gives a plain invalid coordinate,
    // which fromPass() takes as the sign to look further.
    const QGeoCoordinate coordinate(location.latitude(), location.longitude());
    return coordinate.isValid() ? coordinate : QGeoCoordinate();
}

// Length-prefixed parts, so that no two identities give the same bytes.
QString uidOf(const Pass &pass)
{
    QByteArray identity;
    for (const QString &part : { pass.passTypeIdentifier(), pass.serialNumber() }) {
        const QByteArray bytes = part.toUtf8();
        // The type "ab" with serial "c" gives "2:ab1:c", and "a" with "bc" gives "1:a2:bc", where
        // plain joining would give "abc" for both. Changing this format changes the identifier of
        // every pass, and calendars would then take a known event for a new one.
        identity += QByteArray::number(bytes.size()) + ':' + bytes;
    }
    // 32 hexadecimal digits are the first 128 bits of the hash.
    return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(32))
        + QStringLiteral("@pass.zentrin");
}

QUrl webPage(const PassLinks &links)
{
    // The venue's page wins; a link that is missing, invalid or of another scheme falls through to
    // the provider's.
    for (PassLinks::Link link : { PassLinks::Link::ContactVenueWebsite, PassLinks::Link::TransitProviderWebsite }) {
        const QUrl url = links.url(link);
        if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
            return url;
    }
    return {};
}

// Steps 1 to 4 of the order the header gives; false when none applies.
bool chooseTime(const Pass &pass, const SemanticTags &semantics, qint64 length, CalendarEventPrivate *event)
{
    // `earliest` points into this list, so the list has to stay alive and unchanged until the
    // interval is copied.
    const QList<RelevantDate> dates = pass.relevantDates();
    const RelevantDate *earliest = nullptr;
    for (const RelevantDate &date : dates) {
        // An interval that does not end after it starts is passed over, since its event would be
        // invalid. Of equal starts the first listed stays. This step sets no time zone, so the
        // times are later written in UTC.
        if (date.isInterval() && date.endDate() > date.startDate()
            && (!earliest || date.startDate() < earliest->startDate()))
            earliest = &date;
    }
    if (earliest) {
        event->source = CalendarEvent::RelevantInterval;
        event->start = earliest->startDate();
        event->end = earliest->endDate();
        return true;
    }
    if (const QDateTime start = semantics.eventStartDate(); start.isValid()) {
        const QDateTime end = semantics.eventEndDate();
        event->source = CalendarEvent::SemanticEvent;
        event->start = start;
        // An end at or before the start counts as absent: a start at 20:00 with an end at 19:00
        // and a length of 7200 seconds ends at 22:00.
        event->end = end.isValid() && end > start ? end : start.addSecs(length);
        event->timeZone = zoneNamed(semantics.eventStartDateInfo().timeZone());
        return true;
    }
    // Current and original dates are chosen separately for departure and arrival, so a current
    // departure can pair with an original arrival.
    const QDateTime departure = semantics.currentDepartureDate().isValid() ? semantics.currentDepartureDate()
                                                                           : semantics.originalDepartureDate();
    if (departure.isValid()) {
        const QDateTime arrival = semantics.currentArrivalDate().isValid() ? semantics.currentArrivalDate()
                                                                           : semantics.originalArrivalDate();
        event->source = CalendarEvent::SemanticDeparture;
        event->start = departure;
        event->end = arrival.isValid() && arrival > departure ? arrival : departure.addSecs(length);
        event->timeZone = zoneNamed(semantics.departureLocationTimeZone());
        return true;
    }
    QDateTime moment;
    for (const RelevantDate &date : dates) {
        if (!date.isInterval() && (!moment.isValid() || date.date() < moment))
            moment = date.date();
    }
    // The single relevant date counts only when the list is empty; a list holding nothing but
    // unusable intervals leaves the pass without a time.
    if (!moment.isValid() && dates.isEmpty())
        moment = pass.relevantDate();
    if (moment.isValid()) {
        event->source = CalendarEvent::RelevantDate;
        event->start = moment;
        event->end = moment.addSecs(length);
        return true;
    }
    return false;
}

} // namespace

CalendarEvent::CalendarEvent()
    : d(emptyEvent())
{ }

// The shared pointer takes over the record and deletes it with the last event that refers to it.
CalendarEvent::CalendarEvent(CalendarEventPrivate *data)
    : d(data)
{ }

CalendarEvent::CalendarEvent(const CalendarEvent &other) = default;
CalendarEvent::CalendarEvent(CalendarEvent &&other) noexcept = default;
CalendarEvent &CalendarEvent::operator=(const CalendarEvent &other) = default;
CalendarEvent &CalendarEvent::operator=(CalendarEvent &&other) noexcept = default;
CalendarEvent::~CalendarEvent() = default;

CalendarEvent CalendarEvent::fromPass(const Pass &pass, qint64 lengthSeconds)
{
    const SemanticTags semantics = pass.semantics();
    auto *event = new CalendarEventPrivate;
    // Owning the record from here on frees it on the early return below. Since the event holds it
    // as const, the rest of the method fills it through the raw pointer.
    const CalendarEvent result(event);
    // The minimum of 60 seconds keeps a computed end after its start even for a zero or negative
    // length, as isValid() demands.
    if (!chooseTime(pass, semantics, std::max<qint64>(60, lengthSeconds), event))
        return CalendarEvent();

    event->uid = uidOf(pass);
    const FieldFormatter formatter;
    const QString description = formatter.passText(pass, FieldFormatter::PassText::Description);
    const QString organization = formatter.passText(pass, FieldFormatter::PassText::OrganizationName);
    QString title = semantics.eventName();
    // With one of the two texts empty, joining them gives the other alone, without a stray ": ".
    if (title.isEmpty())
        title = organization.isEmpty() || description.isEmpty()
            ? organization + description
            : QString(organization + QStringLiteral(": ") + description);
    // Cut after joining, so that the limit holds for the whole title.
    event->title = bounded(title);
    event->description = bounded(description);

    if (event->source == SemanticDeparture) {
        QString place = semantics.departureAirportName();
        if (place.isEmpty())
            place = semantics.departureStationName();
        event->location = bounded(place);
        event->coordinate = coordinateOf(semantics.departureLocation());
    } else {
        event->location = bounded(semantics.venueName());
        event->coordinate = coordinateOf(semantics.venueLocation());
    }
    // The semantics gave no usable position: take the first valid one among the pass's locations.
    // The place's name stays as chosen above.
    if (!event->coordinate.isValid()) {
        const QList<Location> locations = pass.locations();
        for (const Location &location : locations) {
            event->coordinate = coordinateOf(location);
            if (event->coordinate.isValid())
                break;
        }
    }
    event->url = webPage(pass.links());
    return result;
}

bool CalendarEvent::isValid() const
{
    return d->start.isValid() && d->end.isValid() && d->start < d->end;
}

CalendarEvent::Source CalendarEvent::source() const
{
    return d->source;
}

QString CalendarEvent::uid() const
{
    return d->uid;
}

QDateTime CalendarEvent::start() const
{
    return d->start;
}

QDateTime CalendarEvent::end() const
{
    return d->end;
}

QTimeZone CalendarEvent::timeZone() const
{
    return d->timeZone;
}

QString CalendarEvent::title() const
{
    return d->title;
}

QString CalendarEvent::location() const
{
    return d->location;
}

QGeoCoordinate CalendarEvent::coordinate() const
{
    return d->coordinate;
}

QString CalendarEvent::description() const
{
    return d->description;
}

QUrl CalendarEvent::url() const
{
    return d->url;
}

} // namespace Zentrin
