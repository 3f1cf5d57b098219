/*
 * Gathers the events of many passes into one calendar and prints it once. add() runs for each pass
 * and only notes on the error stream what it leaves out, so one pass without a date does not stop
 * the rest. write() comes after the last add(), because the text is made from the events held at
 * that moment.
 */
#include "calendarexport.h"

#include "safetext.h"

#include <zentrin/calendarevent.h>
#include <zentrin/pass.h>

using namespace Qt::StringLiterals;

void CalendarExport::add(const Zentrin::Pass &pass, const QString &place, QTextStream &err)
{
    const Zentrin::CalendarEvent event = Zentrin::CalendarEvent::fromPass(pass);
    // The order matters: an invalid event is reported as such and never offered to the calendar,
    // so a refusal by addEvent() can be reported as a full calendar.
    if (!event.isValid())
        err << terminalText(QString(place + ": no calendar event (the pass gives no date)"_L1)) << '\n';
    else if (!m_calendar.addEvent(event))
        err << terminalText(place) << ": left out, the calendar holds " << Zentrin::ICalendarWriter::maximumEvents
            << " events at most\n";
}

void CalendarExport::write(std::FILE *out) const
{
    const QByteArray calendar = m_calendar.toByteArray();
    // The bytes go out unchanged, with the length taken from the array. The flush hands them on
    // from the stream's buffer before this returns.
    std::fwrite(calendar.constData(), 1, size_t(calendar.size()), out);
    std::fflush(out);
}
