// zentrin-info --verify, run as a user runs it: on the sample passes the build
// signed with its test authority, and on packages each test writes itself.

#include "packagebuilder.h"
#include "signing.h"
#include "toolrun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Signing::Credential;

namespace {

// The default language pins the tool to English, so the summary words that the tests match do not
// depend on the locale of whoever runs them. Only the German part of tamperedFileNamed() passes
// another one.
ToolRun runInfo(const QStringList &arguments, const QString &language = u"en_US"_s)
{
    return runTool(QStringLiteral(ZENTRIN_INFO), arguments, toolEnvironment(language));
}

QString signedSample(const QString &name)
{
    // The slash is joined by literal concatenation at compile time, so SIGNED_SAMPLES_DIR has to
    // be defined as a string literal; a variable would not build here.
    return QStringLiteral(SIGNED_SAMPLES_DIR "/") + name;
}

QString unsignedSample(const QString &name)
{
    return QStringLiteral(SAMPLE_PASSES_DIR "/") + name;
}

} // namespace

// QTest runs the private slots in declaration order, with initTestCase() first and each _data slot
// just before its test. The paths stored by initTestCase() are therefore already filled when the
// data tables copy them into rows. The later slots only read those members, though they may add
// files of their own to m_dir.
class tst_VerifyInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void verdicts_data();
    void verdicts();
    void tamperedFileNamed();
    void bundle();
    void reportOnlyWhenAsked();
    void badAnchors_data();
    void badAnchors();

private:
    // Returns the full path of the new file, or an empty string if it could not be opened or was
    // written short. The file closes when the function returns, before a tool run can read it.
    QString writeFile(const QString &name, const QByteArray &bytes);

    // Holds every file the tests write and is removed with the test object, so paths into it stay
    // valid for the whole run. File names must differ between tests, because a second write to the
    // same name replaces the first.
    QTemporaryDir m_dir;
    // Anchor for the samples signed by the build. The packages made in initTestCase() chain to
    // m_testAnchor instead.
    QString m_buildAnchor;
    QString m_testAnchor;
    QString m_tampered;
    QString m_poster;
};

QString tst_VerifyInfo::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void tst_VerifyInfo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(ZENTRIN_INFO)), ZENTRIN_INFO);
    m_buildAnchor = signedSample(u"test-anchor.pem"_s);
    QVERIFY2(QFile::exists(m_buildAnchor), qPrintable(m_buildAnchor));

    // A pass signed by an authority of this test, whose icon was replaced after
    // signing.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Starts an hour back so that the signing time, which is now, lies inside the period and not
    // on its edge.
    const Credential::Validity validity { now.addSecs(-3600), now.addYears(1) };
    const Credential root
        = Credential::create({ u"Info Test Root"_s, QString(), QString() }, Credential::Authority, validity);
    // The subject carries the same pass type and team identifiers that are put into pass.json
    // below, so the signer and the pass agree and the replaced icon is the one thing wrong with
    // the tampered package.
    const Credential signer = Credential::create({ u"Info Test Signer"_s, u"pass.org.example.info"_s, u"INFOTEAM01"_s },
                                                 Credential::Signer, validity, &root);
    QJsonObject passJson = PackageBuilder::passObject("generic");
    passJson.insert(u"passTypeIdentifier"_s, u"pass.org.example.info"_s);
    passJson.insert(u"teamIdentifier"_s, u"INFOTEAM01"_s);
    const QByteArray passBytes = QJsonDocument(passJson).toJson(QJsonDocument::Compact);
    // The explicit length counts the 8 bytes of the PNG signature plus the 12 of " signed icon".
    // Change it together with the text.
    const QByteArray icon("\x89PNG\r\n\x1a\n signed icon", 20);
    // Built from the original icon, while the package below gets other bytes under the same name.
    // The signature over the manifest still holds and pass.json still matches its entry, which
    // leaves icon.png as the only mismatch.
    const QByteArray manifest = Signing::manifestFor({ { u"pass.json"_s, passBytes }, { u"icon.png"_s, icon } });
    PackageBuilder tampered;
    tampered.addFile(u"pass.json"_s, passBytes)
        .addFile(u"icon.png"_s, "replaced icon")
        .addFile(u"manifest.json"_s, manifest)
        .addFile(u"signature"_s, Signing::signDetached(manifest, signer, {}, now));
    m_tampered = writeFile(u"tampered.pkpass"_s, tampered.build());

    // A Poster Generic pass without a classic style key, signed by the same signer.
    QJsonObject posterJson = passJson;
    // posterJson is a separate value, so removing the key leaves passJson as it was. The changed
    // pass needs its own manifest and signature, since its bytes differ.
    posterJson.remove(u"generic"_s);
    posterJson.insert(
        u"posterGeneric"_s,
        QJsonObject { { u"primaryFields"_s,
                        QJsonArray { QJsonObject { { u"key"_s, u"member"_s }, { u"value"_s, u"Ada"_s } } } } });
    const QByteArray posterBytes = QJsonDocument(posterJson).toJson(QJsonDocument::Compact);
    const QByteArray posterManifest
        = Signing::manifestFor({ { u"pass.json"_s, posterBytes }, { u"icon.png"_s, icon } });
    PackageBuilder poster;
    poster.addFile(u"pass.json"_s, posterBytes)
        .addFile(u"icon.png"_s, icon)
        .addFile(u"manifest.json"_s, posterManifest)
        .addFile(u"signature"_s, Signing::signDetached(posterManifest, signer, {}, now));
    m_poster = writeFile(u"poster.pkpass"_s, poster.build());
    m_testAnchor = writeFile(u"test-root.pem"_s, root.certificatePem());
    // writeFile() reports failure as an empty path, so this one check covers all three files
    // before a test uses them.
    QVERIFY(!m_tampered.isEmpty() && !m_testAnchor.isEmpty() && !m_poster.isEmpty());
}

void tst_VerifyInfo::verdicts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("anchored");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("expectedVerdict");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedExitCode");

    // With plain --verify every row expects exit code 0, even for a tampered package, because the
    // verdict is only reported. With --require-verified anything but Verified gives 3. The rows
    // pair the same kinds of package with both options to keep that difference covered.
    const QString event = signedSample(u"event.pkpass"_s);
    QTest::addRow("signed sample with the build's anchor")
        << event << true << false << u"Verified"_s << u"verified"_s << 0;
    QTest::addRow("signed sample without anchors")
        << event << false << false << u"Untrusted"_s << u"untrusted: "_s << 0;
    QTest::addRow("unsigned sample") << unsignedSample(u"event.pkpass"_s) << true << false << u"Unsigned"_s
                                     << u"unsigned: the package has no signature"_s << 0;
    QTest::addRow("tampered package") << m_tampered << true << false << u"Tampered"_s << u"tampered: "_s << 0;
    QTest::addRow("verified, required") << event << true << true << u"Verified"_s << u"verified"_s << 0;
    QTest::addRow("untrusted, required") << event << false << true << u"Untrusted"_s << u"untrusted: "_s << 3;
    QTest::addRow("unsigned, required") << unsignedSample(u"coupon.pkpass"_s) << true << true << u"Unsigned"_s
                                        << u"unsigned: "_s << 3;
    QTest::addRow("signed poster pass") << m_poster << true << true << u"Verified"_s << u"verified"_s << 0;
    QTest::addRow("poster pass, untrusted") << m_poster << false << false << u"Untrusted"_s << u"untrusted: "_s << 0;
    QTest::addRow("tampered, required") << m_tampered << true << true << u"Tampered"_s << u"tampered: "_s << 3;
}

void tst_VerifyInfo::verdicts()
{
    QFETCH(QString, file);
    QFETCH(bool, anchored);
    QFETCH(bool, required);
    QFETCH(QString, expectedVerdict);
    QFETCH(QString, expectedText);
    QFETCH(int, expectedExitCode);

    QStringList options { required ? u"--require-verified"_s : u"--verify"_s };
    // Both anchors are passed together, so one flag serves the build's samples and the packages
    // signed by this test's root. It also shows that --anchors may be repeated.
    if (anchored)
        options << u"--anchors"_s << m_buildAnchor << u"--anchors"_s << m_testAnchor;

    // Each row runs the tool twice, as JSON and as text, and both forms must end with the same
    // exit code.
    const ToolRun json = runInfo(options + QStringList { u"--json"_s, file });
    QCOMPARE(json.exitCode, expectedExitCode);
    const QJsonObject verification = json.json()["verification"_L1].toObject();
    QCOMPARE(verification["verdict"_L1].toString(), expectedVerdict);
    // Holds in both directions: a Verified result must have no reason, and any other verdict must
    // give one.
    QCOMPARE(verification["reason"_L1].toString().isEmpty(), expectedVerdict == "Verified"_L1);

    const ToolRun text = runInfo(options + QStringList { file });
    QCOMPARE(text.exitCode, expectedExitCode);
    const QStringList lines = QString::fromUtf8(text.out).split(u'\n');
    const auto verdictLine = std::find_if(
        lines.cbegin(), lines.cend(), [](const QString &line) { return line.trimmed().startsWith("Verification"_L1); });
    QVERIFY2(verdictLine != lines.cend(), text.out.constData());
    // Skipping empty sections ignores the indentation and the padding between label and value. For
    // "  Verification   untrusted: x", section 0 is the label and the rest starts at "untrusted:
    // x". Only the start is compared, as the reason after it varies.
    QVERIFY2(verdictLine->section(u' ', 1, -1, QString::SectionSkipEmpty).startsWith(expectedText),
             qPrintable(*verdictLine));
}

void tst_VerifyInfo::tamperedFileNamed()
{
    // The test root is given as anchor so that the changed icon, not an unknown signer, decides
    // the outcome.
    const ToolRun run = runInfo({ u"--verify"_s, u"--json"_s, u"--anchors"_s, m_testAnchor, m_tampered });
    const QJsonObject verification = run.json()["verification"_L1].toObject();
    QCOMPARE(verification["files"_L1]["icon.png"_L1].toString(), u"Modified"_s);
    QCOMPARE(verification["files"_L1]["pass.json"_L1].toString(), u"Matching"_s);
    QVERIFY2(verification["reason"_L1].toString().contains("icon.png"_L1), run.out.constData());
    QCOMPARE(verification["passTypeIdentifier"_L1].toString(), u"pass.org.example.info"_s);

    const ToolRun text = runInfo({ u"--verify"_s, u"--anchors"_s, m_testAnchor, m_tampered });
    QVERIFY2(text.out.contains("icon.png: modified"), text.out.constData());
    QVERIFY2(text.out.contains("pass.json: matching"), text.out.constData());

    // The summary's words follow its language; file names and the library's reason do not.
    const ToolRun german = runInfo({ u"--verify"_s, u"--anchors"_s, m_testAnchor, m_tampered }, u"de"_s);
    const QString out = QString::fromUtf8(german.out);
    // The " +" accepts any column padding, since the translated labels differ in length. The
    // leading newline and two spaces tie the match to the start of a summary line.
    QVERIFY2(out.contains(QRegularExpression(u"\\n  Prüfung +verändert: "_s)), german.out.constData());
    // Also requires icon.png to stand on the label's own line, ahead of any other file.
    QVERIFY2(out.contains(QRegularExpression(u"\\n  Dateien +icon.png: verändert\\n"_s)), german.out.constData());
    QVERIFY2(out.contains(u"pass.json: passt"_s), german.out.constData());
}

void tst_VerifyInfo::bundle()
{
    PackageBuilder builder;
    builder.addFile(u"signed.pkpass"_s, readFixtureFile(signedSample(u"boarding.pkpass"_s)), PackageBuilder::Stored)
        .addFile(u"unsigned.pkpass"_s, readFixtureFile(unsignedSample(u"boarding.pkpass"_s)), PackageBuilder::Stored);
    const QString bundle = writeFile(u"mixed.pkpasses"_s, builder.build());

    // One unsigned entry is enough to make the whole run exit with 3 under --require-verified,
    // though the other entry is verified. The reports themselves must be the same in both modes.
    for (const bool required : { false, true }) {
        const ToolRun run = runInfo(
            { required ? u"--require-verified"_s : u"--verify"_s, u"--json"_s, u"--anchors"_s, m_buildAnchor, bundle });
        QCOMPARE(run.exitCode, required ? 3 : 0);
        // Keyed by entry name, so the comparison does not depend on the order of the reports. A
        // missing or additional entry name makes it fail.
        QMap<QString, QString> verdicts;
        for (const QJsonValue &report : run.json().array())
            verdicts.insert(report["entry"_L1].toString(), report["verification"_L1]["verdict"_L1].toString());
        const QMap<QString, QString> expected { { u"signed.pkpass"_s, u"Verified"_s },
                                                { u"unsigned.pkpass"_s, u"Unsigned"_s } };
        QCOMPARE(verdicts, expected);
    }
}

void tst_VerifyInfo::reportOnlyWhenAsked()
{
    // The tampered package would fail verification, yet without the option the run must succeed
    // and mention no verdict in either output form. A single pass yields a JSON object, where a
    // bundle yields an array.
    const ToolRun plain = runInfo({ u"--json"_s, m_tampered });
    QCOMPARE(plain.exitCode, 0);
    QVERIFY(plain.json().isObject());
    QVERIFY(!plain.json().object().contains("verification"_L1));
    QVERIFY(!runInfo({ m_tampered }).out.contains("Verification"));
}

void tst_VerifyInfo::badAnchors_data()
{
    QTest::addColumn<QString>("anchors");
    QTest::addColumn<QString>("reason");
    QTest::addRow("missing file") << m_dir.filePath(u"missing.pem"_s) << u"No such file or directory"_s;
    // The tampered package serves as a file that exists and can be read but contains no PEM
    // certificate.
    QTest::addRow("no certificate in it") << m_tampered << u"holds no readable PEM certificate"_s;
    // Nothing writes to the FIFO: read the usual way, it would be waited on until the
    // run's time is up.
    const QString fifo = m_dir.filePath(u"anchors-pipe.pem"_s);
    // The link row makes sure that the file type is judged after following the link, while the
    // error still names the path the user gave.
    const QString link = m_dir.filePath(u"anchors-link.pem"_s);
    QVERIFY(makeFifoWithLink(fifo, link));
    QTest::addRow("FIFO") << fifo << u"not a regular file"_s;
    QTest::addRow("symbolic link to a FIFO") << link << u"not a regular file"_s;
}

void tst_VerifyInfo::badAnchors()
{
    QFETCH(QString, anchors);
    QFETCH(QString, reason);
    // The pass itself is a good signed sample, so the failure can only come from the anchors.
    const ToolRun run = runInfo({ u"--verify"_s, u"--anchors"_s, anchors, signedSample(u"event.pkpass"_s) });
    // Exit code 2 sets an unusable anchors file apart from 3, an unmet --require-verified. No
    // report may be printed, as a verdict reached without the requested anchors would mislead.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(QFile::encodeName(anchors)), run.err.constData());
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
}

QTEST_GUILESS_MAIN(tst_VerifyInfo)
#include "tst_verifyinfo.moc"
