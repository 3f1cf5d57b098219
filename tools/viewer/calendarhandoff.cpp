/*
 * Turns a pass into an .ics file on disk and has the desktop open it. Both methods work the event
 * out afresh from the pass, so no order of calls is needed and only the folder is kept. In
 * addToCalendar() the first step that fails ends the call with its message.
 */
#include "calendarhandoff.h"

#include <zentrin/atomicfile.h>
#include <zentrin/calendarevent.h>
#include <zentrin/icalendarwriter.h>
#include <zentrin/pass.h>

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

CalendarHandoff::CalendarHandoff(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder.isEmpty()
                   ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/calendar")
                   : folder)
{ }

bool CalendarHandoff::hasEvent(QObject *pass) const
{
    const auto *held = qobject_cast<const Zentrin::Pass *>(pass);
    return held && Zentrin::CalendarEvent::fromPass(*held).isValid();
}

// The part of the UID before "@" names the file: "ab12@x" gives "ab12.ics".
QString CalendarHandoff::addToCalendar(QObject *pass)
{
    const auto *held = qobject_cast<const Zentrin::Pass *>(pass);
    if (!held)
        return QStringLiteral("No pass is open.");
    const Zentrin::CalendarEvent event = Zentrin::CalendarEvent::fromPass(*held);
    if (!event.isValid())
        return QStringLiteral("The pass gives no date for a calendar.");
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("Cannot make the folder %1.").arg(m_folder);
    // The UID is a hash and a fixed suffix: a safe file name.
    const QString fileName
        = m_folder + QLatin1Char('/') + event.uid().section(QLatin1Char('@'), 0, 0) + QStringLiteral(".ics");
    QString error;
    if (!Zentrin::writeFileAtomically(fileName, Zentrin::ICalendarWriter({ event }).toByteArray(), &error))
        return error;
    // The file must be complete on disk by now, as another program reads it.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)))
        return QStringLiteral("No calendar application opened %1.").arg(fileName);
    return {};
}
