// zentrin-info --check-update, run as a user runs it, against a server of the test.

#include "loopbackserver.h"
#include "toolrun.h"

#include <packagebuilder.h>
#include <signing.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Signing::Credential;

namespace {

// Goes into every package that gatePass builds and comes back only in the Authorization header.
// runProgram searches both output streams for it, so it must stay a text that cannot turn up in a
// report by chance.
const QString token = u"vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc"_s;
// The header text and the QDateTime below it name the same moment and must be changed together:
// tests send the first and compare file times with the second.
const QByteArray lastModifiedText = "Wed, 21 Oct 2026 07:28:00 GMT";
const QDateTime lastModifiedTime(QDate(2026, 10, 21), QTime(7, 28), Qt::UTC);
// The time writeFile gives a file unless told otherwise. It differs from lastModifiedTime, so a
// test can tell a file left alone from one that took over the server's time.
const QDateTime fileTime(QDate(2026, 9, 1), QTime(12, 0), Qt::UTC);

// Builds a package whose only field is the gate. Two packages from here with the same service and
// serial number but different gates therefore differ in exactly one field, which is what the tests
// that expect a single change rely on. The service URL holds the server's port, so it can be
// called only once a server exists.
QByteArray gatePass(const QUrl &service, const QString &gate, const QString &serialNumber = u"0001"_s)
{
    QJsonObject object
        = PackageBuilder::passObject("generic",
                                     { { u"primaryFields"_s,
                                         QJsonArray { QJsonObject { { u"key"_s, u"gate"_s },
                                                                    { u"label"_s, u"Gate"_s },
                                                                    { u"value"_s, gate },
                                                                    { u"changeMessage"_s, u"Gate %@"_s } } } } });
    // insert replaces a value that is already there, which is how the row with the serial number
    // ".." gets its pass.
    object.insert(u"serialNumber"_s, serialNumber);
    object.insert(u"webServiceURL"_s, QString::fromUtf8(service.toEncoded()));
    object.insert(u"authenticationToken"_s, token);
    return PackageBuilder::package(object);
}

// Writes the file and then gives it a known modification time, since the inspector reads that time
// as the moment of the last update. Returns false as soon as one step fails; the callers wrap it
// in QVERIFY.
bool writeFile(const QString &path, const QByteArray &contents, const QDateTime &time = fileTime)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return false;
    // Closing flushes the buffered bytes first; written after the time was set, they would move it
    // to the present. The file is opened again with ReadWrite because WriteOnly alone would
    // truncate it.
    file.close();
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

// Each test has a folder and a TLS server of its own, made by init and dropped by cleanup, while
// the certificates are made once for all. A test sets the server's answer, writes a pass that
// names this server, runs the program as a child process and then compares its exit code, its
// output, the file and the requests that arrived.
class tst_CheckUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void appliesUpdate();
    void failedApplyLeavesFileAlone();
    void reportsChangesAsJson();
    void changeTextsInEnvironmentLocaleAndZone();
    void notModifiedFromFileTime();
    void statusesAndExitCodes_data();
    void statusesAndExitCodes();
    void retryAfterReported();
    void bundleCheckedButLeftAlone();
    void folderOfPassesApplied();
    void plainHttpOnlyWhenAllowed();
    void updateMustVerify();
    void serviceMoveOnlyWhenAllowed();
    void wrongCommandLines_data();
    void wrongCommandLines();
    void readmeExample();

private:
    // Runs the inspector (or another program) while this process's server answers.
    ToolRun runInfo(const QStringList &arguments) { return runProgram(QStringLiteral(ZENTRIN_INFO), arguments); }
    ToolRun runProgram(const QString &program, const QStringList &arguments);
    // Valid only between init and cleanup, as the folder changes with every test.
    QString passFile() const { return m_folder->filePath(u"ticket.pkpass"_s); }
    void serve(int status, const QByteArray &body = QByteArray(),
               const QList<QPair<QByteArray, QByteArray>> &headers = {});

    Credential m_authority;
    Credential m_serverCredential;
    QString m_authorityFile;
    // Kept apart from m_folder for two reasons: the authority file has to last for all tests, and
    // some tests list m_folder and expect nothing but the pass in it.
    QTemporaryDir m_authorityFolder;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<LoopbackServer> m_server;
};

void tst_CheckUpdate::initTestCase()
{
    // Made first, because the server's certificate below is issued by it. Its own certificate is
    // the file that the tests hand to --tls-ca; a run against the TLS server without that option
    // would not know the issuer.
    m_authority
        = Credential::create({ u"Update Test Root"_s, {}, {} }, Credential::Authority, Credential::currentYear());
    m_serverCredential = Credential::create({ u"localhost"_s, {}, {} }, Credential::LoopbackServer,
                                            Credential::currentYear(), &m_authority);
    m_authorityFile = m_authorityFolder.filePath(u"authority.pem"_s);
    QVERIFY(writeFile(m_authorityFile, m_authority.certificatePem()));
}

void tst_CheckUpdate::init()
{
    // Replacing both objects means that no file, handler or recorded request of one test is seen
    // by the next.
    m_folder = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<LoopbackServer>(m_serverCredential);
}

void tst_CheckUpdate::cleanup()
{
    m_server.reset();
    m_folder.reset();
}

// Every run through here is also checked for the token, so a test need not do so itself. The
// environment is the plain toolEnvironment(); a test that needs another one calls runTool
// directly.
ToolRun tst_CheckUpdate::runProgram(const QString &program, const QStringList &arguments)
{
    // The server lives in this thread: the event loop must turn while the inspector runs.
    const ToolRun run = runTool(program, arguments, toolEnvironment(), ToolWait::EventLoop);
    // QVERIFY2 leaves the enclosing function with a bare return, which a function returning a
    // ToolRun does not allow, hence the lambda. A token found marks the test as failed, but the
    // run is still returned and the caller goes on.
    [&] {
        QVERIFY2(!run.out.contains(token.toLatin1()), run.out.constData());
        QVERIFY2(!run.err.contains(token.toLatin1()), run.err.constData());
    }();
    return run;
}

// Gives every request the same answer until the handler is replaced. The lambda captures by value,
// as it is called long after the arguments of serve are gone.
void tst_CheckUpdate::serve(int status, const QByteArray &body, const QList<QPair<QByteArray, QByteArray>> &headers)
{
    m_server->setHandler(
        [=](const ReceivedRequest &, QTcpSocket *socket) { LoopbackServer::respond(socket, status, body, headers); });
}

void tst_CheckUpdate::appliesUpdate()
{
    // Kept in a variable rather than built twice, since the file is compared with these very bytes
    // after the run.
    const QByteArray update = gatePass(m_server->url(u"/passes/"_s), u"B7"_s);
    serve(200, update, { { "Last-Modified", lastModifiedText } });
    QVERIFY(writeFile(passFile(), gatePass(m_server->url(u"/passes/"_s), u"A1"_s)));

    const ToolRun run = runInfo({ u"--check-update"_s, u"--apply"_s, u"--tls-ca"_s, m_authorityFile, passFile() });
    QCOMPARE(run.exitCode, 0);
    // Nothing at all may go to the error stream on success, so a stray warning of the inspector
    // fails the test as well.
    QCOMPARE(run.err, QByteArray());
    const QString out = QString::fromUtf8(run.out);
    QVERIFY2(out.contains(u"  Update             updated\n"_s), qPrintable(out));
    QVERIFY2(out.contains(u"  Last modified      2026-10-21T07:28:00Z\n"_s), qPrintable(out));
    // The change message "Gate %@" is filled with the new value: from A1 to B7 it reads "Gate B7".
    QVERIFY2(out.contains(u"  Changes\n    Gate             A1 \u2192 B7\n      message        Gate B7\n"_s),
             qPrintable(out));
    QVERIFY2(out.contains(u"  Applied            file replaced\n"_s), qPrintable(out));

    QCOMPARE(readFixtureFile(passFile()), update);
    // The replaced file carries the server's Last-Modified time, not the time of writing, because
    // the next check sends the file's time back as If-Modified-Since.
    QCOMPARE(QFileInfo(passFile()).lastModified().toUTC(), lastModifiedTime);
    // Hidden files are listed too, so that a temporary file left behind by the replacement would
    // be noticed.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"ticket.pkpass"_s });
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().constFirst().headerValues("Authorization"),
             QList<QByteArray> { "ApplePass " + token.toLatin1() });
}

// Root writes anywhere, so the file size is capped for the inspector (with the signal
// that the cap raises ignored, so that the write fails instead).
void tst_CheckUpdate::failedApplyLeavesFileAlone()
{
    // Letters that do not compress much, so that the update exceeds the cap.
    QByteArray noise;
    // A linear congruential generator whose quint32 overflow wraps by definition, so the letters
    // are the same in every run: x = 1 gives 'a', the next x is 1103527590, whose upper bits are
    // 16838, and 16838 % 26 = 16 gives 'q'. With 26 letters each needs about 4.7 bits, so 8192 of
    // them stay near 4800 bytes however well they are packed.
    for (quint32 x = 1; noise.size() < 8192; x = x * 1103515245u + 12345u)
        noise += char('a' + (x >> 16) % 26);
    const QByteArray old = gatePass(m_server->url(u"/passes/"_s), u"A1"_s);
    serve(200, gatePass(m_server->url(u"/passes/"_s), QString::fromLatin1(noise)));
    QVERIFY(writeFile(passFile(), old));

    // The ignored signal and the limit both survive exec, so they apply to the inspector itself.
    // ulimit -f counts blocks of 512 bytes in POSIX, which makes 2048 bytes here. The first
    // argument after the command text becomes $0, the program to run, and the rest become $@.
    const QString command = u"trap '' XFSZ; ulimit -f 4; exec \"$0\" \"$@\""_s;
    const ToolRun run = runProgram(u"/bin/sh"_s,
                                   { u"-c"_s, command, QStringLiteral(ZENTRIN_INFO), u"--check-update"_s, u"--apply"_s,
                                     u"--tls-ca"_s, m_authorityFile, passFile() });
    // The update was fetched and accepted, yet the exit code is 1: with --apply, a file that could
    // not be written is a failure of the run.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains("  Applied            not applied: Cannot write "), run.out.constData());
    QCOMPARE(readFixtureFile(passFile()), old);
    // Bytes, time and folder listing together show that the old file was not touched, not even
    // opened for writing and restored, and that no partial copy remains.
    QCOMPARE(QFileInfo(passFile()).lastModified().toUTC(), fileTime);
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"ticket.pkpass"_s });
}

void tst_CheckUpdate::reportsChangesAsJson()
{
    serve(200, gatePass(m_server->url(u"/passes/"_s), u"B7"_s), { { "Last-Modified", lastModifiedText } });
    const QByteArray old = gatePass(m_server->url(u"/passes/"_s), u"A1"_s);
    QVERIFY(writeFile(passFile(), old));

    const ToolRun run = runInfo({ u"--check-update"_s, u"--json"_s, u"--tls-ca"_s, m_authorityFile, passFile() });
    QCOMPARE(run.exitCode, 0);
    // For a single pass the output is one object. A bundle or a folder gives an array of them, as
    // the tests further down read it.
    const QJsonObject update = QJsonDocument::fromJson(run.out).object().value(u"update"_s).toObject();
    QCOMPARE(update.value(u"status"_s).toString(), u"Updated"_s);
    QCOMPARE(update.value(u"httpStatus"_s).toInt(), 200);
    QCOMPARE(update.value(u"lastModified"_s).toString(), u"2026-10-21T07:28:00Z"_s);
    const QJsonArray changes = update.value(u"changes"_s).toArray();
    QCOMPARE(changes.size(), 1);
    // The whole object is compared, so a member too many fails as surely as a missing one. The
    // outer parentheses keep the commas inside the braces from being taken as macro arguments.
    QCOMPARE(changes.at(0).toObject(),
             (QJsonObject { { u"kind"_s, u"FieldChanged"_s },
                            { u"key"_s, u"gate"_s },
                            { u"label"_s, u"Gate"_s },
                            { u"old"_s, u"A1"_s },
                            { u"new"_s, u"B7"_s },
                            { u"message"_s, u"Gate B7"_s },
                            { u"oldDisplayString"_s, u"A1"_s },
                            { u"newDisplayString"_s, u"B7"_s },
                            { u"displayStringMessage"_s, u"Gate B7"_s } }));
    // Without --apply the file stays as it was.
    QCOMPARE(readFixtureFile(passFile()), old);
    // Without --apply the member is absent rather than false, so a reader can tell "not asked for"
    // from "asked for and not done".
    QVERIFY(!update.contains(u"applied"_s));
}

// Amounts and dates as the user of the environment reads them.
void tst_CheckUpdate::changeTextsInEnvironmentLocaleAndZone()
{
    // Both the amount and the date differ between the two versions, which gives one change of a
    // field and one of the pass itself.
    const auto balancePass = [this](double amount, const QString &relevantDate) {
        QJsonObject object = PackageBuilder::passObject(
            "storeCard",
            { { u"primaryFields"_s,
                QJsonArray { QJsonObject { { u"key"_s, u"balance"_s },
                                           { u"label"_s, u"Balance"_s },
                                           { u"value"_s, amount },
                                           { u"currencyCode"_s, u"EUR"_s },
                                           { u"changeMessage"_s, u"Your balance is now %@"_s } } } } });
        object.insert(u"webServiceURL"_s, QString::fromUtf8(m_server->url(u"/passes/"_s).toEncoded()));
        object.insert(u"authenticationToken"_s, token);
        object.insert(u"relevantDate"_s, relevantDate);
        return PackageBuilder::package(object);
    };
    serve(200, balancePass(30.5, u"2026-10-21T07:40:00+02:00"_s), { { "Last-Modified", lastModifiedText } });
    QVERIFY(writeFile(passFile(), balancePass(23.5, u"2026-10-20T07:40:00+02:00"_s)));

    QProcessEnvironment environment = toolEnvironment();
    // Set for the child process only; the test's own time zone stays as it is.
    environment.insert(u"TZ"_s, u"America/New_York"_s);
    const ToolRun run = runTool(QStringLiteral(ZENTRIN_INFO),
                                { u"--check-update"_s, u"--json"_s, u"--tls-ca"_s, m_authorityFile, passFile() },
                                environment, ToolWait::EventLoop);
    QCOMPARE(run.exitCode, 0);
    const QJsonArray changes
        = QJsonDocument::fromJson(run.out).object().value(u"update"_s).toObject().value(u"changes"_s).toArray();
    QCOMPARE(changes.size(), 2);
    const QJsonObject balance = changes.at(0).toObject();
    // The message uses the locale's currency format, while the display string message below keeps
    // the plain code EUR. Both show two decimals for 30.5.
    QCOMPARE(balance.value(u"message"_s).toString(), u"Your balance is now \u20AC30.50"_s);
    QCOMPARE(balance.value(u"old"_s).toString(), u"\u20AC23.50"_s);
    QCOMPARE(balance.value(u"displayStringMessage"_s).toString(), u"Your balance is now EUR30.50"_s);
    const QJsonObject date = changes.at(1).toObject();
    QCOMPARE(date.value(u"kind"_s).toString(), u"RelevantDateChanged"_s);
    // 07:40 at +02:00 is 05:40 UTC, and New York is four hours behind UTC on that day, hence 1:40.
    // The character before AM is a narrow no-break space. The display string keeps the text of the
    // pass with its own offset.
    QCOMPARE(date.value(u"new"_s).toString(), u"Oct 21, 2026, 1:40\u202FAM"_s);
    QCOMPARE(date.value(u"newDisplayString"_s).toString(), u"2026-10-21T07:40:00+02:00"_s);
}

void tst_CheckUpdate::notModifiedFromFileTime()
{
    serve(304);
    QVERIFY(writeFile(passFile(), gatePass(m_server->url(u"/passes/"_s), u"A1"_s)));
    const ToolRun run = runInfo({ u"--check-update"_s, u"--apply"_s, u"--tls-ca"_s, m_authorityFile, passFile() });
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("  Update             not modified\n"), run.out.constData());
    QCOMPARE(m_server->requests().size(), 1);
    // The run is told no time, so the header can only come from the file's modification time,
    // which writeFile set to fileTime.
    QCOMPARE(m_server->requests().constFirst().headerValues("If-Modified-Since"),
             QList<QByteArray> { "Tue, 01 Sep 2026 12:00:00 GMT" });
    // A 304 brings nothing to apply, so --apply leaves even the time of the file alone.
    QCOMPARE(QFileInfo(passFile()).lastModified().toUTC(), fileTime);
}

void tst_CheckUpdate::statusesAndExitCodes_data()
{
    // An httpStatus of 0 means that no request may arrive. The line column holds what follows the
    // "Update" label, up to the end of that line.
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<bool>("withService");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("serialNumber");

    const QString serial = u"0001"_s;
    // A pass without a web service has nothing to check, which counts as done: exit code 0, unlike
    // the rows in which a server or an identifier gets in the way.
    QTest::addRow("no service: completed")
        << 0 << false << 0 << u"no web service: The pass names no web service"_s << serial;
    QTest::addRow("401: failed") << 401 << true << 1
                                 << u"not authorized: The server does not accept the pass's authentication token"_s
                                 << serial;
    QTest::addRow("410: failed") << 410 << true << 1 << u"gone: The server no longer knows the pass (410)"_s << serial;
    QTest::addRow("500: failed") << 500 << true << 1 << u"failed: The server answered 500"_s << serial;
    QTest::addRow("serial number \"..\": failed, nothing sent")
        << 0 << true << 1
        << u"failed: The identifier \"..\" cannot be sent: a server may read it as a step in the address, which "
           u"would name another resource"_s
        << u".."_s;
}

void tst_CheckUpdate::statusesAndExitCodes()
{
    QFETCH(int, httpStatus);
    QFETCH(bool, withService);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    QFETCH(QString, serialNumber);

    // For the rows with status 0 this handler is set but must not be reached, as the request count
    // at the end checks.
    serve(httpStatus);
    const QByteArray package = withService ? gatePass(m_server->url(u"/passes/"_s), u"A1"_s, serialNumber)
                                           : PackageBuilder::package(PackageBuilder::passObject("generic"));
    QVERIFY(writeFile(passFile(), package));
    const ToolRun run = runInfo({ u"--check-update"_s, u"--apply"_s, u"--tls-ca"_s, m_authorityFile, passFile() });
    QCOMPARE(run.exitCode, exitCode);
    // The line break is part of the text looked for, so a message with anything after it does not
    // pass.
    QVERIFY2(QString::fromUtf8(run.out).contains(u"  Update             "_s + line + u'\n'), run.out.constData());
    QCOMPARE(readFixtureFile(passFile()), package);
    // Exactly one request for each row with a status: an answer such as 500 is reported and not
    // tried again.
    QCOMPARE(m_server->requests().size(), httpStatus == 0 ? 0 : 1);
}

// A server that asks to be asked later: when, in both forms.
void tst_CheckUpdate::retryAfterReported()
{
    serve(429, QByteArray(), { { "Retry-After", "3600" } });
    const QByteArray package = gatePass(m_server->url(u"/passes/"_s), u"A1"_s, u"0001"_s);
    QVERIFY(writeFile(passFile(), package));
    const ToolRun json = runInfo({ u"--check-update"_s, u"--json"_s, u"--tls-ca"_s, m_authorityFile, passFile() });
    QCOMPARE(json.exitCode, 1);
    const QJsonObject update = json.json().object()["update"_L1].toObject();
    QCOMPARE(update["failure"_L1].toString(), u"RetryLater"_s);
    const QDateTime retryAfter = QDateTime::fromString(update["retryAfter"_L1].toString(), Qt::ISODate);
    QVERIFY2(retryAfter.isValid(), json.out.constData());
    // The server asks for 3600 seconds from its answer. The lower limit of 3500 leaves 100 seconds
    // for the child to end on a slow machine; the upper one needs no margin, since the clock has
    // only moved on since then.
    QVERIFY(retryAfter > QDateTime::currentDateTimeUtc().addSecs(3500));
    QVERIFY(retryAfter <= QDateTime::currentDateTimeUtc().addSecs(3600));

    const ToolRun text = runInfo({ u"--check-update"_s, u"--tls-ca"_s, m_authorityFile, passFile() });
    // The text run is a moment later: its time, in whole seconds of UTC.
    static const QRegularExpression line(u"\n  Try again at +\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\n"_s);
    QVERIFY2(line.match(QString::fromUtf8(text.out)).hasMatch(), text.out.constData());
    QCOMPARE(readFixtureFile(passFile()), package);
}

void tst_CheckUpdate::bundleCheckedButLeftAlone()
{
    m_server->setHandler([this](const ReceivedRequest &request, QTcpSocket *socket) {
        // The serial number is the last segment of the target, so a target that ends in "/2" gives
        // "2". The answer has to carry the serial number asked for, or the update would be refused
        // as another pass.
        const QByteArray serial = request.target.mid(request.target.lastIndexOf('/') + 1);
        LoopbackServer::respond(socket, 200,
                                gatePass(m_server->url(u"/passes/"_s), u"C3"_s, QString::fromLatin1(serial)));
    });
    const QString bundle = m_folder->filePath(u"trip.pkpasses"_s);
    const QByteArray bytes = PackageBuilder()
                                 .addFile(u"first.pkpass"_s, gatePass(m_server->url(u"/passes/"_s), u"A1"_s, u"1"_s))
                                 .addFile(u"second.pkpass"_s, gatePass(m_server->url(u"/passes/"_s), u"A2"_s, u"2"_s))
                                 .build();
    QVERIFY(writeFile(bundle, bytes));

    const ToolRun run
        = runInfo({ u"--check-update"_s, u"--apply"_s, u"--json"_s, u"--tls-ca"_s, m_authorityFile, bundle });
    // Declining to write into a bundle is not a failure, so the exit code stays 0 even with
    // --apply.
    QCOMPARE(run.exitCode, 0);
    const QJsonArray reports = QJsonDocument::fromJson(run.out).array();
    QCOMPARE(reports.size(), 2);
    for (const QJsonValue &report : reports) {
        const QJsonObject update = report.toObject().value(u"update"_s).toObject();
        QCOMPARE(update.value(u"status"_s).toString(), u"Updated"_s);
        // The default of true makes a missing "applied" member fail here, where a plain toBool()
        // would read it as the expected false.
        QCOMPARE(update.value(u"applied"_s).toBool(true), false);
        QCOMPARE(update.value(u"applyNote"_s).toString(), u"bundles are left as they are"_s);
    }
    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(readFixtureFile(bundle), bytes);
}

void tst_CheckUpdate::folderOfPassesApplied()
{
    const QUrl service = m_server->url(u"/passes/"_s);
    // Built once: a package built again may differ in its members' times.
    const QHash<QByteArray, QByteArray> updates { { "1", gatePass(service, u"D1"_s, u"1"_s) },
                                                  { "2", gatePass(service, u"D2"_s, u"2"_s) } };
    // The map is captured by reference and has to outlive the run, which it does as a local of
    // this test. A serial number that is not in it would get an empty body.
    m_server->setHandler([&updates](const ReceivedRequest &request, QTcpSocket *socket) {
        LoopbackServer::respond(socket, 200, updates.value(request.target.mid(request.target.lastIndexOf('/') + 1)));
    });
    QVERIFY(QDir(m_folder->path()).mkdir(u"passes"_s));
    const auto path = [this](const QByteArray &serial) {
        return m_folder->filePath(u"passes/"_s + QString::fromLatin1(serial) + u".pkpass"_s);
    };
    for (auto it = updates.cbegin(); it != updates.cend(); ++it)
        QVERIFY(writeFile(path(it.key()), gatePass(service, u"A1"_s, QString::fromLatin1(it.key()))));

    const ToolRun run = runInfo({ u"--check-update"_s, u"--apply"_s, u"--json"_s, u"--tls-ca"_s, m_authorityFile,
                                  m_folder->filePath(u"passes"_s) });
    QCOMPARE(run.exitCode, 0);
    const QJsonArray reports = QJsonDocument::fromJson(run.out).array();
    QCOMPARE(reports.size(), 2);
    for (const QJsonValue &report : reports)
        QVERIFY(report.toObject().value(u"update"_s).toObject().value(u"applied"_s).toBool());
    // Each file must hold the update of its own serial number, D1 or D2, so two answers mixed up
    // between the files would show.
    for (auto it = updates.cbegin(); it != updates.cend(); ++it)
        QCOMPARE(readFixtureFile(path(it.key())), it.value());
}

void tst_CheckUpdate::plainHttpOnlyWhenAllowed()
{
    // Constructed without a credential, this server speaks plain http. The TLS server of the
    // fixture takes no part in this test.
    LoopbackServer plain;
    plain.setHandler([](const ReceivedRequest &, QTcpSocket *socket) { LoopbackServer::respond(socket, 304); });
    QVERIFY(writeFile(passFile(), gatePass(plain.url(u"/passes"_s), u"A1"_s)));

    const ToolRun refused = runInfo({ u"--check-update"_s, passFile() });
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.out.contains("  Update             failed: Plain http is not allowed\n"), refused.out.constData());
    // Not even a connection is opened: the scheme is judged before anything goes over the network.
    QCOMPARE(plain.connectionCount(), 0);

    const ToolRun allowed = runInfo({ u"--check-update"_s, u"--allow-http"_s, passFile() });
    QCOMPARE(allowed.exitCode, 0);
    QCOMPARE(plain.requests().size(), 1);
}

void tst_CheckUpdate::updateMustVerify()
{
    serve(200, gatePass(m_server->url(u"/passes/"_s), u"B7"_s));
    const QByteArray old = gatePass(m_server->url(u"/passes/"_s), u"A1"_s);
    QVERIFY(writeFile(passFile(), old));
    // The same authority file serves two purposes: as --tls-ca it vouches for the server, as
    // --anchors it demands a signature on the update. The package of gatePass is unsigned, so the
    // transport is accepted and the content is not.
    const ToolRun run = runInfo({ u"--check-update"_s, u"--apply"_s, u"--anchors"_s, m_authorityFile, u"--tls-ca"_s,
                                  m_authorityFile, passFile() });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains("  Update             failed: The update does not verify: "), run.out.constData());
    QCOMPARE(readFixtureFile(passFile()), old);
}

// An update that would send the next request, and the token, to another origin is
// refused unless allowed, and then reported as a move.
void tst_CheckUpdate::serviceMoveOnlyWhenAllowed()
{
    // The same server and port under another host name. That is enough to make another origin, as
    // the pass on disk names 127.0.0.1.
    const QByteArray moved = gatePass(m_server->url(u"/passes/"_s, u"localhost"_s), u"B7"_s);
    serve(200, moved);
    const QByteArray old = gatePass(m_server->url(u"/passes/"_s), u"A1"_s);
    QVERIFY(writeFile(passFile(), old));

    const ToolRun refused = runInfo({ u"--check-update"_s, u"--apply"_s, u"--tls-ca"_s, m_authorityFile, passFile() });
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(
        refused.out.contains("  Update             failed: The update moves the web service to https://localhost:"),
        refused.out.constData());
    QCOMPARE(readFixtureFile(passFile()), old);

    // The refusal left the old file in place, so this run starts from the same state and differs
    // only in the option.
    const ToolRun allowed = runInfo(
        { u"--check-update"_s, u"--apply"_s, u"--allow-service-move"_s, u"--tls-ca"_s, m_authorityFile, passFile() });
    QCOMPARE(allowed.exitCode, 0);
    QVERIFY2(allowed.out.contains("  Service moved      allowed by --allow-service-move\n"), allowed.out.constData());
    QVERIFY2(allowed.out.contains("    webServiceURL    https://127.0.0.1:"), allowed.out.constData());
    QCOMPARE(readFixtureFile(passFile()), moved);
}

void tst_CheckUpdate::wrongCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // The pass file named in these rows is not created by the test: the message about the option
    // has to come before any attempt to read it.
    QTest::addRow("--apply alone") << QStringList { u"--apply"_s, u"x.pkpass"_s }
                                   << u"zentrin-info: --apply needs --check-update\n"_s;
    QTest::addRow("--allow-http alone") << QStringList { u"--allow-http"_s, u"x.pkpass"_s }
                                        << u"zentrin-info: --allow-http needs --check-update\n"_s;
    QTest::addRow("--allow-service-move alone") << QStringList { u"--allow-service-move"_s, u"x.pkpass"_s }
                                                << u"zentrin-info: --allow-service-move needs --check-update\n"_s;
    QTest::addRow("--tls-ca without a certificate")
        << QStringList { u"--check-update"_s, u"--tls-ca"_s, u"/nonexistent.pem"_s, u"x.pkpass"_s }
        << u"zentrin-info: /nonexistent.pem cannot be read: No such file or directory\n"_s;
    // Nothing writes to the FIFO: read the usual way, it would be waited on until the
    // run's time is up.
    const QString fifo = m_authorityFolder.filePath(u"pipe.pem"_s);
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    for (const QString &option : { u"--tls-ca"_s, u"--anchors"_s }) {
        QTest::addRow("%s FIFO", qPrintable(option))
            << QStringList { u"--check-update"_s, option, fifo, u"x.pkpass"_s }
            << u"zentrin-info: %1 cannot be read: not a regular file\n"_s.arg(fifo);
    }
}

void tst_CheckUpdate::wrongCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const ToolRun run = runInfo(arguments);
    // Exit code 2 is for a command line that cannot be used, apart from the 1 of a check that
    // failed. The output stays empty, so a script that reads it sees no half report.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err), message);
    QCOMPARE(run.out, QByteArray());
}

// The README's example: applies an update, then learns from the file's new time that
// nothing changed since.
void tst_CheckUpdate::readmeExample()
{
#ifdef UPDATEPASS
    const QByteArray update = gatePass(m_server->url(u"/passes/"_s), u"B7"_s);
    // Without the header, value(0) gives an empty text, which does not match, so the first run
    // gets the update. That run sets the file's time to lastModifiedTime, and the second run
    // therefore sends exactly the text compared here.
    m_server->setHandler([&](const ReceivedRequest &request, QTcpSocket *socket) {
        if (request.headerValues("If-Modified-Since").value(0) == lastModifiedText)
            LoopbackServer::respond(socket, 304);
        else
            LoopbackServer::respond(socket, 200, update, { { "Last-Modified", lastModifiedText } });
    });
    QVERIFY(writeFile(passFile(), gatePass(m_server->url(u"/passes/"_s), u"A1"_s)));

    const ToolRun updated = runProgram(QStringLiteral(UPDATEPASS), { passFile(), m_authorityFile });
    QCOMPARE(updated.exitCode, 0);
    QCOMPARE(updated.out, QByteArray("gate: A1 -> B7 (Gate B7)\n"));
    QCOMPARE(readFixtureFile(passFile()), update);
    QCOMPARE(QFileInfo(passFile()).lastModified().toUTC(), lastModifiedTime);

    const ToolRun unchanged = runProgram(QStringLiteral(UPDATEPASS), { passFile(), m_authorityFile });
    QCOMPARE(unchanged.exitCode, 0);
    QCOMPARE(unchanged.out, QByteArray("not modified\n"));

    // Without the authority the server is a stranger.
    const ToolRun untrusted = runProgram(QStringLiteral(UPDATEPASS), { passFile() });
    QCOMPARE(untrusted.exitCode, 1);
    QVERIFY2(untrusted.out.startsWith("The server's certificate is refused: "), untrusted.out.constData());
    // Still two: the third run breaks off in the TLS handshake, before a request and its token
    // could be sent.
    QCOMPARE(m_server->requests().size(), 2);
#else
    QSKIP("The usage examples are not part of this build");
#endif
}

QTEST_GUILESS_MAIN(tst_CheckUpdate)
#include "tst_checkupdate.moc"
