#ifndef ZENTRIN_VIEWER_DESKTOPREMINDERS_H
#define ZENTRIN_VIEWER_DESKTOPREMINDERS_H

#include <zentrin/relevancerules.h>

#include <QDBusConnection>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWindow;

namespace Zentrin {
class Pass;
class PassChange;
class PassCollection;
} // namespace Zentrin

// Desktop notifications for the passes of a collection, through the freedesktop
// notification service on a D-Bus session bus: one when a pass becomes relevant by its
// time (RelevanceRules, without a position), and one after an update of the pass whose
// changes have change messages. Clicking a notification asks for the pass's card
// (openRequested()). Without a notification service nothing is posted and nothing
// fails. Texts from a pass are cut and, where the service reads markup, escaped.
class DesktopReminders : public QObject
{
    Q_OBJECT

public:
    // Notifications kept track of for clicks; the oldest is forgotten past it.
    static constexpr int maximumTracked = 64;
    // Characters of a notification's title and body.
    static constexpr int maximumTitleLength = 200;
    static constexpr int maximumBodyLength = 1000;

    // `bus` must stay connected as long as the reminders live.
    explicit DesktopReminders(Zentrin::PassCollection *collection,
                              const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // The time judged; the system's clock in UTC unless set (tests set their own).
    void setClock(std::function<QDateTime()> clock);
    // Judges every pass at the clock's time: notifies the ones that have become relevant
    // since the last look, and sets the timer for the next change.
    void checkNow();

Q_SIGNALS:
    // A notification of the pass was clicked.
    void openRequested(Zentrin::Pass *pass);
    // A notification went out (its id from the service), for the tests and the log.
    void posted(uint id);

private Q_SLOTS:
    void actionInvoked(uint id, const QString &action);
    void notificationClosed(uint id, uint reason);

private:
    QDateTime now() const;
    void passUpdated(Zentrin::Pass *pass, const QList<Zentrin::PassChange> &changes);
    // Titled by the pass's organization name, else its description.
    void notify(const Zentrin::Pass &pass, const QString &body);

    QPointer<Zentrin::PassCollection> m_collection;
    QDBusConnection m_bus;
    Zentrin::RelevanceRules m_rules;
    std::function<QDateTime()> m_clock;
    // Whether each pass (by identity) was relevant at the last look.
    QHash<QString, bool> m_relevant;
    // The pass of each notification that is still shown, by identity.
    QHash<uint, QString> m_shown;
    QList<uint> m_shownOrder;
    bool m_markup = false;
    QTimer m_timer;
};

// A click on a reminder opens its pass's card in the folder window (FolderViewer.qml).
void openRemindedCards(DesktopReminders *reminders, QWindow *folderWindow);

#endif
