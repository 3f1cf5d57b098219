#ifndef ZENTRIN_UPCOMINGEVENT_H
#define ZENTRIN_UPCOMINGEVENT_H

#include <zentrin/field.h>
#include <zentrin/passcatalog.h>
#include <zentrin/passlinks.h>
#include <zentrin/semantictags.h>
#include <zentrin/zentrin_export.h>

#include <QDateTime>
#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class UpcomingEventPrivate;
class Pass;

/*!
    A further event that a poster event ticket covers ("upcomingPassInformation"). An
    immutable, implicitly shared value, from Pass::upcomingEvents(). Its own texts and
    tags are translated through the pass's catalog, which it shares, and stay
    translated after the pass is gone; its fields refer to the pass as the pass's own
    fields do.
*/
class ZENTRIN_EXPORT UpcomingEvent
{
public:
    UpcomingEvent();
    //! From one object of "pass.json"; texts are translated through `catalog`. The
    //! fields it gives refer to `pass` as the pass's own fields do.
    UpcomingEvent(const QJsonObject &object, const PassCatalog &catalog, const Pass *pass);
    //! Copies \a other; both share the same immutable data.
    UpcomingEvent(const UpcomingEvent &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    UpcomingEvent(UpcomingEvent &&other) noexcept;
    //! Makes this value share the data of \a other.
    UpcomingEvent &operator=(const UpcomingEvent &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    UpcomingEvent &operator=(UpcomingEvent &&other) noexcept;
    //! Releases this value's share of the data.
    ~UpcomingEvent();

    //! Exchanges this value with \a other; never fails.
    void swap(UpcomingEvent &other) noexcept { d.swap(other.d); }

    //! "identifier" as written; empty when absent.
    QString identifier() const;
    //! "name", translated; empty when absent.
    QString name() const;
    //! "event" is the only kind the format knows.
    QString type() const;
    //! "isActive": whether the event is current; false when absent.
    bool isActive() const;
    //! From "dateInformation"; invalid when the date is to be shown as TBD.
    QDateTime date() const;
    //! IANA name; empty means the device's zone.
    QString timeZone() const;
    //! "ignoreTimeComponents" of "dateInformation": only the date counts; false when absent.
    bool ignoresTimeComponents() const;
    //! "isAllDay" of "dateInformation"; false when absent.
    bool isAllDay() const;
    //! "isUnannounced" of "dateInformation": the time is to be announced; false when absent.
    bool isUnannounced() const;
    //! "isUndetermined" of "dateInformation": the time is to be determined; false when absent.
    bool isUndetermined() const;
    //! The event's own "semantics" tags, translated.
    SemanticTags semantics() const;
    //! From "URLs" (or "urls", as one generator writes it).
    PassLinks links() const;
    //! "images" as written: remote image addresses with their hashes.
    QJsonObject images() const;
    //! The event's "additionalInfoFields"; empty when absent.
    QList<Field> additionalInfoFields() const;
    //! The event's "backFields"; empty when absent.
    QList<Field> backFields() const;
    //! The event's "auxiliaryStoreIdentifiers" (App Store identifiers); entries that are not whole numbers from 0 up
    //! are left out.
    QList<qint64> auxiliaryStoreIdentifiers() const;

private:
    QExplicitlySharedDataPointer<const UpcomingEventPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::UpcomingEvent)

#endif
