/*
 * Reads an event's date and the flags on how to show it from a JSON object, looking members up on
 * each call. The keys sit directly in the object here, not in a nested one as in UpcomingEvent.
 */
#include <zentrin/eventdateinfo.h>

#include "jsonmembers_p.h"
#include "lenientdate_p.h"
#include "pass_p.h"

namespace Zentrin {

class EventDateInfoPrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

EventDateInfo::EventDateInfo()
    : EventDateInfo(QJsonObject())
{ }

EventDateInfo::EventDateInfo(const QJsonObject &object)
    : d(new EventDateInfoPrivate(object))
{ }

EventDateInfo::EventDateInfo(const EventDateInfo &other) = default;
EventDateInfo::EventDateInfo(EventDateInfo &&other) noexcept = default;
EventDateInfo &EventDateInfo::operator=(const EventDateInfo &other) = default;
EventDateInfo &EventDateInfo::operator=(EventDateInfo &&other) noexcept = default;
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
    // This key and "undetermined" have no "is" in front, unlike their counterparts in
    // UpcomingEvent.
    return boolMember(d->obj, "unannounced");
}

bool EventDateInfo::isUndetermined() const
{
    return boolMember(d->obj, "undetermined");
}

bool EventDateInfo::isEmpty() const
{
    // Tests the object, not what can be read from it: one with an unreadable date is not empty.
    return d->obj.isEmpty();
}

} // namespace Zentrin
