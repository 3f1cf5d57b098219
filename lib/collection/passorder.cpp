/*
 * Turns a set of passes into list positions without keeping the passes. Each added pass leaves a
 * sort key with its insertion number; asking for the order ranks the keys at one common time,
 * sorts pointers to them and returns their numbers. After a move the source holds nothing, which
 * the methods accept as an empty order.
 */
#include <zentrin/passorder.h>

#include "relevance_p.h"

#include <vector>

namespace Zentrin {

namespace {

struct NotedPass : PassSortKey
{
    NotedPass(const Pass &pass, const QString &fileName, int noted)
        : PassSortKey(pass, fileName)
        , index(noted)
    { }

    int index;
};

} // namespace

class PassOrderPrivate
{
public:
    QDateTime referenceTime;
    std::vector<NotedPass> passes;
};

PassOrder::PassOrder(const QDateTime &referenceTime)
    : d(std::make_unique<PassOrderPrivate>())
{
    d->referenceTime = referenceTime;
}

PassOrder::PassOrder(PassOrder &&other) noexcept = default;
PassOrder &PassOrder::operator=(PassOrder &&other) noexcept = default;
PassOrder::~PassOrder() = default;

void PassOrder::add(const Pass &pass, const QString &fileName)
{
    if (!d)
        d = std::make_unique<PassOrderPrivate>();
    // The size before insertion is the index, so the first pass gets 0.
    d->passes.emplace_back(pass, fileName, int(d->passes.size()));
}

int PassOrder::count() const
{
    return d ? int(d->passes.size()) : 0;
}

QList<int> PassOrder::order() const
{
    if (!d)
        return {};
    // Without a valid reference time each call ranks at the current moment, so the order can
    // differ between calls.
    const QDateTime time = d->referenceTime.isValid() ? d->referenceTime : QDateTime::currentDateTimeUtc();
    std::vector<NotedPass *> noted;
    for (NotedPass &pass : d->passes) {
        pass.rankAt(time);
        noted.push_back(&pass);
    }
    QList<int> indexes;
    for (const NotedPass *pass : inListOrder(noted))
        indexes.append(pass->index);
    return indexes;
}

} // namespace Zentrin
