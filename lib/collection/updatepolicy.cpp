/*
 * Decides when the web service of a pass should be asked again. A pass without a usable service,
 * or with nothing left to happen, gets an invalid time. After a check without failure the wait
 * depends on how close the pass is to a relevant date; after failures it doubles up to a bound, is
 * varied at random and gives way to a longer wait that the server asks for. The setters keep the
 * settings in ranges on which that calculation relies.
 */
#include <zentrin/updatepolicy.h>

#include "relevance_p.h"

#include <zentrin/pass.h>

#include <QRandomGenerator>
#include <QSharedData>

#include <algorithm>
#include <cmath>

namespace Zentrin {

class UpdatePolicyPrivate : public QSharedData
{
public:
    qint64 nearInterval = UpdatePolicy::defaultNearInterval;
    qint64 farInterval = UpdatePolicy::defaultFarInterval;
    qint64 nearWindow = UpdatePolicy::defaultNearWindow;
    qint64 firstBackoff = UpdatePolicy::defaultFirstBackoff;
    qint64 maximumBackoff = UpdatePolicy::defaultMaximumBackoff;
    double jitter = UpdatePolicy::defaultJitter;
    std::function<QDateTime()> clock;
};

namespace {

// In seconds, the floor for both regular intervals, so that a zero or negative setting cannot make
// checks follow each other without pause.
constexpr qint64 minimumInterval = 60;

// Both edges count. With a window of 3600 seconds, an interval from 18:00 to 20:00 is near from
// 17:00 to 21:00.
bool isNearRelevance(const RelevanceFacts &facts, const QDateTime &time, qint64 window)
{
    return std::any_of(facts.intervals.cbegin(), facts.intervals.cend(), [&](const RelevanceInterval &interval) {
        return interval.start.addSecs(-window) <= time && time <= interval.end.addSecs(window);
    });
}

// Of a pass with a web service: not voided, and not expired or relevant again later.
bool isWorthCheckingAt(const RelevanceFacts &facts, const QDateTime &time)
{
    return !facts.voided && (!facts.isExpiredAt(time) || facts.nextRelevanceAt(time).isValid());
}

} // namespace

UpdatePolicy::UpdatePolicy()
    : d(new UpdatePolicyPrivate)
{ }

UpdatePolicy::UpdatePolicy(const UpdatePolicy &other) = default;
UpdatePolicy::UpdatePolicy(UpdatePolicy &&other) noexcept = default;
UpdatePolicy &UpdatePolicy::operator=(const UpdatePolicy &other) = default;
UpdatePolicy &UpdatePolicy::operator=(UpdatePolicy &&other) noexcept = default;
UpdatePolicy::~UpdatePolicy() = default;

qint64 UpdatePolicy::nearInterval() const
{
    return d->nearInterval;
}

void UpdatePolicy::setNearInterval(qint64 seconds)
{
    d->nearInterval = std::max(minimumInterval, seconds);
}

qint64 UpdatePolicy::farInterval() const
{
    return d->farInterval;
}

void UpdatePolicy::setFarInterval(qint64 seconds)
{
    d->farInterval = std::max(minimumInterval, seconds);
}

qint64 UpdatePolicy::nearWindow() const
{
    return d->nearWindow;
}

void UpdatePolicy::setNearWindow(qint64 seconds)
{
    d->nearWindow = std::max<qint64>(0, seconds);
}

qint64 UpdatePolicy::firstBackoff() const
{
    return d->firstBackoff;
}

void UpdatePolicy::setFirstBackoff(qint64 seconds)
{
    d->firstBackoff = std::max<qint64>(1, seconds);
    // Keeps the maximum at or above the first wait: with a maximum of 3600, a first wait of 7200
    // raises both to 7200. Lowering the first wait later does not bring the maximum back down.
    d->maximumBackoff = std::max(d->maximumBackoff, d->firstBackoff);
}

qint64 UpdatePolicy::maximumBackoff() const
{
    return d->maximumBackoff;
}

void UpdatePolicy::setMaximumBackoff(qint64 seconds)
{
    d->maximumBackoff = std::max(seconds, d->firstBackoff);
}

double UpdatePolicy::jitter() const
{
    return d->jitter;
}

void UpdatePolicy::setJitter(double fraction)
{
    // NaN would pass through the clamp unchanged and spoil each wait computed from it, so anything
    // not finite means no jitter.
    d->jitter = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
}

QDateTime UpdatePolicy::now() const
{
    return d->clock ? d->clock() : QDateTime::currentDateTimeUtc();
}

void UpdatePolicy::setClock(std::function<QDateTime()> clock)
{
    d->clock = std::move(clock);
}

bool UpdatePolicy::isWorthChecking(const Pass &pass) const
{
    return pass.webServiceUrl().isValid() && isWorthCheckingAt(RelevanceFacts::of(pass), now());
}

QDateTime UpdatePolicy::nextCheck(const Pass &pass, const QDateTime &checkedAt, const UpdateResult &result,
                                  int failuresInARow) const
{
    const UpdateResult::Status status = result.status();
    if (status == UpdateResult::Gone || status == UpdateResult::NoService || !pass.webServiceUrl().isValid())
        return {};
    // Read from the pass once, for both questions.
    const RelevanceFacts facts = RelevanceFacts::of(pass);
    if (!isWorthCheckingAt(facts, now()))
        return {};
    if (failuresInARow <= 0) {
        // Nearness is judged at the time of the check, from which the wait also runs, while the
        // test above uses the policy's clock.
        const bool near = isNearRelevance(facts, checkedAt, d->nearWindow);
        return checkedAt.addSecs(near ? d->nearInterval : d->farInterval);
    }
    // Doubling from the first wait, computed in floating point so that many failures
    // cannot overflow before the bound applies.
    const double doubled = double(d->firstBackoff) * std::pow(2.0, std::min(failuresInARow - 1, 62));
    double wait = std::min(doubled, double(d->maximumBackoff));
    const double spread = d->jitter * wait;
    wait += spread * (2 * QRandomGenerator::global()->generateDouble() - 1);
    // Jitter of 0.5 on a wait of 240 spreads it from 120 to 360. At the maximum it can only
    // shorten the wait, as this bound applies again; the clamp needs a maximum of at least 1,
    // which the setters ensure.
    wait = std::clamp(wait, 1.0, double(d->maximumBackoff));
    QDateTime next = checkedAt.addMSecs(qint64(wait * 1000));
    // The server's moment is by the system's clock, which may not be clock(): the
    // result is fresh, so what counts is how long it asks to wait from now.
    const QDateTime asked = result.retryAfter();
    if (result.failure() == UpdateResult::RetryLater && asked.isValid()) {
        const QDateTime waited = checkedAt.addMSecs(QDateTime::currentDateTimeUtc().msecsTo(asked));
        // The server can only lengthen the wait, even beyond the maximum back-off. A moment
        // already past gives a time before the check and changes nothing.
        next = std::max(next, waited);
    }
    return next;
}

} // namespace Zentrin
