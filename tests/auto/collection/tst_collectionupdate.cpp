#include "collectionfixtures.h"
#include "loopbackserver.h"

#include <zentrin/passcollection.h>
#include <zentrin/passupdater.h>

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using namespace Zentrin;
using namespace CollectionFixtures;

namespace {

const QByteArray lastModifiedText = "Wed, 21 Oct 2026 07:28:00 GMT";

// A pass of the service at `service` whose gate field announces its changes, of the
// fixtures' team unless `team` names another.
QByteArray servicePass(const QUrl &service, const QString &serial, const QString &gate, const QString &team = {})
{
    const QJsonObject field { { u"key"_qs, u"gate"_qs },
                              { u"label"_qs, u"Gate"_qs },
                              { u"value"_qs, gate },
                              { u"changeMessage"_qs, u"Gate changed to %@."_qs } };
    QJsonObject json = PackageBuilder::passObject("generic", { { u"primaryFields"_qs, QJsonArray { field } } });
    json.insert(u"serialNumber"_qs, serial);
    json.insert(u"webServiceURL"_qs, QString::fromUtf8(service.toEncoded()));
    json.insert(u"authenticationToken"_qs, u"vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc"_qs);
    if (!team.isEmpty())
        json.insert(u"teamIdentifier"_qs, team);
    return PackageBuilder::package(json);
}

// The collection of a folder, updating through an updater of its own that may use the
// plain http of the test's server.
struct UpdatingCollection
{
    explicit UpdatingCollection(const QString &folder)
    {
        updater.setPlainHttpAllowed(true);
        collection.setUpdater(&updater);
        collection.setFolder(folder);
    }

    QNetworkAccessManager network;
    PassUpdater updater { &network };
    PassCollection collection;
};

} // namespace

class tst_CollectionUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void updatesAllBoundedAndAtomically();
    void updateFromAnotherTeamRefused();
};

// Six passes of a service, one without and one in a bundle: each of the six is asked for, never more
// than the bound at once, replaced in its file and in the collection, and its change
// message reported; the next round sends the Last-Modified back and changes nothing.
void tst_CollectionUpdate::updatesAllBoundedAndAtomically()
{
    LoopbackServer server;
    const QUrl service = server.url(u"/service"_qs);
    int inFlight = 0;
    int mostInFlight = 0;
    int received = 0;
    std::vector<std::function<void()>> held;
    // What the server sent for each serial: a package built again would differ in
    // its members' times once a second has passed.
    QHash<QString, QByteArray> served;
    server.setHandler([&](const ReceivedRequest &request, QTcpSocket *socket) {
        mostInFlight = std::max(mostInFlight, ++inFlight);
        const QString serial = QString::fromUtf8(request.target.split('/').last());
        const bool conditional = !request.headerValues("If-Modified-Since").isEmpty();
        held.push_back([&, socket = QPointer<QTcpSocket>(socket), serial, conditional] {
            --inFlight;
            if (!socket)
                return;
            if (conditional) {
                LoopbackServer::respond(socket, 304);
                return;
            }
            const QByteArray body = servicePass(service, serial, u"B7"_qs);
            served.insert(serial, body);
            LoopbackServer::respond(
                socket, 200, body,
                { { "Last-Modified", lastModifiedText }, { "Content-Type", "application/vnd.apple.pkpass" } });
        });
        // Answers wait until the bound is reached (or the round's last pass has asked),
        // however slowly the requests come, and then a little longer, so that a
        // request beyond the bound would be counted in flight.
        ++received;
        if (inFlight == PassCollection::maximumConcurrentUpdates || received % 6 == 0) {
            QTimer::singleShot(30, &server, [answers = std::exchange(held, {})] {
                for (const auto &answer : answers)
                    answer();
            });
        }
    });

    QTemporaryDir dir;
    for (int i = 1; i <= 6; ++i)
        QVERIFY(writeFile(dir.filePath(u"%1.pkpass"_qs.arg(i)), servicePass(service, QString::number(i), u"A1"_qs)));
    QVERIFY(writeFile(dir.filePath(u"local.pkpass"_qs), pass(u"local"_qs, u"No service"_qs)));
    // A bundle is never rewritten, also when it holds a single pass of the service.
    QVERIFY(writeFile(dir.filePath(u"bundle.pkpasses"_qs), bundle({ servicePass(service, u"7"_qs, u"A1"_qs) })));

    UpdatingCollection wallet(dir.path());
    PassCollection &collection = wallet.collection;
    QTRY_VERIFY(!collection.isLoading());
    QCOMPARE(collection.count(), 8);
    QSignalSpy updated(&collection, &PassCollection::passUpdated);
    QSignalSpy messages(&collection, &PassCollection::changeMessage);
    QSignalSpy failed(&collection, &PassCollection::updateFailed);

    collection.updateAll();
    QVERIFY(collection.isUpdating());
    QTRY_VERIFY_WITH_TIMEOUT(!collection.isUpdating(), 20000);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(server.requests().size(), 6);
    QCOMPARE(mostInFlight, PassCollection::maximumConcurrentUpdates);
    QCOMPARE(updated.count(), 6);
    QCOMPARE(messages.count(), 6);
    QCOMPARE(messages.first().at(1).toString(), u"Gate changed to B7."_qs);
    for (int i = 1; i <= 6; ++i) {
        const Pass *held = collection.find(u"pass.example.test"_qs, QString::number(i));
        QVERIFY(held);
        QCOMPARE(held->field(u"gate"_qs).valueDisplayString(), u"B7"_qs);
        QFile file(collection.fileName(held));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(served.contains(QString::number(i)));
        QCOMPARE(file.readAll(), served.value(QString::number(i)));
        QCOMPARE(collection.packageData(held), served.value(QString::number(i)));
    }
    QCOMPARE(collection.count(), 8);

    // Only what changed since the update is asked for.
    collection.updateAll();
    QTRY_VERIFY_WITH_TIMEOUT(!collection.isUpdating(), 20000);
    QCOMPARE(server.requests().size(), 12);
    QCOMPARE(server.requests().last().headerValues("If-Modified-Since"), QList<QByteArray> { lastModifiedText });
    QCOMPARE(updated.count(), 6);
    QCOMPARE(failed.count(), 0);
}

// The service answers with the same pass type identifier, serial number and token, but
// another team's pass: those are anyone's to write, so the update is refused and the
// held pass and its file stay as they were.
void tst_CollectionUpdate::updateFromAnotherTeamRefused()
{
    LoopbackServer server;
    const QUrl service = server.url(u"/service"_qs);
    server.setHandler([&](const ReceivedRequest &, QTcpSocket *socket) {
        LoopbackServer::respond(socket, 200, servicePass(service, u"1"_qs, u"B7"_qs, u"TEAM999999"_qs),
                                { { "Content-Type", "application/vnd.apple.pkpass" } });
    });
    QTemporaryDir dir;
    const QString fileName = dir.filePath(u"1.pkpass"_qs);
    const QByteArray held = servicePass(service, u"1"_qs, u"A1"_qs);
    QVERIFY(writeFile(fileName, held));

    UpdatingCollection wallet(dir.path());
    PassCollection &collection = wallet.collection;
    QTRY_VERIFY(!collection.isLoading());
    QCOMPARE(collection.count(), 1);
    QSignalSpy updated(&collection, &PassCollection::passUpdated);
    QSignalSpy failed(&collection, &PassCollection::updateFailed);

    collection.updateAll();
    QTRY_VERIFY_WITH_TIMEOUT(!collection.isUpdating(), 20000);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(updated.count(), 0);
    QCOMPARE(failed.count(), 1);
    const QString reason = failed.first().at(1).toString();
    QVERIFY2(reason.contains(u"another team identifier"_qs), qPrintable(reason));
    const Pass *pass = collection.find(u"pass.example.test"_qs, u"1"_qs);
    QVERIFY(pass);
    QCOMPARE(failed.first().at(0).value<Pass *>(), pass);
    QCOMPARE(pass->teamIdentifier(), u"TEAM000001"_qs);
    QCOMPARE(pass->field(u"gate"_qs).valueDisplayString(), u"A1"_qs);
    QCOMPARE(collection.fileName(pass), fileName);
    QCOMPARE(collection.packageData(pass), held);
    QCOMPARE(contents(dir.path()).value(u"1.pkpass"_qs), held);
    QCOMPARE(QDir(dir.path()).entryList({ u"*.pkpass"_qs }, QDir::Files | QDir::Hidden),
             QStringList { u"1.pkpass"_qs });
}

QTEST_GUILESS_MAIN(tst_CollectionUpdate)
#include "tst_collectionupdate.moc"
