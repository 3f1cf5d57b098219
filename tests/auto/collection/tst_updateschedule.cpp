/*
 * Checks when a pass is next due for an update, first on the policy alone and then through a whole
 * collection. Each result comes from an exchange with a loopback server whose handler sets the
 * status, while the policy reads a clock that moves only when a test sets it, so a wait of a day
 * takes no real time. The policy tests pass one result and a failure count to nextCheck(); the
 * collection tests put a pass into a temporary folder, advance the clock, call checkDueUpdates()
 * and count the requests received. Server, network manager and updater are rebuilt for each test,
 * so the counts begin at zero.
 */
#include "collectionfixtures.h"
#include "futurewait.h"
#include "loopbackserver.h"
#include "toolrun.h"

#include <zentrin/passcollection.h>
#include <zentrin/passupdater.h>
#include <zentrin/updatepolicy.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Zentrin;
using namespace CollectionFixtures;
using Signing::Credential;
using Headers = QList<QPair<QByteArray, QByteArray>>;

namespace {

// Compared byte for byte with the If-Modified-Since of later requests, so the collection has to
// hand the server's text back unchanged. It has no relation to the test clock.
const QByteArray lastModifiedText = "Wed, 21 Oct 2026 07:28:00 GMT";
// Every expected time is an offset from this moment. It has no milliseconds, so a time that went
// through text with whole seconds still compares equal.
const QDateTime start(QDate(2030, 3, 1), QTime(9, 0), Qt::UTC);
const QString token = u"vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc"_qs;

QString at(const QDateTime &time)
{
    // For a UTC time this ends in Z, so the dates in a pass mean the same moment in whatever time
    // zone the test runs.
    return time.toString(Qt::ISODate);
}

// A pass of the service at `service` whose gate field announces its changes.
QByteArray servicePass(const QUrl &service, const QString &gate, const QJsonObject &extra = {})
{
    const QJsonObject field { { u"key"_qs, u"gate"_qs },
                              { u"label"_qs, u"Gate"_qs },
                              { u"value"_qs, gate },
                              { u"changeMessage"_qs, u"Gate changed to %@."_qs } };
    QJsonObject json = PackageBuilder::passObject("generic", { { u"primaryFields"_qs, QJsonArray { field } } });
    json.insert(u"webServiceURL"_qs, QString::fromUtf8(service.toEncoded()));
    json.insert(u"authenticationToken"_qs, token);
    // Inserted last, so a member of `extra` replaces one of the same name set above, the service
    // address and the token included.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return PackageBuilder::package(json);
}

} // namespace

// A clock the test moves by hand.
struct TestClock
{
    QDateTime now = start;
    std::function<QDateTime()> function()
    {
        // The function holds a pointer to this clock, not a copy of the time: setting `now` later
        // also moves policies already handed to a collection. The clock must therefore outlive
        // them and stay where it is in memory.
        return [this] { return now; };
    }
};

class tst_UpdateSchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void intervals_data();
    void intervals();
    void backoff();
    void runsAgainstTheServer();
    void damagedStateFile_data();
    void damagedStateFile();
    void offByDefault();

private:
    UpdateResult answer(int status, const Headers &headers = {});
    std::unique_ptr<PassCollection> collection(const QString &folder);
    UpdatePolicy steadyPolicy();

    // Both credentials are made once and serve all tests; the members below are made anew by
    // init(). The updater is given the manager as a raw pointer, so it has to go before the
    // manager does.
    Credential m_authority;
    Credential m_serverCredential;
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<PassUpdater> m_updater;
    TestClock m_clock;
};

void tst_UpdateSchedule::initTestCase()
{
    m_authority
        = Credential::create({ u"Schedule Test Root"_qs, {}, {} }, Credential::Authority, Credential::currentYear());
    // Signed by m_authority, which must exist by now. init() makes the updater trust that
    // authority, and through it the certificate the server presents for localhost.
    m_serverCredential = Credential::create({ u"localhost"_qs, {}, {} }, Credential::LoopbackServer,
                                            Credential::currentYear(), &m_authority);
}

void tst_UpdateSchedule::init()
{
    // QTest calls init() before each data row as well, so a row never sees the handler or the
    // recorded requests of the row before it.
    m_server = std::make_unique<LoopbackServer>(m_serverCredential);
    QVERIFY(m_server->url().port() > 0);
    m_manager = std::make_unique<QNetworkAccessManager>();
    m_updater = std::make_unique<PassUpdater>(m_manager.get());
    m_updater->setSslConfiguration(LoopbackServer::trusting(m_authority));
    m_updater->setTimeout(30000);
    // runsAgainstTheServer() leaves the clock more than a year ahead; without this, a test after
    // it would find its pass due at another time than `start`.
    m_clock.now = start;
}

void tst_UpdateSchedule::cleanup()
{
    // Users go before what they use: the updater before its manager, and the server last. The
    // collections are locals of the tests and are gone by now, which matters because they hold the
    // updater as a raw pointer.
    m_updater.reset();
    m_manager.reset();
    m_server.reset();
}

// The result of a real exchange in which the server answers `status`.
UpdateResult tst_UpdateSchedule::answer(int status, const Headers &headers)
{
    // Status and headers are captured by value because the handler stays installed after this
    // function returns, until another one replaces it.
    m_server->setHandler([=](const ReceivedRequest &, QTcpSocket *socket) {
        LoopbackServer::respond(socket, status, QByteArray(), headers);
    });
    return await(m_updater->fetchUpdate(servicePass(m_server->url(u"/service"_qs), u"A1"_qs)));
}

std::unique_ptr<PassCollection> tst_UpdateSchedule::collection(const QString &folder)
{
    auto held = std::make_unique<PassCollection>();
    // Updater and policy are set before the folder, so both are in place when loading begins and
    // the first schedule already follows the test clock.
    held->setUpdater(m_updater.get());
    held->setUpdatePolicy(steadyPolicy());
    held->setFolder(folder);
    // Loading goes on after setFolder() returns. If it has not ended within 10 seconds the caller
    // gets a null pointer, which it has to check before use.
    if (!QTest::qWaitFor([&] { return !held->isLoading(); }, 10000))
        return nullptr;
    return held;
}

// The defaults without jitter, on the test's clock.
UpdatePolicy tst_UpdateSchedule::steadyPolicy()
{
    UpdatePolicy policy;
    // Without jitter a wait is one exact number, which lets the tests compare times for equality.
    // backoff() turns jitter on again in its own copy.
    policy.setJitter(0);
    policy.setClock(m_clock.function());
    return policy;
}

void tst_UpdateSchedule::intervals_data()
{
    QTest::addColumn<QJsonObject>("members");
    QTest::addColumn<int>("httpStatus");
    // Seconds after the check; -1: never again.
    QTest::addColumn<qint64>("wait");

    const qint64 hour = 3600;
    const qint64 day = 24 * hour;
    // The waits are qint64 throughout, as the column is; a plain int in a row would not match the
    // column's type.
    QTest::newRow("no relevant date: daily") << QJsonObject() << 304 << day;
    QTest::newRow("relevant in three days: daily")
        << QJsonObject { { u"relevantDate"_qs, at(start.addDays(3)) } } << 304 << day;
    // Together with the row above this brackets the change of pace: 20 hours ahead is near enough
    // for hourly checks, 72 hours is not.
    QTest::newRow("relevant in twenty hours: hourly")
        << QJsonObject { { u"relevantDate"_qs, at(start.addSecs(20 * hour)) } } << 304 << hour;
    QTest::newRow("relevant five hours ago: hourly")
        << QJsonObject { { u"relevantDate"_qs, at(start.addSecs(-5 * hour)) } } << 304 << hour;
    // Both ends of the interval lie 48 hours from the check, so it is being inside the interval
    // that makes the pass relevant now.
    QTest::newRow("within an interval: hourly")
        << QJsonObject { { u"relevantDates"_qs,
                           QJsonArray { QJsonObject { { u"startDate"_qs, at(start.addDays(-2)) },
                                                      { u"endDate"_qs, at(start.addDays(2)) } } } } }
        << 304 << hour;
    QTest::newRow("gone") << QJsonObject() << 410 << qint64(-1);
    QTest::newRow("not found") << QJsonObject() << 404 << qint64(-1);
    QTest::newRow("voided") << QJsonObject { { u"voided"_qs, true } } << 304 << qint64(-1);
    QTest::newRow("expired, nothing ahead")
        << QJsonObject { { u"expirationDate"_qs, at(start.addSecs(-60)) } } << 304 << qint64(-1);
    // The pass expired a minute ago, but a relevant date two hours ahead keeps it on the hourly
    // schedule; the row above, without such a date, stops.
    QTest::newRow("expired, relevant ahead") << QJsonObject { { u"expirationDate"_qs, at(start.addSecs(-60)) },
                                                              { u"relevantDate"_qs, at(start.addSecs(2 * hour)) } }
                                             << 304 << hour;
}

void tst_UpdateSchedule::intervals()
{
    QFETCH(QJsonObject, members);
    QFETCH(int, httpStatus);
    QFETCH(qint64, wait);

    // The exchange uses a pass without the row's members. Only the server's answer matters here;
    // the members come in with the pass given to nextCheck() below.
    const UpdateResult result = answer(httpStatus);
    QVERIFY(result.status() == UpdateResult::NotModified || result.status() == UpdateResult::Gone);
    const std::unique_ptr<Pass> pass(Pass::fromData(servicePass(m_server->url(u"/service"_qs), u"A1"_qs, members)));
    QVERIFY(pass);
    const QDateTime next = steadyPolicy().nextCheck(*pass, start, result, 0);
    // An invalid time means that no further check is planned. The 0 passed above is the number of
    // failures in a row, so no back-off takes part.
    QCOMPARE(next, wait < 0 ? QDateTime() : start.addSecs(wait));
}

void tst_UpdateSchedule::backoff()
{
    const std::unique_ptr<Pass> pass(Pass::fromData(servicePass(m_server->url(u"/service"_qs), u"A1"_qs)));
    QVERIFY(pass);
    const UpdateResult failed = answer(500);
    QCOMPARE(failed.failure(), UpdateResult::ServerError);
    UpdatePolicy policy = steadyPolicy();
    policy.setFirstBackoff(60);
    policy.setMaximumBackoff(1000);
    // Each failure doubles the wait: 60 for the first, 60 × 16 = 960 for the fifth. The sixth
    // would be 1920 and is held at the maximum of 1000.
    const QList<qint64> waits { 60, 120, 240, 480, 960, 1000, 1000 };
    for (int failures = 1; failures <= waits.size(); ++failures)
        QCOMPARE(policy.nextCheck(*pass, start, failed, failures), start.addSecs(waits.at(failures - 1)));
    // Doubling this often would overflow an integer, so the result must be bounded without first
    // computing the full power.
    QCOMPARE(policy.nextCheck(*pass, start, failed, 100000), start.addSecs(1000));

    // Jitter spreads each wait within its fraction, and never past the bound.
    policy.setJitter(0.5);
    QSet<qint64> seen;
    for (int i = 0; i < 200; ++i) {
        // The third failure waits 240 s without jitter. A fraction of 0.5 allows 120 s less or
        // more, hence 120000 to 360000 ms.
        const qint64 third = start.msecsTo(policy.nextCheck(*pass, start, failed, 3));
        QVERIFY2(third >= 120000 && third <= 360000, qPrintable(QString::number(third)));
        // Twenty failures are far past the maximum of 1000 s. Jitter may shorten that to 500 s,
        // but the upper half of its spread is cut off.
        const qint64 bounded = start.msecsTo(policy.nextCheck(*pass, start, failed, 20));
        QVERIFY2(bounded >= 500000 && bounded <= 1000000, qPrintable(QString::number(bounded)));
        seen.insert(third);
    }
    // Guards against a jitter that is constant: it would pass the range checks, yet give one value
    // in all 200 rounds.
    QVERIFY(seen.size() > 10);

    // A server's Retry-After outlasts a shorter back-off.
    const UpdateResult later = answer(429, { { "Retry-After", "7200" } });
    QCOMPARE(later.failure(), UpdateResult::RetryLater);
    // A fresh policy, so the jitter and the short back-off set above play no part. The wait may
    // fall up to 100 s short of the 7200 asked for, but may not exceed them.
    const qint64 waited = start.secsTo(steadyPolicy().nextCheck(*pass, start, later, 1));
    QVERIFY2(waited > 7100 && waited <= 7200, qPrintable(QString::number(waited)));
}

// The server answers 200, 304, 429 with Retry-After, 500 and 410 in turn; the collection
// asks when its schedule says, with the Last-Modified it holds, also after a restart.
void tst_UpdateSchedule::runsAgainstTheServer()
{
    const QUrl service = m_server->url(u"/service"_qs);
    int answered = 0;
    QByteArray updatedPackage;
    // The handler refers to locals of this function. They are declared before the collection, so
    // they outlive it and any request it makes.
    m_server->setHandler([&](const ReceivedRequest &, QTcpSocket *socket) {
        switch (answered++) {
        case 0:
            updatedPackage = servicePass(service, u"B7"_qs);
            LoopbackServer::respond(
                socket, 200, updatedPackage,
                { { "Last-Modified", lastModifiedText }, { "Content-Type", "application/vnd.apple.pkpass" } });
            return;
        case 1:
            LoopbackServer::respond(socket, 304);
            return;
        case 2:
            LoopbackServer::respond(socket, 429, QByteArray(), { { "Retry-After", "7200" } });
            return;
        case 3:
            LoopbackServer::respond(socket, 500);
            return;
        default:
            LoopbackServer::respond(socket, 410);
        }
    });
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"ticket.pkpass"_qs), servicePass(service, u"A1"_qs)));
    std::unique_ptr<PassCollection> wallet = collection(dir.path());
    QVERIFY(wallet);
    QCOMPARE(wallet->count(), 1);
    QSignalSpy updated(wallet.get(), &PassCollection::passUpdated);
    QSignalSpy messages(wallet.get(), &PassCollection::changeMessage);
    // The clock has to move before the check, as the collection compares due times with it. When
    // nothing is due, isUpdating() is false and the wait ends at once; the result is false only
    // after 20 seconds.
    const auto checkAt = [&](const QDateTime &time) {
        m_clock.now = time;
        wallet->checkDueUpdates();
        return QTest::qWaitFor([&] { return !wallet->isUpdating(); }, 20000);
    };
    // Looks up the collection and its first pass at each call, so it still works after an update
    // has changed the passes and after the restart below has replaced the collection.
    const auto next = [&] { return wallet->nextUpdateCheck(wallet->passes().constFirst()); };

    // Never asked: due now; the update is applied and its change message reported.
    QCOMPARE(next(), start);
    QVERIFY(checkAt(start));
    QCOMPARE(m_server->requests().size(), 1);
    QVERIFY(m_server->requests().at(0).headerValues("If-Modified-Since").isEmpty());
    QCOMPARE(updated.count(), 1);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().at(1).toString(), u"Gate changed to B7."_qs);
    // The file in the folder now holds exactly the bytes the server sent, so the update is kept on
    // disk and not just in memory.
    QCOMPARE(readFixtureFile(dir.filePath(u"ticket.pkpass"_qs)), updatedPackage);
    QCOMPARE(next(), start.addDays(1));

    // Not before it is due; then a 304 for the Last-Modified of the update.
    QVERIFY(checkAt(start.addSecs(23 * 3600)));
    QCOMPARE(m_server->requests().size(), 1);
    const QDateTime second = start.addDays(1);
    QVERIFY(checkAt(second));
    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(m_server->requests().at(1).headerValues("If-Modified-Since"), QList<QByteArray> { lastModifiedText });
    QCOMPARE(next(), second.addDays(1));

    // 429: not before the two hours it asks for, although the back-off would be shorter.
    const QDateTime third = second.addDays(1);
    QVERIFY(checkAt(third));
    QCOMPARE(m_server->requests().size(), 3);
    const qint64 retryWait = third.secsTo(next());
    QVERIFY2(retryWait > 7100 && retryWait <= 7200, qPrintable(QString::number(retryWait)));
    QVERIFY(checkAt(third.addSecs(3600)));
    QCOMPARE(m_server->requests().size(), 3);

    // 500: the second failure in a row waits twice the first back-off.
    const QDateTime fourth = next();
    QVERIFY(checkAt(fourth));
    QCOMPARE(m_server->requests().size(), 4);
    // The 429 before counts as the first failure although its wait came from Retry-After, so the
    // 500 is the second and doubles the default.
    QCOMPARE(next(), fourth.addSecs(2 * UpdatePolicy::defaultFirstBackoff));
    QCOMPARE(updated.count(), 1);

    // A restart keeps the back-off and the Last-Modified.
    const QDateTime due = next();
    // The old collection goes first. Assigning directly would build the new one while the old one
    // still worked on the same folder.
    wallet.reset();
    wallet = collection(dir.path());
    QVERIFY(wallet);
    QCOMPARE(next(), due);
    // One second early must send nothing; the request count rises from 4 to 5 only at the due time
    // itself.
    QVERIFY(checkAt(due.addSecs(-1)));
    QCOMPARE(m_server->requests().size(), 4);
    QVERIFY(checkAt(due));
    QCOMPARE(m_server->requests().size(), 5);
    QCOMPARE(m_server->requests().at(4).headerValues("If-Modified-Since"), QList<QByteArray> { lastModifiedText });

    // 410: never again.
    QCOMPARE(next(), QDateTime());
    QVERIFY(checkAt(due.addYears(1)));
    QCOMPARE(m_server->requests().size(), 5);
    for (const ReceivedRequest &request : m_server->requests())
        QCOMPARE(request.headerValues("Authorization"), QList<QByteArray> { "ApplePass " + token.toLatin1() });
    // The state file holds no token.
    QVERIFY(!readFixtureFile(dir.filePath(u".zentrin-updates.json"_qs)).contains(token.toLatin1()));
}

void tst_UpdateSchedule::damagedStateFile_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::newRow("not JSON") << QByteArray("{\"format\": 1, \"passes\": [ {\"identity\": ");
    // The length is given because the text begins with a zero byte, where the constructor without
    // a length would stop and leave an empty array.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe garbage \x01", 14);
    // Well-formed, with an empty list of passes: only the format number tells that this state is
    // not to be used.
    QTest::newRow("another format") << QByteArray("{\"format\": 99, \"passes\": []}");
    QTest::newRow("entries of the wrong types")
        << QByteArray("{\"format\": 1, \"passes\": [7, {\"identity\": 3}, {\"identity\": \"x\", \"lastCheck\": 5}]}");
    QTest::newRow("larger than its bound") << QByteArray(5 * 1024 * 1024, ' ');
}

// A damaged state file counts as none: the pass is due now, and the file is written anew.
void tst_UpdateSchedule::damagedStateFile()
{
    QFETCH(QByteArray, state);
    m_server->setHandler([](const ReceivedRequest &, QTcpSocket *socket) { LoopbackServer::respond(socket, 304); });
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"ticket.pkpass"_qs), servicePass(m_server->url(u"/service"_qs), u"A1"_qs)));
    const QString stateFile = dir.filePath(u".zentrin-updates.json"_qs);
    // The damaged file must be there before collection() runs, since the folder is read while that
    // function waits.
    QVERIFY(writeFile(stateFile, state));
    const std::unique_ptr<PassCollection> wallet = collection(dir.path());
    QVERIFY(wallet);
    QCOMPARE(wallet->count(), 1);
    // The state file lies in the same folder as the passes, yet must not be reported as a pass
    // that failed to load.
    QCOMPARE(wallet->failedFiles(), QStringList());
    QCOMPARE(wallet->nextUpdateCheck(wallet->passes().constFirst()), start);
    wallet->checkDueUpdates();
    QTRY_VERIFY_WITH_TIMEOUT(!wallet->isUpdating(), 20000);
    QCOMPARE(m_server->requests().size(), 1);
    const QJsonObject rewritten = QJsonDocument::fromJson(readFixtureFile(stateFile)).object();
    QCOMPARE(rewritten.value(u"format"_qs).toInt(), 1);
    // Just the one pass in the folder has an entry, so none of the broken entries from the row
    // with wrong types is carried over.
    QCOMPARE(rewritten.value(u"passes"_qs).toArray().size(), 1);
    QCOMPARE(wallet->nextUpdateCheck(wallet->passes().constFirst()), start.addDays(1));
}

// Off by default; once on, the collection asks by itself when a pass is due.
void tst_UpdateSchedule::offByDefault()
{
    m_server->setHandler([](const ReceivedRequest &, QTcpSocket *socket) { LoopbackServer::respond(socket, 304); });
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"ticket.pkpass"_qs), servicePass(m_server->url(u"/service"_qs), u"A1"_qs)));
    const std::unique_ptr<PassCollection> wallet = collection(dir.path());
    QVERIFY(wallet);
    QVERIFY(!wallet->automaticUpdates());
    // Real time, unlike the test clock. The pass has never been checked and is due at once, so a
    // collection that updated by itself would have asked.
    QTest::qWait(200);
    QCOMPARE(m_server->requests().size(), 0);

    QSignalSpy changed(wallet.get(), &PassCollection::automaticUpdatesChanged);
    wallet->setAutomaticUpdates(true);
    QCOMPARE(changed.count(), 1);
    // checkDueUpdates() is not called here: the request has to come from turning the automatic
    // updates on.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!wallet->isUpdating(), 20000);
    // The next check is a day ahead on the test's clock: nothing more comes.
    QTest::qWait(200);
    QCOMPARE(m_server->requests().size(), 1);
    wallet->setAutomaticUpdates(false);
    QCOMPARE(changed.count(), 2);
}

QTEST_GUILESS_MAIN(tst_UpdateSchedule)
#include "tst_updateschedule.moc"
