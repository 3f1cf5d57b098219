/*
 * Presents one judged location or beacon as a value over a shared record. RelevanceRules::judge()
 * fills the record and then wraps it; the getters only read it. isNear() is worked out from the
 * stored distance and radius on each call.
 */
#include <zentrin/relevantplace.h>

#include "relevantplace_p.h"

#include <cmath>

namespace Zentrin {

namespace {

const RelevantPlacePrivate *emptyPlace()
{
    // The static reference keeps the record alive for as long as default-constructed places may
    // point to it, and spares each of them an allocation.
    static const QExplicitlySharedDataPointer<const RelevantPlacePrivate> empty(new RelevantPlacePrivate);
    return empty.data();
}

} // namespace

RelevantPlace::RelevantPlace()
    : d(emptyPlace())
{ }

// Takes over a record made with new, which must be complete by now, since it is const from here
// on.
RelevantPlace::RelevantPlace(RelevantPlacePrivate *data)
    : d(data)
{ }

RelevantPlace::RelevantPlace(const RelevantPlace &other) = default;
RelevantPlace::RelevantPlace(RelevantPlace &&other) noexcept = default;
RelevantPlace &RelevantPlace::operator=(const RelevantPlace &other) = default;
RelevantPlace &RelevantPlace::operator=(RelevantPlace &&other) noexcept = default;
RelevantPlace::~RelevantPlace() = default;

RelevantPlace::Kind RelevantPlace::kind() const
{
    return d->kind;
}

Location RelevantPlace::location() const
{
    return d->location;
}

Beacon RelevantPlace::beacon() const
{
    return d->beacon;
}

QGeoCoordinate RelevantPlace::coordinate() const
{
    return d->coordinate;
}

double RelevantPlace::distance() const
{
    return d->distance;
}

double RelevantPlace::radius() const
{
    return d->radius;
}

bool RelevantPlace::isNear() const
{
    // NaN compares false: no position or no coordinate is never near.
    return d->distance <= d->radius;
}

QString RelevantPlace::text() const
{
    return d->text;
}

} // namespace Zentrin
