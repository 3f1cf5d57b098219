#ifndef ZENTRIN_COLLECTION_RELEVANCE_P_H
#define ZENTRIN_COLLECTION_RELEVANCE_P_H

#include <QDateTime>
#include <QList>

namespace Zentrin {

class Pass;

// A span of time in which a pass is relevant; start and end are equal for a moment.
struct RelevanceInterval
{
    QDateTime start;
    QDateTime end;
};

// What decides a pass's place in a list, read once from the pass.
struct RelevanceFacts
{
    QList<RelevanceInterval> intervals;
    QDateTime expiration;
    bool voided = false;

    static RelevanceFacts of(const Pass &pass);

    bool isExpiredAt(const QDateTime &time) const { return expiration.isValid() && expiration <= time; }
    // The start of the interval going on at `time`, or else the nearest start ahead;
    // invalid when there is neither.
    QDateTime nextRelevanceAt(const QDateTime &time) const;
    // The next moment after `time` at which the pass's place could change; invalid when none.
    QDateTime nextChangeAfter(const QDateTime &time) const;
};

// A pass's standing at one time: lower sorts first.
struct Relevance
{
    enum Rank { Upcoming, Other, Finished };

    Rank rank = Other;
    // For Upcoming: how far ahead, 0 while an interval is going on.
    qint64 millisecondsAhead = 0;

    static Relevance of(const RelevanceFacts &facts, const QDateTime &time);

    bool operator<(const Relevance &other) const
    {
        return rank != other.rank ? rank < other.rank : millisecondsAhead < other.millisecondsAhead;
    }
    bool operator==(const Relevance &other) const
    {
        return rank == other.rank && millisecondsAhead == other.millisecondsAhead;
    }
};

} // namespace Zentrin

#endif
