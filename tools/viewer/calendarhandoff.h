#ifndef ZENTRIN_VIEWER_CALENDARHANDOFF_H
#define ZENTRIN_VIEWER_CALENDARHANDOFF_H

#include <QObject>
#include <QString>

// "Add to calendar": writes a pass's calendar event into an .ics file of its own and
// hands the file to the desktop's handler for calendars (QDesktopServices::openUrl),
// which asks the user where to add it.
class CalendarHandoff : public QObject
{
    Q_OBJECT

public:
    // The files go into `folder`; empty: "calendar" in the application's cache folder.
    explicit CalendarHandoff(const QString &folder = QString(), QObject *parent = nullptr);

    // True when the pass (a Zentrin::Pass) gives a calendar event.
    Q_INVOKABLE bool hasEvent(QObject *pass) const;
    // Writes the event's file, named after its UID so that a pass has one file whatever
    // its version, and opens it. Empty when done, else why not, in English.
    Q_INVOKABLE QString addToCalendar(QObject *pass);

    QString folder() const { return m_folder; }

private:
    QString m_folder;
};

#endif
