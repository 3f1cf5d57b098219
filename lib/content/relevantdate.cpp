/*
 * Represents either a single moment or an interval read from one JSON object. isInterval() decides
 * which, and the other getters follow it: date() is invalid for an interval, startDate() and
 * endDate() for a moment.
 */
#include "relevantdate_p.h"
#include "sharedempty_p.h"

#include <zentrin/relevantdate.h>

#include "jsonmembers_p.h"
#include "lenientdate_p.h"

namespace Zentrin {

RelevantDate::RelevantDate()
    : d(sharedEmpty<RelevantDatePrivate>())
{ }

RelevantDate::RelevantDate(const QJsonObject &object)
    : d(new RelevantDatePrivate(object))
{ }

RelevantDate::RelevantDate(const RelevantDate &other) = default;
// A moved-from value reads as a default-constructed one.
RelevantDate::RelevantDate(RelevantDate &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

RelevantDate &RelevantDate::operator=(const RelevantDate &other) = default;

RelevantDate &RelevantDate::operator=(RelevantDate &&other) noexcept
{
    RelevantDate moved(std::move(other));
    swap(moved);
    return *this;
}
RelevantDate::~RelevantDate() = default;

bool RelevantDate::isInterval() const
{
    // Presence alone decides, so an unreadable "startDate" still makes an interval, one that
    // isValid() rejects.
    return d->obj.contains(QLatin1String("startDate"));
}

QDateTime RelevantDate::date() const
{
    if (isInterval())
        return {};
    // "relevantDate" is consulted only when "date" is absent; an unreadable "date" does not fall
    // back to it.
    if (d->obj.contains(QLatin1String("date")))
        return lenientDateMember(d->obj, "date");
    return lenientDateMember(d->obj, "relevantDate");
}

QDateTime RelevantDate::startDate() const
{
    return isInterval() ? lenientDateMember(d->obj, "startDate") : QDateTime();
}

QDateTime RelevantDate::endDate() const
{
    return isInterval() ? lenientDateMember(d->obj, "endDate") : QDateTime();
}

bool RelevantDate::isValid() const
{
    if (!isInterval())
        return date().isValid();
    const QDateTime start = startDate();
    const QDateTime end = endDate();
    // Equal ends are valid. QDateTime compares moments, so 10:00+02:00 and 08:00Z count as equal.
    return start.isValid() && end.isValid() && start <= end;
}

} // namespace Zentrin
