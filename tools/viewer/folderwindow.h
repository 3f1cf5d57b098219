#ifndef ZENTRIN_VIEWER_FOLDERWINDOW_H
#define ZENTRIN_VIEWER_FOLDERWINDOW_H

#include "calendarhandoff.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace Zentrin {
class PassCollection;
}

// The viewer's folder mode: the passes of a collection as a stack of cards
// (FolderViewer.qml), shown or rendered into a picture. The engine must find
// "ambrel.pkpass.view" and "ambrel.pkpass.collection" in its import paths.
class FolderWindow
{
public:
    // The collection of `folder`, or of the default folder when it is empty.
    FolderWindow(QQmlEngine *engine, const QString &folder);
    ~FolderWindow();

    // Adds each file to the collection; false when one of them is not added, with a
    // line in errorString() for each such file, naming it and why.
    bool import(const QStringList &files);
    // Makes the window with cards `cardWidth` points wide. False, with errorString(),
    // when it cannot be made.
    bool show(int cardWidth);
    // Runs the event loop until the folder is listed and no picture is loading, with the
    // window as high as its stack (up to 5000 points), and waits for a frame of it.
    bool waitUntilLoaded(int timeoutMilliseconds = 20000);
    QImage grab();

    QString errorString() const { return m_error; }
    // "file: reason" for each file of the folder that could not be read, in the order found.
    QStringList failures() const { return m_failures; }
    Zentrin::PassCollection *collection() const { return m_collection.get(); }
    QQuickWindow *window() const { return m_window.get(); }

private:
    QQmlEngine *m_engine;
    std::unique_ptr<Zentrin::PassCollection> m_collection;
    CalendarHandoff m_calendar;
    std::unique_ptr<QQuickWindow> m_window;
    QString m_error;
    QStringList m_failures;
};

#endif
