// zentrin-info --validate, run as a user runs it: on the build's sample passes and on
// packages each test writes itself.

#include "packagebuilder.h"
#include "toolrun.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs the binary whose path the build passes in as ZENTRIN_INFO, so the tests judge the real
// command line, exit status and both output streams.
ToolRun runInfo(const QStringList &arguments)
{
    return runTool(QStringLiteral(ZENTRIN_INFO), arguments, toolEnvironment());
}

const QString signedEvent = QStringLiteral(SIGNED_SAMPLES_DIR "/event.pkpass");
const QString anchor = QStringLiteral(SIGNED_SAMPLES_DIR "/test-anchor.pem");
const QString unsignedEvent = QStringLiteral(SAMPLE_PASSES_DIR "/event.pkpass");

// Every finding of one file of a --json run, as "severity code place".
QStringList findingsOf(const QJsonValue &file)
{
    // A finding with severity warning, code color-hex and place backgroundColor becomes "warning
    // color-hex backgroundColor". A value without findings gives an empty list, so a check that
    // something is absent proves little unless another finds something present.
    QStringList findings;
    for (const QJsonValue &finding : file.toObject().value("findings"_L1).toArray()) {
        const QJsonObject object = finding.toObject();
        findings.append(object.value("severity"_L1).toString() + u' ' + object.value("code"_L1).toString() + u' '
                        + object.value("place"_L1).toString());
    }
    return findings;
}

} // namespace

// initTestCase writes two packages into m_dir once and the tests only read them. The directory is
// removed with the test object, after the last run of the tool.
class tst_ValidateInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exitStatus_data();
    void exitStatus();
    void jsonPerFile();
    void textGroupedBySeverity();
    void passTextEscaped();
    void tokenNotPrinted();

private:
    QTemporaryDir m_dir;
    QString m_escaping;
    QString m_shortToken;
};

void tst_ValidateInfo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A missing file also ends in exit status 1, so without this check the row with an error in
    // the second file could pass although the signed sample was never read.
    QVERIFY2(QFile::exists(signedEvent), qPrintable(signedEvent));
    QJsonObject escaping = PackageBuilder::passObject("generic");
    // The escape sequence sits in a key, not a value: an unknown key is reported by its name,
    // which carries the pass's own text into the output. On a terminal it would switch the colour
    // to red.
    escaping.insert(u"\x1b[31mred"_s, true);
    // U+202E turns the reading direction round, so a terminal that obeys it would show the end of
    // this address as "exe.png".
    escaping.insert(u"webServiceURL"_s, u"https://example.com/\u202egnp.exe"_s);
    m_escaping = writeFixtureFile(m_dir.filePath(u"escaping.pkpass"_s), PackageBuilder::package(escaping));
    QJsonObject shortToken = PackageBuilder::passObject("generic");
    shortToken.insert(u"webServiceURL"_s, u"http://example.com/"_s);
    shortToken.insert(u"authenticationToken"_s, u"tok-secret-42"_s);
    m_shortToken = writeFixtureFile(m_dir.filePath(u"token.pkpass"_s), PackageBuilder::package(shortToken));
    QVERIFY(!m_escaping.isEmpty() && !m_shortToken.isEmpty());
}

// Status 0 means no error in any file, warnings allowed; 1 means an error in at least one file; 2
// means the run was refused because of its arguments or anchors.
void tst_ValidateInfo::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("expectedExit");

    QTest::newRow("signed sample, only warnings")
        << QStringList { u"--validate"_s, u"--anchors"_s, anchor, signedEvent } << 0;
    QTest::newRow("unsigned sample, an error") << QStringList { u"--validate"_s, unsignedEvent } << 1;
    // The good file comes first, so a status taken from the first file alone would be 0 and fail
    // the row.
    QTest::newRow("an error in the second file")
        << QStringList { u"--validate"_s, u"--anchors"_s, anchor, signedEvent, unsignedEvent } << 1;
    // A package that is missing counts as a finding about that file, hence 1, while missing
    // anchors below end in 2.
    QTest::newRow("a file that is not there") << QStringList { u"--validate"_s, m_dir.filePath(u"none.pkpass"_s) } << 1;
    QTest::newRow("with --verify") << QStringList { u"--validate"_s, u"--verify"_s, signedEvent } << 2;
    QTest::newRow("anchors that cannot be read")
        << QStringList { u"--validate"_s, u"--anchors"_s, m_dir.filePath(u"none.pem"_s), signedEvent } << 2;
    QTest::newRow("no file") << QStringList { u"--validate"_s } << 2;
}

void tst_ValidateInfo::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, expectedExit);
    const ToolRun run = runInfo(arguments);
    QCOMPARE(run.exitCode, expectedExit);
}

void tst_ValidateInfo::jsonPerFile()
{
    const ToolRun run = runInfo({ u"--validate"_s, u"--json"_s, u"--anchors"_s, anchor, signedEvent, unsignedEvent });
    QCOMPARE(run.exitCode, 1);
    const QJsonArray files = run.json().array();
    QCOMPARE(files.size(), 2);
    // The array follows the order of the command line and names the files as they were given
    // there.
    QCOMPARE(files.at(0).toObject().value("file"_L1).toString(), signedEvent);
    QCOMPARE(files.at(1).toObject().value("file"_L1).toString(), unsignedEvent);
    // The samples write their colours in hexadecimal.
    QVERIFY2(findingsOf(files.at(0)).contains(u"warning color-hex backgroundColor"_s),
             qPrintable(findingsOf(files.at(0)).join(u", "_s)));
    // Severity comes first in each entry and is followed by a space, so this rules out an error of
    // whatever code.
    QVERIFY(!findingsOf(files.at(0)).join(u","_s).contains(u"error "_s));
    QVERIFY(findingsOf(files.at(1)).contains(u"error signature-missing signature"_s));
    // The loop would pass on an empty list; the signature-missing check above makes sure there is
    // something to go through.
    for (const QJsonValue &finding : files.at(1).toObject().value("findings"_L1).toArray())
        QVERIFY(!finding.toObject().value("message"_L1).toString().isEmpty());
}

void tst_ValidateInfo::textGroupedBySeverity()
{
    const ToolRun run = runInfo({ u"--validate"_s, unsignedEvent });
    const QString out = QString::fromUtf8(run.out);
    const qsizetype errors = out.indexOf("\n  Errors\n"_L1);
    const qsizetype warnings = out.indexOf("\n  Warnings\n"_L1);
    // indexOf() gives -1 for a heading that is not there, so this fails when either heading is
    // missing as well as when they are in the wrong order.
    QVERIFY2(errors > 0 && warnings > errors, qPrintable(out));
    const qsizetype missing = out.indexOf("    signature-missing signature: "_L1);
    QVERIFY(missing > errors && missing < warnings);
    QVERIFY(out.indexOf("    color-hex backgroundColor: "_L1) > warnings);
    QVERIFY(out.startsWith(unsignedEvent + u": 1 error, "_s));
}

void tst_ValidateInfo::passTextEscaped()
{
    const ToolRun text = runInfo({ u"--validate"_s, m_escaping });
    QVERIFY(!text.out.contains('\x1b'));
    // The output is a byte array, so this looks for the UTF-8 bytes of U+202E.
    QVERIFY(!text.out.contains("\u202e"));
    QVERIFY2(text.out.contains("\\x1b[31mred"), text.out.constData());
    const ToolRun json = runInfo({ u"--validate"_s, u"--json"_s, m_escaping });
    QVERIFY(!json.out.contains('\x1b'));
    QVERIFY(!json.out.contains("\u202e"));
    // Parsing the JSON brings the raw escape character back: the escaping protects the terminal
    // without changing the key a program reads.
    QVERIFY(findingsOf(json.json().array().at(0)).contains(u"info key-unknown \x1b[31mred"_s));
}

void tst_ValidateInfo::tokenNotPrinted()
{
    for (const QStringList &arguments : { QStringList { u"--validate"_s, m_shortToken },
                                          QStringList { u"--validate"_s, u"--json"_s, m_shortToken } }) {
        const ToolRun run = runInfo(arguments);
        QCOMPARE(run.exitCode, 1);
        // The finding must be there, or the absence of the token would only show that the check on
        // it did not run.
        QVERIFY(run.out.contains("authentication-token-short"));
        QVERIFY(!run.out.contains("tok-secret-42"));
        QVERIFY(!run.err.contains("tok-secret-42"));
    }
}

QTEST_GUILESS_MAIN(tst_ValidateInfo)
#include "tst_validateinfo.moc"
