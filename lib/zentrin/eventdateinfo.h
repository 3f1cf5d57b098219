#ifndef ZENTRIN_EVENTDATEINFO_H
#define ZENTRIN_EVENTDATEINFO_H

#include <zentrin/zentrin_export.h>

#include <QDateTime>
#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class EventDateInfoPrivate;

/*!
    A date with its presentation hints from semantic tags ("eventStartDateInfo"). An
    immutable, implicitly shared value.
*/
class ZENTRIN_EXPORT EventDateInfo
{
public:
    EventDateInfo();
    //! From one object of "pass.json".
    explicit EventDateInfo(const QJsonObject &object);
    //! Copies \a other; both share the same immutable data.
    EventDateInfo(const EventDateInfo &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    EventDateInfo(EventDateInfo &&other) noexcept;
    //! Makes this value share the data of \a other.
    EventDateInfo &operator=(const EventDateInfo &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    EventDateInfo &operator=(EventDateInfo &&other) noexcept;
    //! Releases this value's share of the data.
    ~EventDateInfo();

    //! Exchanges this value with \a other; never fails.
    void swap(EventDateInfo &other) noexcept { d.swap(other.d); }

    //! "date" as an ISO 8601 date and time; invalid when absent or unreadable.
    QDateTime date() const;
    //! IANA name; empty when not given.
    QString timeZone() const;
    //! Whether only the date counts ("ignoreTimeComponents"); false when absent.
    bool ignoresTimeComponents() const;
    //! The time is not yet announced (TBA) / not yet determined (TBD).
    bool isUnannounced() const;
    //! See isUnannounced(); false when absent.
    bool isUndetermined() const;
    //! True when there is no "date", "timeZone" or flag at all.
    bool isEmpty() const;

private:
    QExplicitlySharedDataPointer<const EventDateInfoPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::EventDateInfo)

#endif
