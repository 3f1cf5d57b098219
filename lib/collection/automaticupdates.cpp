/*
 * Decides when the collection checks its passes for updates by itself. planAutomaticCheck() sets a
 * one-shot timer for the earliest due pass, and its timeout runs checkDueUpdates(), which queues
 * what is due and hands the queue to startUpdates(); the end of that run plans again. Each path
 * calls useSchedule() before it reads the schedule, so that the records are those of the current
 * folder. Passes in a bundle are never queued here.
 */
#include <zentrin/passcollection.h>

#include "passcollection_p.h"

#include <algorithm>

namespace Zentrin {

namespace {

// The timer looks at the schedule again after this long at the latest, so that a
// changed clock or a nearing relevant moment is noticed.
constexpr qint64 longestWaitMilliseconds = 60 * 60 * 1000;

} // namespace

// Does nothing while the schedule already holds this folder. The lastModified values of its
// records only fill gaps: one already known in this process is kept.
void PassCollectionPrivate::useSchedule()
{
    if (schedule.folder() == folder)
        return;
    schedule.use(folder);
    for (auto it = schedule.records().cbegin(); it != schedule.records().cend(); ++it) {
        if (it->lastModified.isValid() && !lastModified.contains(it.key()))
            lastModified.insert(it.key(), it->lastModified);
    }
}

void PassCollectionPrivate::recordCheck(const QString &identity, const UpdateResult &result)
{
    const CollectionEntry *entry = byIdentity.value(identity);
    if (!entry)
        return;
    useSchedule();
    schedule.recordCheck(identity, *entry->pass, result, updatePolicy, updatePolicy.now());
    const QDateTime kept = schedule.records().value(identity).lastModified;
    if (kept.isValid())
        lastModified.insert(identity, kept);
}

void PassCollectionPrivate::planAutomaticCheck()
{
    // Stopped first, so that each early return below leaves no check planned.
    automaticTimer.stop();
    if (!automaticUpdates || q->isUpdating())
        return;
    useSchedule();
    QDateTime earliest;
    for (const auto &entry : entries) {
        if (entry->inBundle)
            continue;
        const QDateTime due = schedule.dueAt(entry->identity, *entry->pass, updatePolicy);
        if (due.isValid() && (!earliest.isValid() || due < earliest))
            earliest = due;
    }
    if (!earliest.isValid())
        return;
    // A pass overdue by 5 minutes gives 0 and a check at once, one due in 10 minutes gives 600000,
    // and one due in 3 hours gives 3600000, after which checkDueUpdates() looks and plans again.
    const qint64 wait = std::clamp<qint64>(updatePolicy.now().msecsTo(earliest), 0, longestWaitMilliseconds);
    automaticTimer.start(std::chrono::milliseconds(wait));
}

bool PassCollection::automaticUpdates() const
{
    return d->automaticUpdates;
}

void PassCollection::setAutomaticUpdates(bool automatic)
{
    if (automatic == d->automaticUpdates)
        return;
    d->automaticUpdates = automatic;
    for (const QMetaObject::Connection &connection : std::as_const(d->automaticConnections))
        disconnect(connection);
    d->automaticConnections.clear();
    if (automatic) {
        d->automaticTimer.setSingleShot(true);
        d->automaticConnections = {
            connect(&d->automaticTimer, &QTimer::timeout, this, &PassCollection::checkDueUpdates),
            connect(this, &PassCollection::passesAdded, this, [this] { d->planAutomaticCheck(); }),
        };
    }
    d->planAutomaticCheck();
    Q_EMIT automaticUpdatesChanged();
}

UpdatePolicy PassCollection::updatePolicy() const
{
    return d->updatePolicy;
}

void PassCollection::setUpdatePolicy(const UpdatePolicy &policy)
{
    d->updatePolicy = policy;
    d->planAutomaticCheck();
}

QDateTime PassCollection::nextUpdateCheck(const Pass *pass) const
{
    const CollectionEntry *entry = d->byPass.value(pass);
    if (!entry || entry->inBundle)
        return {};
    d->useSchedule();
    return d->schedule.dueAt(entry->identity, *entry->pass, d->updatePolicy);
}

void PassCollection::checkDueUpdates()
{
    // No new plan is needed here: startUpdates() makes one when the running updates end.
    if (isUpdating())
        return;
    d->useSchedule();
    const QDateTime now = d->updatePolicy.now();
    QSet<QString> held;
    for (const auto &entry : d->entries) {
        // Bundle passes count as held, so that retain() is told of them too.
        held.insert(entry->identity);
        if (entry->inBundle)
            continue;
        const QDateTime due = d->schedule.dueAt(entry->identity, *entry->pass, d->updatePolicy);
        if (due.isValid() && due <= now)
            d->updateQueue.append(entry->identity);
    }
    // A listing still running may yet bring the passes it has not read.
    if (!isLoading())
        d->schedule.retain(held);
    if (d->updateQueue.isEmpty()) {
        d->planAutomaticCheck();
        return;
    }
    Q_EMIT updatingChanged();
    d->startUpdates();
}

} // namespace Zentrin
