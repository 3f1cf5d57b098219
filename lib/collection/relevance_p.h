#ifndef ZENTRIN_COLLECTION_RELEVANCE_P_H
#define ZENTRIN_COLLECTION_RELEVANCE_P_H

#include <zentrin/passrelevance.h>

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <vector>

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
    // Nearby: relevant now by a place near the position.
    enum Rank { Nearby, Upcoming, Other, Finished };

    Rank rank = Other;
    // For Upcoming: how far ahead, 0 while an interval is going on.
    qint64 millisecondsAhead = 0;
    // For Nearby: how far away the nearest near place is.
    double metresAway = 0;

    static Relevance of(const RelevanceFacts &facts, const QDateTime &time);
    // Nearby when the judgement finds the pass relevant by a near place, else `byTime`.
    static Relevance of(const Relevance &byTime, const PassRelevance &judged);

    bool operator<(const Relevance &other) const
    {
        if (rank != other.rank)
            return rank < other.rank;
        return rank == Nearby ? metresAway < other.metresAway : millisecondsAhead < other.millisecondsAhead;
    }
    bool operator==(const Relevance &other) const
    {
        return rank == other.rank && millisecondsAhead == other.millisecondsAhead && metresAway == other.metresAway;
    }
};

// What places a pass in the list, read once from the pass so that sorting asks it nothing.
struct PassSortKey
{
    // Ties go by organization, description, file name and identity.
    PassSortKey(const Pass &pass, const QString &fileName);

    RelevanceFacts facts;
    // Organization and description compared in the default locale's collation
    // ("droidcon" before "Vector"), then file name and identity as written.
    QCollatorSortKey organization;
    QCollatorSortKey description;
    QString tieBreak;
    // The same for passes that Wallet stacks, empty for others.
    QString group;
    // At the time the keys were last ranked.
    Relevance relevance;

    void rankAt(const QDateTime &time) { relevance = Relevance::of(facts, time); }
    bool operator<(const PassSortKey &other) const
    {
        if (!(relevance == other.relevance))
            return relevance < other.relevance;
        if (const int order = organization.compare(other.organization))
            return order < 0;
        if (const int order = description.compare(other.description))
            return order < 0;
        return tieBreak < other.tieBreak;
    }
};

// The keys (of a type derived from PassSortKey) in list order, by their relevance as
// last ranked: a stack goes where its most relevant pass belongs, its passes together.
template<typename Key>
std::vector<Key *> inListOrder(std::vector<Key *> keys)
{
    QHash<QString, const Key *> leads;
    for (const Key *key : keys) {
        if (key->group.isEmpty())
            continue;
        const Key *&lead = leads[key->group];
        if (!lead || *key < *lead)
            lead = key;
    }
    const auto leadOf = [&](const Key *key) { return key->group.isEmpty() ? key : leads.value(key->group); };
    std::sort(keys.begin(), keys.end(), [&](const Key *a, const Key *b) {
        const Key *leadA = leadOf(a);
        const Key *leadB = leadOf(b);
        return leadA != leadB ? *leadA < *leadB : *a < *b;
    });
    return keys;
}

} // namespace Zentrin

#endif
