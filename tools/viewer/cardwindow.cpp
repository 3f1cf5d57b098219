#include "cardwindow.h"

#include <zentrin/pass.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QtMath>

#include <algorithm>

namespace {

// The status values of Qt Quick's Image items.
constexpr int imageLoading = 2;

} // namespace

bool isLoadingPictures(const QQuickItem *item)
{
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == imageLoading)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(), isLoadingPictures);
}

CardWindow::CardWindow(QQmlEngine *engine)
    : m_engine(engine)
{ }

CardWindow::~CardWindow()
{
    // The card goes before the window that holds it. The scene graph frees the
    // textures of pictures that are gone only when it next synchronises a window,
    // so the empty window draws once more (its pictures are deleted later, now).
    m_card.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_window && m_window->isExposed())
        m_window->grabWindow();
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool CardWindow::show(Zentrin::Pass *pass, bool back, QSize size)
{
    m_card.reset();
    m_window = std::make_unique<QQuickWindow>();

    QQmlComponent component(m_engine);
    component.setData("import ambrel.pkpass.view\nPassCard {}\n", QUrl(QStringLiteral("cardwindow.qml")));
    const QVariantMap properties {
        { QStringLiteral("pass"), QVariant::fromValue(static_cast<QObject *>(pass)) },
        { QStringLiteral("showBack"), back },
        { QStringLiteral("animated"), false },
        { QStringLiteral("devicePixelRatio"), m_window->devicePixelRatio() },
    };
    // Qt 6.4 crashes when a component that failed to compile is given initial properties.
    if (!component.isReady()) {
        m_error = component.errorString();
        return false;
    }
    QObject *object = component.createWithInitialProperties(properties);
    m_card.reset(qobject_cast<QQuickItem *>(object));
    if (!m_card) {
        delete object;
        m_error = component.errorString();
        return false;
    }
    // Edges of the card blend into its own colour; grab() cuts out the corners.
    m_window->setColor(m_card->property("backgroundColor").value<QColor>());
    m_card->setParentItem(m_window->contentItem());
    m_card->setWidth(size.width());
    m_height = std::min(size.height(), maximumHeight);
    if (m_height > 0)
        m_card->setHeight(m_height);
    return true;
}

bool CardWindow::waitUntilLoaded(int timeoutMilliseconds)
{
    if (!m_card)
        return false;
    const QDeadlineTimer deadline(timeoutMilliseconds);
    bool rendered = false;
    const QMetaObject::Connection connection
        = QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, [&rendered] { rendered = true; });
    auto wantedSize = [this] {
        if (m_height <= 0 && m_card->height() > maximumHeight)
            m_card->setHeight(maximumHeight);
        return QSize(qCeil(m_card->width()), m_height > 0 ? m_height : qCeil(m_card->height()));
    };
    // Until pictures have arrived and layouts are polished, which happens as frames
    // are drawn, the card's height may still change (a footer makes it grow); the
    // window follows until a frame shows the card at the window's size.
    auto settle = [&] {
        m_window->show();
        rendered = false;
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (!m_window->isExposed() || isLoadingPictures(m_card.get()))
                continue;
            if (m_window->size() != wantedSize()) {
                m_window->resize(wantedSize());
                rendered = false;
            } else if (rendered) {
                return true;
            }
        }
        return false;
    };
    bool settled = settle();
    if (settled) {
        // A window resized while shown can keep parts of earlier frames; showing it
        // anew draws it whole.
        m_window->hide();
        settled = settle();
    }
    QObject::disconnect(connection);
    return settled;
}

QImage CardWindow::grab()
{
    if (!m_window || !m_card)
        return {};
    // The software renderer has no alpha channel; the corners outside the card's
    // rounded outline are cut out afterwards.
    QImage image = m_window->grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal ratio = m_window->devicePixelRatio();
    image.setDevicePixelRatio(1);
    const qreal radius = m_card->property("cornerRadius").toReal() * ratio;
    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(m_card->width(), m_card->height()) * ratio), radius,
                                radius);
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}
