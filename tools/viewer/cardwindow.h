#ifndef ZENTRIN_VIEWER_CARDWINDOW_H
#define ZENTRIN_VIEWER_CARDWINDOW_H

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace Zentrin {
class Pass;
}

// True while an image of the item or of an item inside it is still loading.
bool isLoadingPictures(const QQuickItem *item);

// One PassCard in a window of its own, for still pictures: the viewer's screenshots
// and the tests. The engine must find "ambrel.pkpass.view" in its import paths.
class CardWindow
{
public:
    // A card grows to hold its back fields; a picture keeps to this height in points,
    // and a longer back scrolls inside it.
    static constexpr int maximumHeight = 5000;

    explicit CardWindow(QQmlEngine *engine);
    ~CardWindow();

    // Makes the card of the pass, front or back, turned without animation. The window
    // will be width points wide, and as high as the card (up to maximumHeight) unless
    // height is above 0 (the card then fills it). False, with errorString(), when the card cannot be made.
    bool show(Zentrin::Pass *pass, bool back, QSize size);
    // Runs the event loop until no picture or barcode of the card is loading any more,
    // then shows the window and waits for its first frame. False when that takes longer
    // than the timeout.
    bool waitUntilLoaded(int timeoutMilliseconds = 10000);
    // The window's content in device pixels.
    QImage grab();

    QString errorString() const { return m_error; }
    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *card() const { return m_card.get(); }

private:
    QQmlEngine *m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_card;
    int m_height = 0;
    QString m_error;
};

#endif
