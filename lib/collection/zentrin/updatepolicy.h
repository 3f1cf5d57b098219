#ifndef ZENTRIN_UPDATEPOLICY_H
#define ZENTRIN_UPDATEPOLICY_H

#include <zentrin/updateresult.h>
#include <zentrin/zentrincollection_export.h>

#include <QDateTime>
#include <QSharedDataPointer>

#include <functional>

namespace Zentrin {

class Pass;
class UpdatePolicyPrivate;

/**
    Decides when a pass with a web service is next asked for its latest version: the
    schedule PassCollection follows with automaticUpdates. An implicitly shared
    value of named settings, copied on write; any thread.

    \code
    Zentrin::UpdatePolicy policy;
    policy.setNearInterval(30 * 60); // every half hour on the day of a flight
    wallet->setUpdatePolicy(policy);
    wallet->setAutomaticUpdates(true);
    \endcode

    - Within nearWindow() of a relevant moment or interval of the pass (before or after
      it), every nearInterval(); otherwise every farInterval().
    - Never again for a pass that is void, or expired with no relevance ahead, or whose
      service said it is gone (404, 410) or named no service.
    - After failed checks in a row, the first waits firstBackoff(), each further one twice
      as long as the one before, up to maximumBackoff(); each wait is spread by up to
      jitter() of itself either way (and stays within maximumBackoff()), so that many
      clients do not come back at once.
    - A server that asked to be asked later (UpdateResult::RetryLater) is not asked
      before the moment it named.

    Times come from clock(), the system's clock in UTC unless set (tests set their own).
*/
class ZENTRINCOLLECTION_EXPORT UpdatePolicy
{
public:
    //! Seconds between checks near a relevant moment, by default (an hour).
    static constexpr qint64 defaultNearInterval = 60 * 60;
    //! Seconds between checks otherwise, by default (a day).
    static constexpr qint64 defaultFarInterval = 24 * 60 * 60;
    //! Seconds on either side of a relevant moment that count as near it, by default.
    static constexpr qint64 defaultNearWindow = 24 * 60 * 60;
    //! Seconds after the first failed check, by default.
    static constexpr qint64 defaultFirstBackoff = 5 * 60;
    //! The longest wait after failures, by default (a day).
    static constexpr qint64 defaultMaximumBackoff = 24 * 60 * 60;
    //! The spread of a wait after failures, by default: a fifth of it either way.
    static constexpr double defaultJitter = 0.2;

    //! The default settings and the system's clock.
    UpdatePolicy();
    //! Copies share the settings.
    UpdatePolicy(const UpdatePolicy &other);
    //! Leaves `other` fit only for assignment and destruction.
    UpdatePolicy(UpdatePolicy &&other) noexcept;
    //! Shares `other`'s settings.
    UpdatePolicy &operator=(const UpdatePolicy &other);
    //! Takes `other`'s settings.
    UpdatePolicy &operator=(UpdatePolicy &&other) noexcept;
    //! Releases the shared settings.
    ~UpdatePolicy();

    //! The seconds between checks near a relevant moment.
    qint64 nearInterval() const;
    //! Sets nearInterval(); values below a minute count as a minute.
    void setNearInterval(qint64 seconds);
    //! The seconds between checks otherwise.
    qint64 farInterval() const;
    //! Sets farInterval(); values below a minute count as a minute.
    void setFarInterval(qint64 seconds);
    //! The seconds on either side of a relevant moment that count as near it.
    qint64 nearWindow() const;
    //! Sets nearWindow(); negative values count as 0.
    void setNearWindow(qint64 seconds);
    //! The seconds after the first failed check.
    qint64 firstBackoff() const;
    //! Sets firstBackoff(); values below a second count as a second.
    void setFirstBackoff(qint64 seconds);
    //! The longest wait after failed checks.
    qint64 maximumBackoff() const;
    //! Sets maximumBackoff(); it is never below firstBackoff().
    void setMaximumBackoff(qint64 seconds);
    //! The spread of each wait after failures, as a fraction of it, from 0 to 1.
    double jitter() const;
    //! Sets jitter(), kept between 0 and 1.
    void setJitter(double fraction);

    //! What time it is for the schedule.
    QDateTime now() const;
    //! Replaces the clock; an empty function restores the system's.
    void setClock(std::function<QDateTime()> clock);

    /** When to check `pass` again after the check at `checkedAt` that gave `result`,
        `failuresInARow` counting the failed checks up to and including this one (0 after
        a success). Invalid: never again. Call it when the result arrives: a server's
        Retry-After counts as a wait from the system's present. */
    QDateTime nextCheck(const Pass &pass, const QDateTime &checkedAt, const UpdateResult &result,
                        int failuresInARow) const;
    //! Whether the pass is checked at all: it names a web service and is not void, nor
    //! expired with no relevance ahead at now().
    bool isWorthChecking(const Pass &pass) const;

private:
    QSharedDataPointer<UpdatePolicyPrivate> d;
};

} // namespace Zentrin

#endif
