#include "folderwindow.h"

#include "cardwindow.h"

#include <zentrin/passcollection.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>

namespace {

// The tallest picture of a folder, in points.
constexpr int maximumHeight = 5000;
// How far the window grows at once, in points. The software renderer clips a frame
// that repaints only what changed with spans for each line of the changed area times
// each of its rectangles; the pictures of a screenful of new cards arriving at once
// make a region of hundreds of rectangles, so one step to the full height would cost
// tens of megabytes for a single frame.
constexpr int growthStep = 1000;

} // namespace

FolderWindow::FolderWindow(QQmlEngine *engine, const QString &folder)
    : m_engine(engine)
    , m_collection(std::make_unique<Zentrin::PassCollection>())
{
    QObject::connect(m_collection.get(), &Zentrin::PassCollection::fileFailed,
                     [this](const QString &fileName, const QString &reason) {
                         m_failures.append(fileName + QLatin1String(": ") + reason);
                         if (m_window)
                             m_window->setProperty("failures", m_failures);
                     });
    if (!folder.isEmpty())
        m_collection->setFolder(folder);
}

FolderWindow::~FolderWindow()
{
    // The window and its cards go before the passes they show.
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool FolderWindow::import(const QStringList &files)
{
    QStringList problems;
    for (const QString &file : files) {
        QString error;
        // Each failure names its file, which the collection's reason may not.
        if (!m_collection->importFile(file, &error))
            problems.append(QStringLiteral("cannot import %1: %2").arg(file, error));
    }
    m_error = problems.join(u'\n');
    return problems.isEmpty();
}

bool FolderWindow::show(int cardWidth)
{
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/zentrin/viewer/FolderViewer.qml")));
    // Qt 6.4 crashes when a component that failed to compile is given initial properties.
    if (!component.isReady()) {
        m_error = component.errorString();
        return false;
    }
    QObject *object = component.createWithInitialProperties(
        { { QStringLiteral("collection"), QVariant::fromValue(static_cast<QObject *>(m_collection.get())) },
          { QStringLiteral("cardWidth"), cardWidth },
          { QStringLiteral("failures"), m_failures },
          { QStringLiteral("calendar"), QVariant::fromValue(static_cast<QObject *>(&m_calendar)) } });
    m_window.reset(qobject_cast<QQuickWindow *>(object));
    if (!m_window) {
        delete object;
        m_error = component.errorString();
        return false;
    }
    return true;
}

bool FolderWindow::waitUntilLoaded(int timeoutMilliseconds)
{
    if (!m_window)
        return false;
    const QDeadlineTimer deadline(timeoutMilliseconds);
    auto *list = m_window->property("list").value<QQuickItem *>();
    bool rendered = false;
    const QMetaObject::Connection connection
        = QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, [&rendered] { rendered = true; });
    // The stack grows as rows arrive and cards lay themselves out; the window follows
    // until a frame shows all of it at the window's size.
    const auto wantedHeight = [&] {
        const qreal margins = m_window->height() - list->height();
        return std::min(maximumHeight, qCeil(list->property("contentHeight").toReal() + margins));
    };
    bool settled = false;
    // A still picture never scrolls: no cards are made beyond its edge.
    list->setProperty("cacheBuffer", 0);
    m_window->show();
    while (!deadline.hasExpired() && !settled) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (m_collection->isLoading() || !m_window->isExposed() || isLoadingPictures(m_window->contentItem()))
            continue;
        if (m_window->height() != wantedHeight()) {
            m_window->resize(m_window->width(), std::min(wantedHeight(), m_window->height() + growthStep));
            rendered = false;
        } else {
            settled = rendered;
        }
    }
    QObject::disconnect(connection);
    return settled;
}

QImage FolderWindow::grab()
{
    return m_window ? m_window->grabWindow() : QImage();
}
