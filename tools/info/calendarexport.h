#ifndef ZENTRIN_INFO_CALENDAREXPORT_H
#define ZENTRIN_INFO_CALENDAREXPORT_H

#include <zentrin/icalendarwriter.h>

#include <QString>
#include <QTextStream>

#include <cstdio>

namespace Zentrin {
class Pass;
}

// --ics: one iCalendar of the events of all passes read, on standard output instead
// of the report.
class CalendarExport
{
public:
    // Notes on `err` a pass that gives no event, or one past the calendar's bound.
    void add(const Zentrin::Pass &pass, const QString &place, QTextStream &err);
    void write(std::FILE *out) const;

private:
    Zentrin::ICalendarWriter m_calendar;
};

#endif
