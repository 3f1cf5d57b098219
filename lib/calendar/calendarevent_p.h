/*
 * Holds the data that copies of one event share, filled in by fromPass(); left at its defaults it
 * has no times and so counts as invalid.
 */
#ifndef ZENTRIN_CALENDAR_CALENDAREVENT_P_H
#define ZENTRIN_CALENDAR_CALENDAREVENT_P_H

#include <zentrin/calendarevent.h>

#include <QSharedData>

namespace Zentrin {

class CalendarEventPrivate : public QSharedData
{
public:
    CalendarEvent::Source source = CalendarEvent::NoSource;
    QString uid;
    QDateTime start;
    QDateTime end;
    QTimeZone timeZone;
    QString title;
    QString location;
    QGeoCoordinate coordinate;
    QString description;
    QUrl url;
};

} // namespace Zentrin

#endif
