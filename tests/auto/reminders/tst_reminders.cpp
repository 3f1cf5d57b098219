#include "desktopreminders.h"
#include "loopbackserver.h"
#include "packagebuilder.h"

#include <zentrin/pass.h>
#include <zentrin/passcollection.h>
#include <zentrin/passupdater.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Zentrin;
using namespace Qt::StringLiterals;

namespace {

const QDateTime start(QDate(2030, 6, 1), QTime(12, 0), Qt::UTC);

// A short write counts as a failure. The file is closed when the function returns, so the bytes
// are on hand before the collection reads the folder.
bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The serial number tells the passes of one folder apart, as they share the other values of the
// minimal object unless the members replace them.
QByteArray passWith(const QString &serial, const QJsonObject &members)
{
    QJsonObject json = PackageBuilder::passObject("eventTicket");
    json.insert(u"serialNumber"_s, serial);
    for (auto it = members.begin(); it != members.end(); ++it)
        json.insert(it.key(), it.value());
    return PackageBuilder::package(json);
}

// An event ticket whose relevant date is three hours after the start: relevant from two
// hours before it.
QByteArray concert(const QString &description)
{
    // The date is 15:00 and the lead time two hours, so relevance begins at 13:00. A test that
    // sets the clock to start plus 3600 seconds stands exactly on that edge.
    return passWith(
        u"concert"_s,
        { { u"description"_s, description }, { u"relevantDate"_s, start.addSecs(3 * 3600).toString(Qt::ISODate) } });
}

} // namespace

// What a desktop's notification server does, as far as the viewer uses it.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The arguments of Notify that the tests look at; the others are dropped on arrival.
    struct Notification
    {
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
    };
    QList<Notification> received;
    // Decides what GetCapabilities() answers, so it has to be set before the reminders ask.
    bool readsMarkup = false;

public Q_SLOTS:
    // Called over the bus, where the method's name and the types of its parameters form the
    // signature. The unused parameters must therefore stay, with exactly these types.
    uint Notify(const QString &appName, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        received.append({ appName, summary, body, actions });
        // The size is read after the append, so the first notification gets the id 101 and the
        // next 102. Ids differ from the count, so a mix-up of the two would show.
        return uint(100 + received.size());
    }
    // Both answers offer the body and actions; only body-markup differs, which is what
    // markupEscaped() depends on.
    QStringList GetCapabilities() const
    {
        return readsMarkup ? QStringList { u"body"_s, u"body-markup"_s, u"actions"_s }
                           : QStringList { u"body"_s, u"actions"_s };
    }

Q_SIGNALS:
    // The object is registered with its signals exported, so emitting one in a test sends it over
    // the bus to the viewer's connection.
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);
};

class tst_Reminders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void becomesRelevantByTime();
    void clickOpensTheCard();
    void clickOpensTheCardInTheFolderWindow();
    void changeMessagesOfAnUpdate();
    void markupEscaped_data();
    void markupEscaped();
    void withoutAService();

private:
    // A collection of the folder with these packages, listed.
    std::unique_ptr<PassCollection> collectionOf(const QList<QByteArray> &packages);
    // Connects to the private bus and makes the first check. The collection stays with the caller;
    // the tests declare it first, so that the reminders are destroyed before it.
    std::unique_ptr<DesktopReminders> remindersOf(PassCollection *collection);

    QProcess m_daemon;
    QString m_address;
    std::unique_ptr<NotificationService> m_service;
    std::unique_ptr<QTemporaryDir> m_dir;
    // The time the reminders see. Their clock reads this member through a lambda, so a plain
    // assignment moves it; init() sets it back.
    QDateTime m_now;
};

// With --nofork the daemon stays a direct child that cleanupTestCase() can end, and
// --print-address=1 makes it write its address to standard output, from where it is read below.
void tst_Reminders::initTestCase()
{
    // A session bus of the test's own, bounded by the test's life.
    m_daemon.start(QStringLiteral(DBUS_DAEMON), { u"--session"_s, u"--nofork"_s, u"--print-address=1"_s });
    QVERIFY2(m_daemon.waitForStarted(10000), qPrintable(m_daemon.errorString()));
    // Waits for a complete line, because a partial read would cut the address short.
    QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 10000);
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    QVERIFY2(m_address.startsWith(u"unix:"_s), qPrintable(m_address));
}

// Asks the daemon to end and kills it if it is still running after five seconds, so none outlives
// the test.
void tst_Reminders::cleanupTestCase()
{
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000))
        m_daemon.kill();
}

void tst_Reminders::init()
{
    // Each test on connections of its own, the service on one and the viewer on another.
    QDBusConnection serviceBus = QDBusConnection::connectToBus(m_address, u"service"_s);
    QVERIFY(serviceBus.isConnected());
    m_service = std::make_unique<NotificationService>();
    // The object goes up before the name is claimed, so a client that sees the name finds the
    // object behind it.
    QVERIFY(serviceBus.registerObject(u"/org/freedesktop/Notifications"_s, m_service.get(),
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    QVERIFY(serviceBus.registerService(u"org.freedesktop.Notifications"_s));
    m_dir = std::make_unique<QTemporaryDir>();
    m_now = start;
}

void tst_Reminders::cleanup()
{
    {
        // The inner scope matters: a connection closes only when the last copy of it is gone, so
        // this one must be destroyed before disconnectFromBus().
        QDBusConnection serviceBus(u"service"_s);
        serviceBus.unregisterService(u"org.freedesktop.Notifications"_s);
        serviceBus.unregisterObject(u"/org/freedesktop/Notifications"_s);
    }
    QDBusConnection::disconnectFromBus(u"service"_s);
    QDBusConnection::disconnectFromBus(u"viewer"_s);
    // Freed only after it has been taken off the bus, so no call can reach a deleted object.
    m_service.reset();
    m_dir.reset();
}

// Writes the packages as 0.pkpass, 1.pkpass and so on. Returns null when a file cannot be written
// or loading takes more than ten seconds, which the callers check.
std::unique_ptr<PassCollection> tst_Reminders::collectionOf(const QList<QByteArray> &packages)
{
    for (qsizetype i = 0; i < packages.size(); ++i) {
        if (!writeFile(m_dir->filePath(u"%1.pkpass"_s.arg(i)), packages.at(i)))
            return nullptr;
    }
    auto collection = std::make_unique<PassCollection>();
    collection->setFolder(m_dir->path());
    // The folder is loaded in the background. qWaitFor() keeps the event loop running, without
    // which loading could not finish.
    if (!QTest::qWaitFor([&] { return !collection->isLoading(); }, 10000))
        return nullptr;
    return collection;
}

std::unique_ptr<DesktopReminders> tst_Reminders::remindersOf(PassCollection *collection)
{
    auto reminders
        = std::make_unique<DesktopReminders>(collection, QDBusConnection::connectToBus(m_address, u"viewer"_s));
    // The clock has to be in place before the first check, or that check would go by the real
    // time.
    reminders->setClock([this] { return m_now; });
    // Sets the baseline: what is relevant now counts as known and brings no notification later.
    reminders->checkNow();
    return reminders;
}

void tst_Reminders::becomesRelevantByTime()
{
    // One pass that becomes relevant later, one without a date and one whose date is the start
    // itself and is therefore relevant from the outset. Only the first may lead to a notification.
    const auto collection = collectionOf(
        { concert(u"Concert"_s), passWith(u"undated"_s, { { u"description"_s, u"Museum"_s } }),
          passWith(u"going on"_s,
                   { { u"description"_s, u"Festival"_s }, { u"relevantDate"_s, start.toString(Qt::ISODate) } }) });
    QVERIFY(collection);
    const auto reminders = remindersOf(collection.get());
    QSignalSpy posted(reminders.get(), &DesktopReminders::posted);
    // Already relevant when first seen, or not yet: nothing.
    QTest::qWait(100);
    // There is no event to wait for when nothing should happen, so the test gives a stray message
    // time to arrive and then counts.
    QCOMPARE(m_service->received.size(), 0);

    // An hour later the concert's lead time has begun.
    m_now = start.addSecs(3600);
    reminders->checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(m_service->received.size(), 1, 10000);
    const NotificationService::Notification notification = m_service->received.first();
    QCOMPARE(notification.appName, u"Zentrin"_s);
    QCOMPARE(notification.summary, u"Example Org"_s);
    QCOMPARE(notification.body, u"Concert"_s);
    // Actions come as pairs of key and label. The key "default" stands for a click on the
    // notification itself.
    QCOMPARE(notification.actions, QStringList({ u"default"_s, u"Open"_s }));
    // The service has the message before the reminders have its answer with the id, so posted is
    // waited for separately.
    QTRY_COMPARE(posted.count(), 1);

    // Once per time it becomes relevant.
    m_now = start.addSecs(3700);
    // The concert is still relevant a hundred seconds on, but it was announced already.
    reminders->checkNow();
    QTest::qWait(100);
    QCOMPARE(m_service->received.size(), 1);
}

void tst_Reminders::clickOpensTheCard()
{
    const auto collection = collectionOf({ concert(u"Concert"_s) });
    QVERIFY(collection);
    const auto reminders = remindersOf(collection.get());
    QSignalSpy posted(reminders.get(), &DesktopReminders::posted);
    QSignalSpy opened(reminders.get(), &DesktopReminders::openRequested);
    m_now = start.addSecs(3600);
    reminders->checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(posted.count(), 1, 10000);
    // The id that the service gave out, as carried by posted; the signals below must name it to be
    // matched with this pass.
    const uint id = posted.first().first().toUInt();

    // Another action, or another notification, opens nothing.
    Q_EMIT m_service->ActionInvoked(id, u"snooze"_s);
    Q_EMIT m_service->ActionInvoked(id + 7, u"default"_s);
    QTest::qWait(200);
    QCOMPARE(opened.count(), 0);

    Q_EMIT m_service->ActionInvoked(id, u"default"_s);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 10000);
    QCOMPARE(opened.first().first().value<Pass *>(), collection->passes().constFirst());

    // Closed, it is forgotten.
    Q_EMIT m_service->NotificationClosed(id, 2);
    QTest::qWait(100);
    Q_EMIT m_service->ActionInvoked(id, u"default"_s);
    QTest::qWait(200);
    QCOMPARE(opened.count(), 1);
}

void tst_Reminders::changeMessagesOfAnUpdate()
{
    LoopbackServer server;
    // The address is needed before the first package is built, since pass.json carries it.
    const QUrl serviceUrl = server.url(u"/service"_s);
    // Builds the same boarding pass with another gate. Only the value differs between the one on
    // disk and the one served, so the change message of this field is the only one due.
    const auto gatePass = [&](const QString &gate) {
        const QJsonObject field { { u"key"_s, u"gate"_s },
                                  { u"label"_s, u"Gate"_s },
                                  { u"value"_s, gate },
                                  { u"changeMessage"_s, u"Gate changed to %@."_s } };
        QJsonObject json = PackageBuilder::passObject(
            "boardingPass",
            { { u"transitType"_s, u"PKTransitTypeAir"_s }, { u"primaryFields"_s, QJsonArray { field } } });
        json.insert(u"webServiceURL"_s, QString::fromUtf8(serviceUrl.toEncoded()));
        json.insert(u"authenticationToken"_s, u"vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc"_s);
        return PackageBuilder::package(json);
    };
    // Any request is answered with the pass for gate B7, whatever its path.
    server.setHandler([&](const ReceivedRequest &, QTcpSocket *socket) {
        LoopbackServer::respond(socket, 200, gatePass(u"B7"_s), { { "Content-Type", "application/vnd.apple.pkpass" } });
    });
    const auto collection = collectionOf({ gatePass(u"A1"_s) });
    QVERIFY(collection);
    QNetworkAccessManager network;
    PassUpdater updater(&network);
    // The loopback server speaks plain HTTP, which has to be allowed explicitly.
    updater.setPlainHttpAllowed(true);
    collection->setUpdater(&updater);
    const auto reminders = remindersOf(collection.get());
    QSignalSpy opened(reminders.get(), &DesktopReminders::openRequested);
    QSignalSpy posted(reminders.get(), &DesktopReminders::posted);

    collection->checkDueUpdates();
    QTRY_COMPARE_WITH_TIMEOUT(m_service->received.size(), 1, 20000);
    // The new value takes the place of %@ in the field's changeMessage.
    QCOMPARE(m_service->received.first().body, u"Gate changed to B7."_s);
    // Its click opens the updated pass.
    QTRY_COMPARE(posted.count(), 1);
    Q_EMIT m_service->ActionInvoked(posted.first().first().toUInt(), u"default"_s);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 10000);
    // Reading B7 shows that the click leads to the pass as updated and not to the A1 one loaded
    // first.
    QCOMPARE(opened.first().first().value<Pass *>()->field(u"gate"_s).valueDisplayString(), u"B7"_s);
}

// The same description for both kinds of service. If markup is read, the characters <, > and &
// must arrive as entities to be shown as written; if not, entities would themselves show up as
// text.
void tst_Reminders::markupEscaped_data()
{
    QTest::addColumn<bool>("markup");
    QTest::addColumn<QString>("body");
    QTest::newRow("service reads markup") << true << u"&lt;b&gt;Doors&lt;/b&gt; &amp; more"_s;
    QTest::newRow("plain text service") << false << u"<b>Doors</b> & more"_s;
}

void tst_Reminders::markupEscaped()
{
    QFETCH(bool, markup);
    QFETCH(QString, body);
    m_service->readsMarkup = markup;
    const auto collection = collectionOf({ concert(u"<b>Doors</b> & more"_s) });
    QVERIFY(collection);
    const auto reminders = remindersOf(collection.get());
    // The service's capabilities arrive before the pass's time does.
    QTest::qWait(200);
    m_now = start.addSecs(3600);
    reminders->checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(m_service->received.size(), 1, 10000);
    QCOMPARE(m_service->received.first().body, body);
}

void tst_Reminders::withoutAService()
{
    {
        // Only the name is given up. The object stays registered, so a call that still reached it
        // would be recorded and fail the last check.
        QDBusConnection serviceBus(u"service"_s);
        QVERIFY(serviceBus.unregisterService(u"org.freedesktop.Notifications"_s));
    }
    const auto collection = collectionOf({ concert(u"Concert"_s) });
    QVERIFY(collection);
    const auto reminders = remindersOf(collection.get());
    QSignalSpy posted(reminders.get(), &DesktopReminders::posted);
    m_now = start.addSecs(3600);
    reminders->checkNow();
    QTest::qWait(300);
    QCOMPARE(posted.count(), 0);
    QVERIFY(m_service->received.isEmpty());
}

// The viewer's folder window shows the card of a clicked reminder.
void tst_Reminders::clickOpensTheCardInTheFolderWindow()
{
    // Two passes, so that the window has to pick the right card and cannot just show the only one.
    const auto collection = collectionOf({ concert(u"Concert"_s), passWith(u"undated"_s, {}) });
    QVERIFY(collection);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(FOLDER_VIEWER_QML)));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // The collection is handed over as a plain QObject pointer in the initial properties, so the
    // window has it from the moment it is created.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
        { { u"collection"_s, QVariant::fromValue(static_cast<QObject *>(collection.get())) } })));
    QVERIFY(window);
    const auto reminders = remindersOf(collection.get());
    openRemindedCards(reminders.get(), window.get());
    QSignalSpy posted(reminders.get(), &DesktopReminders::posted);
    m_now = start.addSecs(3600);
    reminders->checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(posted.count(), 1, 10000);
    // Looks up the overlay item by its object name. The window also has a property called opened,
    // read at the end, which holds the pass being shown.
    const auto *overlay = window->findChild<QQuickItem *>(u"opened"_s);
    QVERIFY(overlay);
    // Posting a reminder must not open anything; only the click below may.
    QVERIFY(!overlay->isVisible());

    Q_EMIT m_service->ActionInvoked(posted.first().first().toUInt(), u"default"_s);
    QTRY_VERIFY_WITH_TIMEOUT(overlay->isVisible(), 10000);
    // The pass is looked up by its type identifier and serial number, so the check does not depend
    // on the order of the passes.
    QCOMPARE(window->property("opened").value<QObject *>(), collection->find(u"pass.example.test"_s, u"concert"_s));
}

// A GUI application is needed here, since one test creates a QQuickWindow.
QTEST_MAIN(tst_Reminders)
#include "tst_reminders.moc"
