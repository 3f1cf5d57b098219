/*
 * Reads a beacon's identifier, numbers and text from the JSON object it was built with.
 * Construction checks nothing: each getter looks its member up when called, so a malformed number
 * shows up there as an absent one.
 */
#include "beacon_p.h"
#include "sharedempty_p.h"

#include <zentrin/beacon.h>

#include "jsonmembers_p.h"

namespace Zentrin {

Beacon::Beacon()
    : d(sharedEmpty<BeaconPrivate>())
{ }

Beacon::Beacon(const QJsonObject &object)
    : d(new BeaconPrivate(object))
{ }

Beacon::Beacon(const Beacon &other) = default;
// A moved-from value reads as a default-constructed one.
Beacon::Beacon(Beacon &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

Beacon &Beacon::operator=(const Beacon &other) = default;

Beacon &Beacon::operator=(Beacon &&other) noexcept
{
    Beacon moved(std::move(other));
    swap(moved);
    return *this;
}
Beacon::~Beacon() = default;

namespace {

// The member as a 16-bit unsigned number, or -1 when it is absent or no such number.
int beaconNumber(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return -1;
    const double number = value.toDouble();
    // The range test comes before the cast because converting an out-of-range double to int is
    // undefined, and written this way it turns NaN down too. 12.5 is in range but casts to 12,
    // which differs, so it gives -1.
    if (!(number >= 0 && number <= 65535) || number != double(int(number)))
        return -1;
    return int(number);
}

} // namespace

QString Beacon::proximityUuid() const
{
    return stringMember(d->obj, "proximityUUID");
}

bool Beacon::hasMajor() const
{
    return beaconNumber(d->obj, "major") >= 0;
}

quint16 Beacon::majorNumber() const
{
    // An absent number reads as 0, just like a real 0, so hasMajor() has to tell them apart.
    // Without qMax() the -1 would wrap to 65535.
    return quint16(qMax(0, beaconNumber(d->obj, "major")));
}

bool Beacon::hasMinor() const
{
    return beaconNumber(d->obj, "minor") >= 0;
}

quint16 Beacon::minorNumber() const
{
    return quint16(qMax(0, beaconNumber(d->obj, "minor")));
}

QString Beacon::relevantText() const
{
    return stringMember(d->obj, "relevantText");
}

} // namespace Zentrin
