/*
 * Wraps one JSON object describing a place. Getters look their key up in it at each call, so
 * nothing is checked on construction. Copies share the data.
 */
#include "location_p.h"
#include "sharedempty_p.h"

#include <zentrin/location.h>

#include <limits>

namespace Zentrin {

Location::Location()
    : d(sharedEmpty<LocationPrivate>())
{ }

Location::Location(const QJsonObject &obj)
    : d(new LocationPrivate(obj))
{ }

Location::Location(const Location &other) = default;
// A moved-from value reads as a default-constructed one.
Location::Location(Location &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

Location &Location::operator=(const Location &other) = default;

Location &Location::operator=(Location &&other) noexcept
{
    // The temporary makes assigning a value to itself harmless: it is taken out, then swapped back
    // in.
    Location moved(std::move(other));
    swap(moved);
    return *this;
}
Location::~Location() = default;

// A missing or non-numeric member gives NaN, since 0 is a valid coordinate; test with qIsNaN().
static double number(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toDouble(std::numeric_limits<double>::quiet_NaN());
}

double Location::latitude() const
{
    return number(d->obj, "latitude");
}

double Location::longitude() const
{
    return number(d->obj, "longitude");
}

double Location::altitude() const
{
    return number(d->obj, "altitude");
}

QString Location::relevantText() const
{
    return d->obj.value(QLatin1String("relevantText")).toString();
}

} // namespace Zentrin
