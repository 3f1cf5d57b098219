/*
 * Keeps the README in step with the source tree: the quick start commands must be executable
 * files, and the example blocks must equal the marked regions of the files they name. initTestCase
 * reads the README once, and the other tests search that text. One test goes from the README to
 * the sources, with a row for each block; another goes back from the markers in examples/usage to
 * the README, so that neither side can change alone.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Reads a file below the source root. A file that cannot be opened gives an empty string, just as
// an empty file does.
QString readSource(const QString &relativePath)
{
    QFile file(QStringLiteral(SOURCE_DIR "/") + relativePath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The lines between the two "//! [name]" markers of a file, without their common indent.
QString region(const QString &text, const QString &name)
{
    // The same marker opens and closes a region; it is compared with the trimmed line, so it may
    // be indented.
    const QString marker = u"//! ["_s + name + u']';
    QStringList lines;
    bool inside = false;
    for (const QString &line : text.split(u'\n')) {
        if (line.trimmed() == marker) {
            if (inside)
                break;
            inside = true;
        } else if (inside) {
            lines.append(line);
        }
    }
    // -1 means that no line with text has been seen. Blank lines do not count, so indents of 8,
    // none on a blank line, and 12 give 8, and the last line keeps 4.
    qsizetype indent = -1;
    for (const QString &line : std::as_const(lines)) {
        const qsizetype lead = line.indexOf(QRegularExpression(u"\\S"_s));
        if (lead >= 0)
            indent = indent < 0 ? lead : std::min(indent, lead);
    }
    // mid() beyond the end of a short blank line gives an empty string.
    for (QString &line : lines)
        line = line.mid(std::max<qsizetype>(indent, 0));
    return lines.join(u'\n');
}

// "<!-- example: FILE [NAME] -->" followed by a fenced block.
const QRegularExpression exampleBlock(uR"(<!-- example: (\S+) \[(\w+)\] -->\n```\w*\n(.*?)\n```)"_s,
                                      QRegularExpression::DotMatchesEverythingOption);

} // namespace

class tst_Readme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void quickStart();
    void examples_data();
    void examples();
    void everyExampleIsShown();

private:
    QString m_readme;
};

void tst_Readme::initTestCase()
{
    m_readme = readSource(u"README.md"_s);
    QVERIFY(!m_readme.isEmpty());
}

void tst_Readme::quickStart()
{
    // The first section is the quick start, and its one code block holds the two commands.
    const QRegularExpressionMatch section
        = QRegularExpression(u"\n## ([^\n]*)\n(.*?)\n## "_s, QRegularExpression::DotMatchesEverythingOption)
              .match(m_readme);
    // The pattern ends at the next heading, so another section has to follow.
    QVERIFY(section.hasMatch());
    QCOMPARE(section.captured(1), u"Quick start"_s);
    const QRegularExpressionMatch block
        = QRegularExpression(u"```sh\n(.*?)\n```"_s, QRegularExpression::DotMatchesEverythingOption)
              .match(section.captured(2));
    QVERIFY(block.hasMatch());
    QStringList commands;
    // Drops a trailing shell comment, so "scripts/test # words" is compared as "scripts/test".
    for (const QString &line : block.captured(1).split(u'\n'))
        commands.append(line.section(u'#', 0, 0).trimmed());
    QCOMPARE(commands, QStringList({ u"scripts/main"_s, u"scripts/test"_s }));
    QCOMPARE(section.captured(2).count(u"```"_s), 2);
    for (const QString &script : std::as_const(commands))
        QVERIFY2(QFileInfo(QStringLiteral(SOURCE_DIR "/") + script).isExecutable(), qPrintable(script));
}

void tst_Readme::examples_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    auto blocks = exampleBlock.globalMatch(m_readme);
    // Without a match there would be no rows, and no example would be compared.
    QVERIFY(blocks.hasNext());
    while (blocks.hasNext()) {
        const QRegularExpressionMatch block = blocks.next();
        QTest::addRow("%s [%s]", qPrintable(block.captured(1)), qPrintable(block.captured(2)))
            << block.captured(1) << block.captured(2) << block.captured(3);
    }
}

void tst_Readme::examples()
{
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    const QString source = readSource(fileName);
    QVERIFY2(!source.isEmpty(), qPrintable(fileName));
    const QString code = region(source, name);
    QVERIFY(!code.isEmpty());
    QCOMPARE(shown, code);
}

// File and region name joined by a space identify an example. Each region has two markers, so a
// name is looked up twice, which changes nothing.
void tst_Readme::everyExampleIsShown()
{
    QSet<QString> shown;
    auto blocks = exampleBlock.globalMatch(m_readme);
    while (blocks.hasNext()) {
        const QRegularExpressionMatch block = blocks.next();
        shown.insert(block.captured(1) + u' ' + block.captured(2));
    }
    const QDir usage(QStringLiteral(SOURCE_DIR "/examples/usage"));
    const QRegularExpression marker(uR"(//! \[(\w+)\])"_s);
    for (const QString &entry : usage.entryList({ u"*.cpp"_s, u"*.qml"_s }, QDir::Files)) {
        auto markers = marker.globalMatch(readSource(u"examples/usage/"_s + entry));
        while (markers.hasNext()) {
            const QString example = u"examples/usage/"_s + entry + u' ' + markers.next().captured(1);
            QVERIFY2(shown.contains(example), qPrintable(example));
        }
    }
}

QTEST_GUILESS_MAIN(tst_Readme)

#include "tst_readme.moc"
