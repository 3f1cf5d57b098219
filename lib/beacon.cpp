/*
 * Wraps one pass beacon's JSON object and reads a value out of it at each call, keeping no parsed
 * copy. The two numbers go through one helper whose -1 lets the has methods tell an absent or
 * unusable number from a stored zero; the number getters turn that -1 into 0.
 */
#include <zentrin/beacon.h>

#include "pass_p.h"

namespace Zentrin {

class BeaconPrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

Beacon::Beacon()
    : Beacon(QJsonObject())
{ }

Beacon::Beacon(const QJsonObject &object)
    : d(new BeaconPrivate(object))
{ }

Beacon::Beacon(const Beacon &other) = default;
Beacon::Beacon(Beacon &&other) noexcept = default;
Beacon &Beacon::operator=(const Beacon &other) = default;
Beacon &Beacon::operator=(Beacon &&other) noexcept = default;
Beacon::~Beacon() = default;

namespace {

// The member as a 16-bit unsigned number, or -1 when it is absent or no such number.
int beaconNumber(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return -1;
    const double number = value.toDouble();
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined. So 65535 is accepted, while 65536, -1 and 1.5 give -1.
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
