/*
 * Reads an event's date, its time zone and the flags that qualify it from one JSON object. Each
 * getter answers for its own member alone: none of them checks the date against the flags, so a
 * caller has to combine them, for instance by asking isUnannounced() as well as date().
 */
#include "eventdateinfo_p.h"
#include "sharedempty_p.h"

#include <zentrin/eventdateinfo.h>

#include "jsonmembers_p.h"
#include "lenientdate_p.h"

namespace Zentrin {

EventDateInfo::EventDateInfo()
    : d(sharedEmpty<EventDateInfoPrivate>())
{ }

EventDateInfo::EventDateInfo(const QJsonObject &object)
    : d(new EventDateInfoPrivate(object))
{ }

EventDateInfo::EventDateInfo(const EventDateInfo &other) = default;
// A moved-from value reads as a default-constructed one.
EventDateInfo::EventDateInfo(EventDateInfo &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

EventDateInfo &EventDateInfo::operator=(const EventDateInfo &other) = default;

EventDateInfo &EventDateInfo::operator=(EventDateInfo &&other) noexcept
{
    EventDateInfo moved(std::move(other));
    swap(moved);
    return *this;
}
EventDateInfo::~EventDateInfo() = default;

QDateTime EventDateInfo::date() const
{
    return lenientDateMember(d->obj, "date");
}

QString EventDateInfo::timeZone() const
{
    return stringMember(d->obj, "timeZone");
}

bool EventDateInfo::ignoresTimeComponents() const
{
    return boolMember(d->obj, "ignoreTimeComponents");
}

bool EventDateInfo::isUnannounced() const
{
    return boolMember(d->obj, "unannounced");
}

bool EventDateInfo::isUndetermined() const
{
    return boolMember(d->obj, "undetermined");
}

bool EventDateInfo::isEmpty() const
{
    // Tests the raw object, not the getters: {"unannounced": false} is not empty, though its flag
    // reads false, and neither is an object whose date cannot be read.
    return d->obj.isEmpty();
}

} // namespace Zentrin
