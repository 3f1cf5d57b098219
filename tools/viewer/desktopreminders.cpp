/*
 * Posts desktop notifications for passes over D-Bus and turns clicks on them into requests to open
 * a card. Signals of the collection and a single-shot timer lead to checkNow(), which compares
 * each pass's relevance with that of the last look and sets the timer again. notify() sends its
 * call without waiting; the id in the reply is then stored with the pass's identity.
 * actionInvoked() finds the pass again through that id, and notificationClosed() drops it. Passes
 * are remembered by identity, not by pointer, so one that has left the collection in the meantime
 * is not found.
 */
#include "desktopreminders.h"

#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>
#include <zentrin/passchange.h>
#include <zentrin/passcollection.h>
#include <zentrin/passrelevance.h>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QWindow>

#include <algorithm>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// The timer looks again after this long at the latest.
constexpr qint64 longestWaitMilliseconds = 60 * 60 * 1000;

// actionInvoked() splits this at the first line break, so the type identifier must hold none.
QString identityOf(const Zentrin::Pass &pass)
{
    return pass.passTypeIdentifier() + QLatin1Char('\n') + pass.serialNumber();
}

// The ellipsis counts towards the length: 1200 characters cut to 1000 become 999 and the ellipsis.
QString cut(const QString &text, int length)
{
    return text.size() > length ? text.left(length - 1) + QChar(0x2026) : text;
}

} // namespace

DesktopReminders::DesktopReminders(Zentrin::PassCollection *collection, const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_collection(collection)
    , m_bus(bus)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DesktopReminders::checkNow);
    // Without a bus the collection's signals stay unconnected too, so no change in the collection
    // leads to a check.
    if (!m_bus.isConnected())
        return;
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(notificationClosed(uint, uint)));
    // Whether bodies are read as markup decides how pass texts are made safe in them.
    auto *capabilities = new QDBusPendingCallWatcher(
        m_bus.asyncCall(QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"))),
        this);
    connect(capabilities, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<QStringList> reply = *call;
        m_markup = reply.isValid() && reply.value().contains(QLatin1String("body-markup"));
        call->deleteLater();
    });
    if (collection) {
        connect(collection, &Zentrin::PassCollection::passesAdded, this, &DesktopReminders::checkNow);
        connect(collection, &Zentrin::PassCollection::passUpdated, this, &DesktopReminders::passUpdated);
    }
}

void DesktopReminders::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QDateTime DesktopReminders::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

void DesktopReminders::checkNow()
{
    m_timer.stop();
    if (!m_collection)
        return;
    const QDateTime time = now();
    qint64 wait = longestWaitMilliseconds;
    // Built anew at each look, so passes that left the collection drop out and count as first seen
    // if they return.
    QHash<QString, bool> relevant;
    const QList<Zentrin::Pass *> passes = m_collection->passes();
    for (const Zentrin::Pass *pass : passes) {
        const Zentrin::PassRelevance judged = m_rules.judge(*pass, time);
        const QString identity = identityOf(*pass);
        const auto before = m_relevant.constFind(identity);
        // A pass first seen already relevant has not become so while the viewer looked.
        if (judged.isRelevant() && before != m_relevant.cend() && !before.value())
            notify(*pass, judged.text());
        relevant.insert(identity, judged.isRelevant());
        // A change in ten minutes gives 600000 ms, one in three hours leaves the hour's limit; a
        // time already past gives a negative wait, raised to 1 ms below.
        if (judged.nextChange().isValid())
            wait = std::min(wait, time.msecsTo(judged.nextChange()));
    }
    m_relevant = relevant;
    // With a clock set by setClock() no timer runs, and the caller must call checkNow() after
    // moving the time.
    if (!m_clock)
        m_timer.start(std::chrono::milliseconds(std::max<qint64>(wait, 1)));
}

void DesktopReminders::passUpdated(Zentrin::Pass *pass, const QList<Zentrin::PassChange> &changes)
{
    QStringList messages;
    for (const Zentrin::PassChange &change : changes) {
        if (!change.message().isEmpty())
            messages.append(change.message());
    }
    if (!messages.isEmpty())
        notify(*pass, messages.join(QLatin1Char('\n')));
    // The update may have moved the pass's dates, so relevance and the timer follow at once.
    checkNow();
}

void DesktopReminders::notify(const Zentrin::Pass &pass, const QString &body)
{
    if (!m_bus.isConnected())
        return;
    const QString title = m_rules.formatter().passText(pass, Zentrin::FieldFormatter::PassText::OrganizationName);
    // Cut before escaping, so that the cut never splits an escaped character.
    const QString shownBody = cut(body, maximumBodyLength);
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // 0 replaces no earlier notification and -1 leaves the display time to the service; "default"
    // is the action name that actionInvoked() accepts.
    call << QStringLiteral("Zentrin") << uint(0) << QStringLiteral("x-office-calendar")
         << cut(title.isEmpty() ? pass.description() : title, maximumTitleLength)
         << (m_markup ? shownBody.toHtmlEscaped() : shownBody)
         << QStringList { QStringLiteral("default"), QStringLiteral("Open") } << QVariantMap() << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The identity is copied, since the pass may be gone when the reply comes.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identity = identityOf(pass)](QDBusPendingCallWatcher *reply) {
                const QDBusPendingReply<uint> id = *reply;
                reply->deleteLater();
                if (!id.isValid())
                    return;
                m_shown.insert(id.value(), identity);
                m_shownOrder.append(id.value());
                while (m_shownOrder.size() > maximumTracked)
                    m_shown.remove(m_shownOrder.takeFirst());
                Q_EMIT posted(id.value());
            });
}

void DesktopReminders::actionInvoked(uint id, const QString &action)
{
    // The service's signals can also concern other programs' notifications; ids not in m_shown are
    // ignored.
    const auto shown = m_shown.constFind(id);
    if (shown == m_shown.cend() || action != QLatin1String("default") || !m_collection)
        return;
    const QString identity = shown.value();
    const qsizetype split = identity.indexOf(QLatin1Char('\n'));
    if (Zentrin::Pass *pass = m_collection->find(identity.left(split), identity.mid(split + 1)))
        Q_EMIT openRequested(pass);
}

void DesktopReminders::notificationClosed(uint id, uint)
{
    if (m_shown.remove(id))
        m_shownOrder.removeOne(id);
}

void openRemindedCards(DesktopReminders *reminders, QWindow *folderWindow)
{
    // The window is the context object, so the connection ends with it.
    QObject::connect(reminders, &DesktopReminders::openRequested, folderWindow, [folderWindow](Zentrin::Pass *pass) {
        folderWindow->setProperty("opened", QVariant::fromValue(static_cast<QObject *>(pass)));
        folderWindow->requestActivate();
    });
}
