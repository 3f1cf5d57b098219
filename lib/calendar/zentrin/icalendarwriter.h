#ifndef ZENTRIN_ICALENDARWRITER_H
#define ZENTRIN_ICALENDARWRITER_H

#include <zentrin/calendarevent.h>
#include <zentrin/zentrincalendar_export.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <memory>

namespace Zentrin {

class ICalendarWriterPrivate;

/**
    Writes calendar events as one iCalendar object (RFC 5545, "text/calendar"), for
    a calendar application to import.

    \code
    Zentrin::ICalendarWriter calendar;
    calendar.addEvent(Zentrin::CalendarEvent::fromPass(*pass));
    file.write(calendar.toByteArray());
    \endcode

    Each event becomes a VEVENT with UID, DTSTAMP, DTSTART, DTEND, SUMMARY and, when
    present, LOCATION, GEO, DESCRIPTION and URL. Times are in UTC, or, for an event
    with a time zone, local times with TZID and a VTIMEZONE for that zone built from
    QTimeZone's transitions around the events (a zone without transitions gets its
    fixed offset). Texts are escaped, control characters other than line breaks are
    dropped, lines end with CRLF and are folded at 75 octets without splitting a
    UTF-8 sequence. Invalid events are skipped; at most maximumEvents are written.
    For one thread at a time.
*/
class ZENTRINCALENDAR_EXPORT ICalendarWriter
{
public:
    //! Events of one calendar; later ones are skipped.
    static constexpr int maximumEvents = 1024;

    //! A calendar without events, stamped with the time of toByteArray().
    ICalendarWriter();
    //! A calendar of these events.
    explicit ICalendarWriter(const QList<CalendarEvent> &events);
    //! Takes the events of `other`.
    ICalendarWriter(ICalendarWriter &&other) noexcept;
    //! Takes the events of `other`.
    ICalendarWriter &operator=(ICalendarWriter &&other) noexcept;
    //! Frees the events held.
    ~ICalendarWriter();

    //! Adds an event; false (and nothing added) for an invalid one or past maximumEvents.
    bool addEvent(const CalendarEvent &event);
    //! The events that will be written.
    QList<CalendarEvent> events() const;

    //! The DTSTAMP of every event; invalid (the default) for the time of toByteArray().
    void setTimestamp(const QDateTime &time);
    //! The time set with setTimestamp().
    QDateTime timestamp() const;

    //! The calendar, UTF-8 with CRLF line ends.
    QByteArray toByteArray() const;

private:
    std::unique_ptr<ICalendarWriterPrivate> d;
};

} // namespace Zentrin

#endif
