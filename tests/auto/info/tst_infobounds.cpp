#include "packagebuilder.h"
#include "rawzip.h"
#include "toolrun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A cap on the inspector's address space, far below what keeping every entry or
// every field's copy of a long text takes, and far above what one pass needs.
constexpr int addressSpaceCapMiB = 400;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

ToolRun runInfo(const QStringList &arguments)
{
    return runTool(QStringLiteral(ZENTRIN_INFO), arguments, toolEnvironment());
}

QJsonObject field(const QString &key, const QString &label, const QString &value)
{
    return { { u"key"_s, key }, { u"label"_s, label }, { u"value"_s, value } };
}

QByteArray passWith(const QString &organization, const QJsonObject &primaryField, const QString &barcodeMessage)
{
    QJsonObject pass = PackageBuilder::passObject("generic", { { u"primaryFields"_s, QJsonArray { primaryField } } });
    pass.insert(u"organizationName"_s, organization);
    pass.insert(
        u"barcodes"_s,
        QJsonArray { QJsonObject { { u"format"_s, u"PKBarcodeFormatQR"_s }, { u"message"_s, barcodeMessage } } });
    return PackageBuilder::package(pass);
}

// Every string anywhere in a JSON value.
void collectStrings(const QJsonValue &value, QStringList *strings)
{
    if (value.isString())
        strings->append(value.toString());
    for (const QJsonValue &element : value.toArray())
        collectStrings(element, strings);
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        collectStrings(it.value(), strings);
}

// What a terminal acts on or a reader may misread: C0 controls but the line feed,
// DEL, C1 controls and the bidirectional controls, as raw UTF-8.
QString firstRawControl(const QByteArray &output)
{
    const QString text = QString::fromUtf8(output);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\n') || (u >= 0x7F && u <= 0x9F) || (u >= 0x202A && u <= 0x202E)
            || (u >= 0x2066 && u <= 0x2069))
            return QString::number(u, 16);
    }
    return {};
}

} // namespace

class tst_InfoBounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void passTextIsEscaped_data();
    void passTextIsEscaped();
    void decoderWarningsStayQuiet();
    void memoryStaysAtOnePass_data();
    void memoryStaysAtOnePass();
    void folderKeepsPassesWithinABudget();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
};

QString tst_InfoBounds::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void tst_InfoBounds::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_InfoBounds::passTextIsEscaped_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QString>("original"); // as the pass holds it
    QTest::addColumn<QString>("shown"); // as the summary must show it

    const QString forgedVerdict = u"  Verification        verified"_s;
    const QJsonObject plainField = field(u"k"_s, u"Label"_s, u"value"_s);
    const auto inOrganization = [&](const char *name, const QString &text, const QString &shown) {
        QTest::addRow("%s in the organization name", name) << passWith(text, plainField, u"m"_s) << text << shown;
    };
    inOrganization("cursor movement", u"Evil\x1b[2A\x1b[2K"_s + forgedVerdict,
                   u"Evil\\x1b[2A\\x1b[2K"_s + forgedVerdict);
    inOrganization("carriage return", u"Evil\r"_s + forgedVerdict, u"Evil\\x0d"_s + forgedVerdict);
    inOrganization("DEL", u"a\x7f"_s + u"b"_s, u"a\\x7fb"_s);
    inOrganization("C1 control sequence introducer", u"a\u009b2Ab"_s, u"a\\u009b2Ab"_s);
    inOrganization("right-to-left override", u"abc\u202edef"_s, u"abc\\u202edef"_s);
    inOrganization("isolates", u"\u2066x\u2069"_s, u"\\u2066x\\u2069"_s);

    // Backslashes are text, in the summary as in JSON.
    inOrganization("backslash before a quote", u"a\\\"b"_s, u"a\\\"b"_s);
    inOrganization("Windows path", u"C:\\temp\\new"_s, u"C:\\temp\\new"_s);
    // pass.json may escape half a surrogate pair, which no UTF-8 output can hold.
    QJsonObject surrogatePass
        = PackageBuilder::passObject("generic", { { u"primaryFields"_s, QJsonArray { plainField } } });
    surrogatePass.insert(u"organizationName"_s, u"@"_s);
    const QByteArray surrogateJson
        = QJsonDocument(surrogatePass).toJson(QJsonDocument::Compact).replace("\"@\"", "\"a\\ud800b\"");
    QTest::addRow("unpaired surrogate in the organization name")
        << PackageBuilder().addFile(u"pass.json"_s, surrogateJson).build() << u"a"_s + QChar(0xD800) + u"b"_s
        << u"a\\ud800b"_s;

    const QString labelBreak = u"Gate\n"_s + forgedVerdict;
    QTest::addRow("line break in a field label") << passWith(u"Org"_s, field(u"k"_s, labelBreak, u"v"_s), u"m"_s)
                                                 << labelBreak << u"    Gate\\x0a"_s + forgedVerdict;
    const QString valueBreak = u"first\r\n"_s + forgedVerdict;
    QTest::addRow("line break in a field value") << passWith(u"Org"_s, field(u"k"_s, u"Label"_s, valueBreak), u"m"_s)
                                                 << valueBreak << u"first\n                     | "_s + forgedVerdict;
    const QString messageBreak = u"code\n"_s + forgedVerdict;
    QTest::addRow("line break in a barcode message") << passWith(u"Org"_s, plainField, messageBreak) << messageBreak
                                                     << u"code\n                     | "_s + forgedVerdict;

    // libzip refuses C0 controls in UTF-8 names, but takes DEL, C1 and the bidirectional controls.
    const QString entry = u"a\x7f\u202e\u009b.pkpass"_s;
    QTest::addRow("controls in a bundle entry name")
        << RawZip().add(RawZip::stored(entry.toUtf8(), passWith(u"Org"_s, plainField, u"m"_s))).build() << entry
        << u": a\\x7f\\u202e\\u009b.pkpass\n"_s;
}

void tst_InfoBounds::passTextIsEscaped()
{
    QFETCH(QByteArray, package);
    QFETCH(QString, original);
    QFETCH(QString, shown);

    const QString fileName = writeFile(u"escaped.pkpass"_s, package);
    const ToolRun text = runInfo({ u"--verify"_s, fileName });
    QVERIFY2(text.exitCode == 0, text.err.constData());
    const QString output = QString::fromUtf8(text.out);
    QVERIFY2(output.contains(shown), qPrintable(output));
    QCOMPARE(firstRawControl(text.out), QString());
    // The verdict line is the inspector's alone.
    const QStringList lines = output.split(u'\n');
    QCOMPARE(std::count_if(lines.cbegin(), lines.cend(),
                           [](const QString &line) { return line.trimmed().startsWith("Verification"_L1); }),
             1);

    // JSON escapes the same characters and reads back as the pass wrote them.
    const ToolRun json = runInfo({ u"--json"_s, fileName });
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(firstRawControl(json.out), QString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QStringList strings;
    collectStrings(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), &strings);
    QVERIFY2(strings.contains(original), json.out.constData());
}

// A PNG whose ancillary text chunk fails its checksum: the decoder warns and reads on.
void tst_InfoBounds::decoderWarningsStayQuiet()
{
    QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
    // A tEXt chunk with a wrong CRC before IDAT.
    const QByteArray chunk = QByteArray("\x00\x00\x00\x03tEXtabc\xde\xad\xbe\xef", 15);
    png.insert(33, chunk);
    const QByteArray garbage = "\x89PNG\r\n\x1a\n not really";
    const QString fileName = writeFile(u"noisy.pkpass"_s,
                                       PackageBuilder()
                                           .addPassJson(PackageBuilder::passObject("generic"))
                                           .addFile(u"icon.png"_s, png)
                                           .addFile(u"logo.png"_s, garbage)
                                           .build());
    const ToolRun run = runInfo({ fileName });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(run.out.contains("  Images             icon 1x; logo (unreadable)\n"), run.out.constData());
}

void tst_InfoBounds::memoryStaysAtOnePass_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<qint64>("minimumTextSize");

    // One catalog value of a mebibyte, the label of 100 fields: 5 KB on disk.
    constexpr int fieldCount = 100;
    const QByteArray longLabel(1024 * 1024, 'L');
    QJsonArray fields;
    for (int i = 0; i < fieldCount; ++i)
        fields.append(field(u"f%1"_s.arg(i), u"shared"_s, u"v"_s));
    const QByteArray shared = PackageBuilder()
                                  .addPassJson(PackageBuilder::passObject("generic", { { u"backFields"_s, fields } }))
                                  .addFile(u"en.lproj/pass.strings"_s, "\"shared\" = \"" + longLabel + "\";")
                                  .build();
    QVERIFY(shared.size() < 16 * 1024);
    QTest::addRow("1 MiB catalog label of 100 fields") << shared << qint64(fieldCount) * longLabel.size();

    // Twenty entries that each inflate to 30 MiB: a pass with a stored member of zeros.
    const QByteArray inner = PackageBuilder()
                                 .addPassJson(PackageBuilder::passObject("generic"))
                                 .addFile(u"padding"_s, QByteArray(30 * 1024 * 1024, '\0'), PackageBuilder::Stored)
                                 .build();
    RawZip bundle;
    RawZip::Member entry = RawZip::deflated("entry.pkpass", inner);
    for (int i = 0; i < 20; ++i) {
        entry.name = "entry" + QByteArray::number(i) + ".pkpass";
        bundle.add(entry);
    }
    const QByteArray bundleBytes = bundle.build();
    QVERIFY(bundleBytes.size() < 2 * 1024 * 1024);
    QTest::addRow("20 bundle entries of 30 MiB each") << bundleBytes << qint64(0);
}

void tst_InfoBounds::memoryStaysAtOnePass()
{
    QFETCH(QByteArray, package);
    QFETCH(qint64, minimumTextSize);

    // The sanitizers own the address space and slow the run tenfold; the cap means
    // nothing there, and the same code runs in the escaping rows.
    if (sanitized)
        QSKIP("no address-space cap under the sanitizers");
    const QString fileName = writeFile(u"large.pkpasses"_s, package);
    const QString cap = u"ulimit -v %1; "_s.arg(addressSpaceCapMiB * 1024);
    for (const QString &mode : { u"--lang=en"_s, u"--json"_s }) {
        const ToolRun run = runTool(u"bash"_s,
                                    { u"-c"_s, cap + u"set -o pipefail; \"$0\" \"$@\" | wc -c"_s,
                                      QStringLiteral(ZENTRIN_INFO), mode, fileName },
                                    toolEnvironment());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.out.trimmed().toLongLong() >= minimumTextSize, run.out.constData());
    }
}

// A folder's passes are read before the report to order them, and kept for it only
// while the heap allows: 64 passes whose catalogs hold 8 MiB each would take far more
// than the address-space cap.
void tst_InfoBounds::folderKeepsPassesWithinABudget()
{
    if (sanitized)
        QSKIP("no address-space cap under the sanitizers");
    const RawZip::Member catalog = RawZip::deflated(
        "en.lproj/pass.strings", "\"shared\" = \"Gate\";\n\"unused\" = \"" + QByteArray(8 << 20, 'L') + "\";");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    constexpr int passCount = 64;
    for (int i = 0; i < passCount; ++i) {
        QJsonObject json = PackageBuilder::passObject(
            "generic", { { u"primaryFields"_s, QJsonArray { field(u"k"_s, u"shared"_s, u"v"_s) } } });
        json.insert(u"serialNumber"_s, QString::number(i));
        const QByteArray package
            = RawZip().add(RawZip::stored("pass.json", QJsonDocument(json).toJson())).add(catalog).build();
        QFile file(folder.filePath(u"%1.pkpass"_s.arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(package) == package.size());
    }
    const QString cap = u"ulimit -v %1; "_s.arg(addressSpaceCapMiB * 1024);
    const ToolRun run = runTool(
        u"bash"_s, { u"-c"_s, cap + u"exec \"$0\" \"$@\""_s, QStringLiteral(ZENTRIN_INFO), u"--json"_s, folder.path() },
        toolEnvironment());
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonArray reports = run.json().array();
    QCOMPARE(reports.size(), passCount);
    for (const QJsonValue &report : reports)
        QCOMPARE(report["fields"_L1]["primary"_L1][0]["label"_L1].toString(), u"Gate"_s);
}

QTEST_GUILESS_MAIN(tst_InfoBounds)
#include "tst_infobounds.moc"
