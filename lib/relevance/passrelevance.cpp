/*
 * Carries the result of a relevance judgement as a value whose getters read one shared record.
 * RelevanceRules fills the record before wrapping it; from then on it is reached only through a
 * const pointer, so copies can share it without detaching.
 */
#include <zentrin/passrelevance.h>

#include "passrelevance_p.h"

namespace Zentrin {

namespace {

const PassRelevancePrivate *emptyRelevance()
{
    // The static pointer holds a reference of its own, so the count cannot fall to zero when
    // default-constructed answers go away. They share this record instead of allocating one each.
    static const QExplicitlySharedDataPointer<const PassRelevancePrivate> empty(new PassRelevancePrivate);
    return empty.data();
}

} // namespace

PassRelevance::PassRelevance()
    : d(emptyRelevance())
{ }

// Takes over a record made with new; the last copy to go deletes it.
PassRelevance::PassRelevance(PassRelevancePrivate *data)
    : d(data)
{ }

PassRelevance::PassRelevance(const PassRelevance &other) = default;
PassRelevance::PassRelevance(PassRelevance &&other) noexcept = default;
PassRelevance &PassRelevance::operator=(const PassRelevance &other) = default;
PassRelevance &PassRelevance::operator=(PassRelevance &&other) noexcept = default;
PassRelevance::~PassRelevance() = default;

QDateTime PassRelevance::time() const
{
    return d->time;
}

QGeoCoordinate PassRelevance::position() const
{
    return d->position;
}

bool PassRelevance::isRelevant() const
{
    return d->relevant;
}

PassRelevance::Reason PassRelevance::reason() const
{
    return d->reason;
}

QDateTime PassRelevance::until() const
{
    return d->until;
}

QDateTime PassRelevance::nextChange() const
{
    return d->nextChange;
}

RelevantPlace PassRelevance::nearestPlace() const
{
    return d->nearestPlace;
}

QList<RelevantPlace> PassRelevance::places() const
{
    return d->places;
}

QString PassRelevance::text() const
{
    return d->text;
}

} // namespace Zentrin
