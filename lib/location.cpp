/*
 * Answers each getter straight from the JSON object kept in LocationPrivate, so construction
 * checks nothing and a bad member shows up only when it is read.
 */
#include "location_p.h"

#include <zentrin/location.h>

#include <limits>

namespace Zentrin {

Location::Location()
    : Location(QJsonObject())
{ }

Location::Location(const QJsonObject &obj)
    : d(new LocationPrivate(obj))
{ }

Location::Location(const Location &other) = default;
Location::Location(Location &&other) noexcept = default;
Location &Location::operator=(const Location &other) = default;
Location &Location::operator=(Location &&other) noexcept = default;
Location::~Location() = default;

// Missing or non-numeric members give NaN because 0 is a real coordinate. NaN compares unequal
// even to itself, so test with qIsNaN().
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
