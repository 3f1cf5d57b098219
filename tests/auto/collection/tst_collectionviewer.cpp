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
    run = viewer({ u"--screenshot"_qs, three, folder });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Each card more shows its top above the last one.
    const QImage single(one);
    const QImage stack(three);
    QVERIFY(!single.isNull());
    QCOMPARE(stack.width(), single.width());
    QVERIFY2(stack.height() > single.height() + 100,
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
}

QTEST_GUILESS_MAIN(tst_CollectionViewer)
#include "tst_collectionviewer.moc"
