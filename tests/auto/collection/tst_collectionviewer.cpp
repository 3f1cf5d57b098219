#include "collectionfixtures.h"
#include "toolrun.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace CollectionFixtures;

// zentrin-viewer over a folder and as the collection files are added to, run as a user
// runs it, rendering into pictures.
class tst_CollectionViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rendersFolderAsStack();
    void importsIntoCollection();
};

namespace {

ToolRun viewer(const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    return runTool(QStringLiteral(ZENTRIN_VIEWER), arguments, environment);
}

} // namespace

void tst_CollectionViewer::rendersFolderAsStack()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"passes"_qs);
    QVERIFY(QDir().mkpath(folder));
    const QString one = dir.filePath(u"one.png"_qs);
    const QString three = dir.filePath(u"three.png"_qs);

    QVERIFY(writeFile(folder + u"/a.pkpass", pass(u"1"_qs, u"First"_qs)));
    ToolRun run = viewer({ u"--screenshot"_qs, one, folder });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(QString::fromLocal8Bit(run.out).trimmed(), one);

    QVERIFY(writeFile(folder + u"/b.pkpass", pass(u"2"_qs, u"Second"_qs)));
    QVERIFY(writeFile(folder + u"/c.pkpass", pass(u"3"_qs, u"Third"_qs)));
    QVERIFY(writeFile(folder + u"/unreadable.pkpass", "not a pass"));
    run = viewer({ u"--screenshot"_qs, three, folder });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // A file that is not read is named with its reason.
    const QStringList failures = run.errorLines().filter(u"cannot read"_qs);
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures.first().contains(folder + u"/unreadable.pkpass: "_qs)
                 && failures.first().contains(u"not a ZIP archive"_qs),
             qPrintable(failures.first()));
    // Each card more shows its header strip, at least 38 points, above the last one.
    const QImage single(one);
    const QImage stack(three);
    QVERIFY(!single.isNull());
    QCOMPARE(stack.width(), single.width());
    QVERIFY2(stack.height() >= single.height() + 2 * 42,
             qPrintable(u"%1 vs %2"_qs.arg(stack.height()).arg(single.height())));
}

void tst_CollectionViewer::importsIntoCollection()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"wallet"_qs);
    const QString ticket = dir.filePath(u"ticket.pkpass"_qs);
    const QString broken = dir.filePath(u"broken.pkpass"_qs);
    QVERIFY(writeFile(ticket, pass(u"1"_qs, u"Ticket"_qs)));
    QVERIFY(writeFile(broken, "broken"));

    ToolRun run = viewer(
        { u"--screenshot"_qs, dir.filePath(u"wallet.png"_qs), u"--folder"_qs, folder, u"--import"_qs, ticket });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QStringList held = QDir(folder).entryList(QDir::Files);
    QCOMPARE(held.size(), 1);
    QVERIFY(held.first() != u"ticket.pkpass");
    QVERIFY(QFile::exists(ticket));

    // A file that is not a pass is not added, and the exit status says so.
    run = viewer({ u"--screenshot"_qs, dir.filePath(u"again.png"_qs), u"--folder"_qs, folder, u"--import"_qs, broken });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("not a ZIP archive"), run.err.constData());
    QCOMPARE(QDir(folder).entryList(QDir::Files), held);

    // Of several files, each that fails is named with its reason on a line of its own;
    // the others are added.
    const QString missing = dir.filePath(u"missing.pkpass"_qs);
    const QString second = dir.filePath(u"second.pkpass"_qs);
    QVERIFY(writeFile(second, pass(u"2"_qs, u"Second"_qs)));
    run = viewer({ u"--screenshot"_qs, dir.filePath(u"more.png"_qs), u"--folder"_qs, folder, u"--import"_qs, broken,
                   second, missing });
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.errorLines().filter(u"cannot import"_qs);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).contains(broken) && lines.at(0).contains(u"not a ZIP archive"_qs), qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).contains(missing) && lines.at(1).contains(u"cannot read"_qs), qPrintable(lines.at(1)));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
}

QTEST_GUILESS_MAIN(tst_CollectionViewer)
#include "tst_collectionviewer.moc"
