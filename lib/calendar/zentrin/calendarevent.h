#ifndef ZENTRIN_CALENDAREVENT_H
#define ZENTRIN_CALENDAREVENT_H

#include <zentrin/zentrincalendar_export.h>

#include <QDateTime>
#include <QExplicitlySharedDataPointer>
#include <QGeoCoordinate>
#include <QMetaType>
#include <QString>
#include <QTimeZone>
#include <QUrl>

namespace Zentrin {

class CalendarEventPrivate;
class Pass;

/**
    The event an application would put into a calendar for a pass: when, in which
    time zone, what, where, and a link. An immutable, implicitly shared value that
    keeps nothing of the pass alive; any thread.

    \code
    const Zentrin::CalendarEvent event = Zentrin::CalendarEvent::fromPass(*pass);
    if (event.isValid())
        Zentrin::writeFileAtomically(fileName, Zentrin::ICalendarWriter({ event }).toByteArray());
    \endcode

    fromPass() takes the time from the first of these that the pass has:
    1. an interval of its "relevantDates" (the earliest one);
    2. the event of its semantics: "eventStartDate" to "eventEndDate" (or the
       default length), in the zone of "eventStartDateInfo";
    3. its departure to its arrival (current dates before original ones; the default
       length without an arrival), in the departure's zone;
    4. its relevant moment (a "relevantDates" moment or "relevantDate") with the
       default length;
    5. none: an invalid event.
    Texts are translated through the pass's catalog: the title is the semantic event
    name, else "<organization>: <description>"; the place the venue, airport or
    station of its semantics; the description the pass's description; the link the
    venue's or transit provider's website (http or https only). Each text is cut to
    maximumTextLength characters.
*/
class ZENTRINCALENDAR_EXPORT CalendarEvent
{
    Q_GADGET

public:
    //! Where the event's time comes from, in the order fromPass() tries them.
    enum Source {
        NoSource, //!< The pass gives no time: the event is invalid.
        RelevantInterval, //!< An interval of "relevantDates".
        SemanticEvent, //!< The event start and end of its semantics.
        SemanticDeparture, //!< Departure and arrival of its semantics.
        RelevantDate, //!< A relevant moment, with the default length.
    };
    Q_ENUM(Source)

    //! Characters of each text; longer texts are cut.
    static constexpr int maximumTextLength = 4096;
    //! Seconds an event lasts that the pass gives no end for, by default.
    static constexpr qint64 defaultLength = 2 * 60 * 60;

    //! An invalid event.
    CalendarEvent();
    //! Copies share the private data.
    CalendarEvent(const CalendarEvent &other);
    //! Leaves `other` fit only for assignment and destruction.
    CalendarEvent(CalendarEvent &&other) noexcept;
    //! Shares `other`'s data.
    CalendarEvent &operator=(const CalendarEvent &other);
    //! Takes `other`'s data.
    CalendarEvent &operator=(CalendarEvent &&other) noexcept;
    //! Releases the shared data.
    ~CalendarEvent();
    //! Exchanges the data of two events.
    void swap(CalendarEvent &other) noexcept { d.swap(other.d); }

    //! The event of the pass, as the class documentation describes; `lengthSeconds`
    //! (at least one minute) for an event whose end the pass does not give.
    static CalendarEvent fromPass(const Pass &pass, qint64 lengthSeconds = defaultLength);

    //! True when the event has a start and an end after it.
    bool isValid() const;
    //! Where its time comes from.
    Source source() const;
    //! A stable identifier made from the pass's pass type identifier and serial number,
    //! the same for every version of the pass.
    QString uid() const;
    //! The start, an instant.
    QDateTime start() const;
    //! The end, an instant after start().
    QDateTime end() const;
    //! The zone the event is shown in; invalid when the pass names none (times in UTC).
    QTimeZone timeZone() const;
    //! The title: plain text.
    QString title() const;
    //! The place's name: plain text; empty when none.
    QString location() const;
    //! The place's coordinates; invalid when none.
    QGeoCoordinate coordinate() const;
    //! Plain text; empty when none.
    QString description() const;
    //! A web page about the event; empty when none.
    QUrl url() const;

    //! For fromPass(), which fills in the private record.
    explicit CalendarEvent(CalendarEventPrivate *data);

private:
    QExplicitlySharedDataPointer<const CalendarEventPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::CalendarEvent)

#endif
