/*
 * Reduces a pass to the facts that decide its place in a list, then judges those facts at a given
 * time. Dates become intervals, with a single moment as an interval of equal ends, so the later
 * steps need only one rule. The facts yield a rank by time, which a judgement by place can
 * override. The sort key gathers the facts with the texts that settle ties.
 */
#include "relevance_p.h"

#include "packagefile_p.h"

#include <zentrin/pass.h>
#include <zentrin/relevantdate.h>

namespace Zentrin {

RelevanceFacts RelevanceFacts::of(const Pass &pass)
{
    RelevanceFacts facts;
    // The older single key counts only for passes without the list that replaced it.
    const QList<RelevantDate> dates = pass.relevantDates();
    for (const RelevantDate &date : dates) {
        if (date.isInterval())
            facts.intervals.append({ date.startDate(), date.endDate() });
        else
            facts.intervals.append({ date.date(), date.date() });
    }
    const QDateTime moment = pass.relevantDate();
    if (dates.isEmpty() && moment.isValid())
        facts.intervals.append({ moment, moment });
    facts.expiration = pass.expirationDate();
    facts.voided = pass.isVoided();
    return facts;
}

// The result can lie in the past: with 10:00 to 12:00 and a moment at 11:00, asking at 10:30 gives
// 10:00, the earliest start among those not over.
QDateTime RelevanceFacts::nextRelevanceAt(const QDateTime &time) const
{
    QDateTime next;
    for (const RelevanceInterval &interval : intervals) {
        // A moment counts while it has not passed; an interval until its end.
        const bool ahead = interval.end >= time;
        if (ahead && (!next.isValid() || interval.start < next))
            next = interval.start;
    }
    return next;
}

// Strictly after the given time, so that a caller who waits for the result moves on. For 10:00 to
// 12:00, asking at 10:00 gives 12:00:00.001, since the end itself still belongs to the interval.
// Expiration needs no extra millisecond because a pass counts as expired at that very moment.
QDateTime RelevanceFacts::nextChangeAfter(const QDateTime &time) const
{
    QDateTime next;
    const auto consider = [&](const QDateTime &candidate) {
        if (candidate.isValid() && candidate > time && (!next.isValid() || candidate < next))
            next = candidate;
    };
    for (const RelevanceInterval &interval : intervals) {
        consider(interval.start);
        // Just after the end, the interval is over.
        consider(interval.end.addMSecs(1));
    }
    consider(expiration);
    return next;
}

Relevance Relevance::of(const RelevanceFacts &facts, const QDateTime &time)
{
    if (facts.voided || facts.isExpiredAt(time))
        return { Finished, 0 };
    const QDateTime next = facts.nextRelevanceAt(time);
    if (!next.isValid())
        return { Other, 0 };
    // A start already past gives a negative distance; the bound makes it 0, so all intervals going
    // on rank alike.
    return { Upcoming, std::max<qint64>(0, time.msecsTo(next)) };
}

Relevance Relevance::of(const Relevance &byTime, const PassRelevance &judged)
{
    const RelevantPlace place = judged.nearestPlace();
    if (!judged.isRelevant() || !place.isNear())
        return byTime;
    return { Nearby, 0, place.distance() };
}

PassSortKey::PassSortKey(const Pass &pass, const QString &fileName)
    : facts(RelevanceFacts::of(pass))
    , organization(QCollator().sortKey(pass.organizationName()))
    , description(QCollator().sortKey(pass.description()))
    , tieBreak(fileName + QLatin1Char('\n') + pass.passTypeIdentifier() + QLatin1Char('\n') + pass.serialNumber())
{
    // Wallet stacks only boarding passes and event tickets.
    const QString grouping = pass.groupingIdentifier();
    // The type number keeps a boarding pass and an event ticket with the same grouping in separate
    // stacks.
    if (!grouping.isEmpty() && (pass.type() == Pass::BoardingPass || pass.type() == Pass::EventTicket))
        group = QString::number(int(pass.type())) + QLatin1Char(':') + identityKey(pass.passTypeIdentifier(), grouping);
}

} // namespace Zentrin
