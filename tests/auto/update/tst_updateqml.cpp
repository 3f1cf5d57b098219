// The QML type PassUpdate of "ambrel.pkpass.update", loaded from the build tree,
// against a server of the test.

#include "loopbackserver.h"

#include <packagebuilder.h>
#include <signing.h>

#include <zentrin/passupdater.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Signing::Credential;

namespace {

// Builds a package whose passes differ only in the gate value, so an update from A1 to B7 is
// exactly one changed field. The web service address and token go into the pass itself, which is
// how a check learns where to ask. The "%@" in changeMessage stands for the new value.
QByteArray gatePass(const QUrl &service, const QString &gate)
{
    QJsonObject object = PackageBuilder::passObject(
        "generic",
        { { u"primaryFields"_s,
            QJsonArray { QJsonObject { { u"key"_s, u"gate"_s },
                                       { u"label"_s, u"Gate"_s },
                                       { u"value"_s, gate },
                                       { u"changeMessage"_s, u"Now at gate %@"_s } } } } });
    object.insert(u"webServiceURL"_s, QString::fromUtf8(service.toEncoded()));
    object.insert(u"authenticationToken"_s, u"0123456789abcdef0123"_s);
    return PackageBuilder::package(object);
}

// The derived properties turn the change list and the updated pass into plain values that the test
// can read with property(). Each conditional gives an empty string while there are no changes or
// no updated pass, so reading them before a check or after a failure raises no QML error.
const QByteArray document = R"(
import QtQml
import ambrel.pkpass
import ambrel.pkpass.update 1.0

PassUpdate {
    readonly property bool updated: status === PassUpdate.Updated
    readonly property string firstMessage: changes.length > 0 ? changes[0].message : ""
    readonly property string firstKind: changes.length > 0 ? changes[0].kind : ""
    readonly property string newGate: updatedPass ? updatedPass.primaryFields[0].value : ""
}
)";

} // namespace

// Qt Test runs the slots in the order declared. checkAndApply() follows one object through
// refusal, update, replacement and a repeated poll; failures() covers sources that must be refused
// before any connection is made.
class tst_UpdateQml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkAndApply();
    void failures();
};

void tst_UpdateQml::checkAndApply()
{
    const Credential authority
        = Credential::create({ u"Update Test Root"_s, {}, {} }, Credential::Authority, Credential::currentYear());
    // The certificate names localhost and is issued by the authority above, so the connection
    // verifies only once that root is among the accepted ones.
    LoopbackServer server(Credential::create({ u"localhost"_s, {}, {} }, Credential::LoopbackServer,
                                             Credential::currentYear(), &authority));
    const QByteArray update = gatePass(server.url(u"/passes/"_s), u"B7"_s);
    // Answers 304 only when the request carries exactly the date that the 200 response handed out.
    // The first check therefore gets the new package, and a later one gets 304 only if that date
    // was kept. The handler holds update by reference.
    server.setHandler([&](const ReceivedRequest &request, QTcpSocket *socket) {
        if (request.headerValues("If-Modified-Since").value(0) == "Wed, 21 Oct 2026 07:28:00 GMT")
            LoopbackServer::respond(socket, 304);
        else
            LoopbackServer::respond(socket, 200, update, { { "Last-Modified", "Wed, 21 Oct 2026 07:28:00 GMT" } });
    });
    // Documents use the default TLS configuration.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // This replaces the whole list, leaving the test root as the only authority. The default is
    // process-wide, is not restored afterwards, and must be in place before the first check.
    configuration.setCaCertificates({ QSslCertificate(authority.certificatePem()) });
    QSslConfiguration::setDefaultConfiguration(configuration);

    QTemporaryDir folder;
    const QString fileName = folder.filePath(u"ticket.pkpass"_s);
    {
        // The inner scope closes the file, so its bytes are flushed before the pass is read.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gatePass(server.url(u"/passes/"_s), u"A1"_s));
    }

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    QQmlComponent component(&engine);
    component.setData(document, QUrl(u"test.qml"_s));
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({ { u"source"_s, QUrl::fromLocalFile(fileName) } }));
    QVERIFY2(object, qPrintable(component.errorString()));
    // The type is known here only through its QML module, so the signal is named by string. The
    // spy has to exist before check() is called.
    QSignalSpy finished(object.get(), SIGNAL(finished()));

    // Starts as true so that the false below can only come from apply() itself.
    bool applied = true;
    QVERIFY(QMetaObject::invokeMethod(object.get(), "apply", Q_RETURN_ARG(bool, applied)));
    QVERIFY(!applied);
    QCOMPARE(object->property("status").toInt(), 0); // PassUpdate.NotChecked

    QVERIFY(QMetaObject::invokeMethod(object.get(), "check"));
    // check() returns while the work is still under way; the result arrives through the event loop
    // that wait() runs. The 60000 ms are only an upper limit.
    QVERIFY(object->property("running").toBool());
    QVERIFY(finished.wait(60000));
    QVERIFY(!object->property("running").toBool());
    QVERIFY2(object->property("updated").toBool(), qPrintable(object->property("errorString").toString()));
    QCOMPARE(object->property("firstKind").toString(), u"FieldChanged"_s);
    QCOMPARE(object->property("firstMessage").toString(), u"Now at gate B7"_s);
    QCOMPARE(object->property("newGate").toString(), u"B7"_s);

    // The update belongs to the file checked: another source is never written over.
    const QString otherFile = folder.filePath(u"other.pkpass"_s);
    // A third gate value makes these bytes differ from both A1 and B7, so any overwrite would show
    // in the comparison below.
    const QByteArray other = gatePass(server.url(u"/passes/"_s), u"Z9"_s);
    {
        QFile file(otherFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(other);
    }
    object->setProperty("source", QUrl::fromLocalFile(otherFile));
    QVERIFY(QMetaObject::invokeMethod(object.get(), "apply", Q_RETURN_ARG(bool, applied)));
    QVERIFY(!applied);
    QCOMPARE(object->property("errorString").toString(), u"The update is for another file; check the source again"_s);
    {
        QFile file(otherFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), other);
    }
    // Going back to the checked file is enough: the refused apply() kept the pending update, and
    // no new check is needed.
    object->setProperty("source", QUrl::fromLocalFile(fileName));

    QVERIFY(QMetaObject::invokeMethod(object.get(), "apply", Q_RETURN_ARG(bool, applied)));
    QVERIFY(applied);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), update);
    // The replaced file takes the Last-Modified date of the response as its own modification time,
    // which the next check sends as If-Modified-Since.
    QCOMPARE(QFileInfo(fileName).lastModified().toUTC(), QDateTime(QDate(2026, 10, 21), QTime(7, 28), Qt::UTC));

    // The next poll sends the replaced file's time and learns that nothing changed.
    QVERIFY(QMetaObject::invokeMethod(object.get(), "check"));
    QVERIFY(finished.wait(60000));
    QCOMPARE(object->property("status").toInt(), 2); // PassUpdate.NotModified
    // A result without news also clears the changes of the earlier check.
    QCOMPARE(object->property("firstMessage").toString(), QString());
    QVERIFY(QMetaObject::invokeMethod(object.get(), "apply", Q_RETURN_ARG(bool, applied)));
    QVERIFY(!applied);
    QCOMPARE(object->property("errorString").toString(), u"There is no update to apply"_s);
    // One request got 200 and one 304; none of the apply() calls contacted the server.
    QCOMPARE(server.requests().size(), 2);
}

void tst_UpdateQml::failures()
{
    // Made without a credential, so its addresses are plain http.
    LoopbackServer plain;
    QTemporaryDir folder;
    const QString fileName = folder.filePath(u"ticket.pkpass"_s);
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gatePass(plain.url(u"/passes/"_s), u"A1"_s));
    }
    // One byte over the bound, sparse so that it costs no disk.
    const QString largeName = folder.filePath(u"large.pkpass"_s);
    {
        QFile file(largeName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(Zentrin::PassUpdater::maximumPackageSize + 1));
    }
    // A FIFO that nothing writes to: read the usual way, it would be waited on forever.
    const QString fifoName = folder.filePath(u"pipe.pkpass"_s);
    // Mode 0600 lets the test's own user open the pipe, so permissions are not what makes it
    // unreadable.
    QVERIFY(::mkfifo(QFile::encodeName(fifoName).constData(), 0600) == 0);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    QQmlComponent component(&engine);
    component.setData(document, QUrl(u"test.qml"_s));

    // Each source is paired with the exact error expected. The pipe and the missing file share one
    // message, while the oversized file has its own.
    const std::pair<QUrl, QString> cases[] = {
        { QUrl::fromLocalFile(fifoName), u"The pass file cannot be read"_s },
        { QUrl::fromLocalFile(fileName), u"Plain http is not allowed"_s },
        { QUrl::fromLocalFile(folder.filePath(u"missing.pkpass"_s)), u"The pass file cannot be read"_s },
        { QUrl::fromLocalFile(largeName), u"The pass file is too large"_s },
    };
    for (const auto &[source, reason] : cases) {
        // A new object for each case keeps status and error text from carrying over.
        std::unique_ptr<QObject> object(component.createWithInitialProperties({ { u"source"_s, source } }));
        QVERIFY2(object, qPrintable(component.errorString()));
        QSignalSpy finished(object.get(), SIGNAL(finished()));
        QVERIFY(QMetaObject::invokeMethod(object.get(), "check"));
        // Even an immediate refusal is reported only after check() has returned, so a caller can
        // start waiting afterwards without missing the signal.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(60000));
        QCOMPARE(object->property("status").toInt(), 6); // PassUpdate.Failed
        QCOMPARE(object->property("errorString").toString(), reason);
        QVERIFY(!object->property("updated").toBool());
    }
    // Counted after all four cases: the http address was refused before a connection was opened,
    // not after a failed exchange.
    QCOMPARE(plain.connectionCount(), 0);
}

// The document uses no visual types, so a core application without a display is enough; it
// supplies the event loop that the waits need.
QTEST_GUILESS_MAIN(tst_UpdateQml)
#include "tst_updateqml.moc"
