/*
 * Tests the pass deck and the viewer built on it, from packages made in memory and written to a
 * temporary directory. The deck tests open such a file with PassDeck::open and check which rows
 * are loaded, where pictures come from and what is refused. The window tests load the viewer's QML
 * in this process over a deck, so the deck has to outlive the engine. Others start the viewer as a
 * separate process and judge its exit code, its output and the screenshot it leaves.
 */
#include "messagerecorder.h"
#include "packagebuilder.h"
#include "passdeck.h"
#include "testimage.h"
#include "toolrun.h"
#include "viewertranslations.h"

#include <zentrin/pass.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

using namespace Zentrin;

namespace {

const QString viewer = QStringLiteral(ZENTRIN_VIEWER);

QByteArray passWithSerial(const QString &serial)
{
    QJsonObject json = PackageBuilder::passObject("generic");
    json.insert(QStringLiteral("serialNumber"), serial);
    return PackageBuilder::package(json);
}

// A bundle whose members are named by `names`; "*.pkpass" members are passes with
// their index as the serial number, the others plain text.
QByteArray bundleOf(const QStringList &names)
{
    PackageBuilder bundle;
    for (int index = 0; index < names.size(); ++index) {
        const QString &name = names.at(index);
        // The index counts the text members too, so a pass has its row in the bundle as its serial
        // number: in readme.txt, notes.txt, ticket.pkpass the pass gets "2".
        bundle.addFile(name,
                       name.endsWith(QLatin1String(".pkpass")) ? passWithSerial(QString::number(index))
                                                               : QByteArray("not a pass"));
    }
    return bundle.build();
}

// Gives the path of the new file, or a null string when opening, writing or growing it fails. A
// size of -1, or one not above the number of bytes, leaves the file as written. The file goes when
// the directory object does.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes, qint64 size = -1)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // Grown without writing: the file system keeps the hole sparse.
    if (size > bytes.size() && !file.resize(size))
        return {};
    return path;
}

// A PNG with an ancillary chunk whose CRC is wrong: it decodes, and libpng warns.
QByteArray pngWithBadAncillaryChunk(const QSize &size, const QColor &colour)
{
    QByteArray png = filledPng(size, colour);
    // The PNG signature, then the header chunk's length, type, 13 bytes of data and CRC: 33 bytes.
    // The new chunk goes right behind them, because the header chunk has to come first.
    const qsizetype afterHeader = 8 + 4 + 4 + 13 + 4;
    QByteArray chunk;
    // The length is given because the text holds a NUL between keyword and value: 7 + 1 + 12 = 20
    // bytes. Without it the array would end after the keyword.
    const QByteArray text("Comment\0made by hand", 20);
    chunk.resize(4);
    // A chunk's length is big-endian and counts its data alone, so 20 here, without the type and
    // the CRC around it.
    qToBigEndian<quint32>(quint32(text.size()), chunk.data());
    chunk.append("tEXt").append(text).append("\xde\xad\xbe\xef", 4);
    return png.insert(afterHeader, chunk);
}

// The surroundings of a machine without a screen. The logging rules go too, since inherited ones
// could silence or add messages that a test looks for.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "QT_LOGGING_RULES" })
        environment.remove(QLatin1String(name));
    return environment;
}

// The viewer's window over the deck, or null when it does not load.
QQuickWindow *loadViewer(QQmlApplicationEngine &engine, PassDeck *deck)
{
    // Import path and initial properties have to be set before load(), which creates the window
    // with them. The engine owns the window but not the deck, so callers declare the deck first
    // and it is destroyed last.
    engine.addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    engine.setInitialProperties({ { QStringLiteral("deck"), QVariant::fromValue(static_cast<QObject *>(deck)) } });
    engine.load(QUrl::fromLocalFile(QStringLiteral(ZENTRIN_VIEWER_QML)));
    return engine.rootObjects().size() == 1 ? qobject_cast<QQuickWindow *>(engine.rootObjects().first()) : nullptr;
}

} // namespace

// QTest runs the private slots in the order of declaration, and runs a slot ending in _data before
// its namesake to fill the rows.
class tst_Viewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deckKeepsTheNeighboursLoaded();
    void deckOpensAtTheFirstPass();
    void deckReadsPicturesFromTheFile_data();
    void deckReadsPicturesFromTheFile();
    void deckRefuses_data();
    void deckRefuses();
    void windowFollowsTheDeck();
    void windowSpeaksTheLocalesLanguage_data();
    void windowSpeaksTheLocalesLanguage();
    void viewerNeedsNoDisplay_data();
    void viewerNeedsNoDisplay();
    void viewerKeepsDecoderWarningsToItself();
    void viewerScreenshotOfAnEntry_data();
    void viewerScreenshotOfAnEntry();
};

// The bundle has seven rows, with a text file at row 2. The deck holds the current row and its
// direct neighbours as far as they are passes: rows 0 and 1 at the start, rows 4 to 6 once 5 is
// current, rows 1 and 3 while the text file is current.
void tst_Viewer::deckKeepsTheNeighboursLoaded()
{
    QTemporaryDir dir;
    const QStringList names { QStringLiteral("a.pkpass"), QStringLiteral("b.pkpass"), QStringLiteral("notes.txt"),
                              QStringLiteral("c.pkpass"), QStringLiteral("d.pkpass"), QStringLiteral("e.pkpass"),
                              QStringLiteral("f.pkpass") };
    const QString path = writeFile(dir, QStringLiteral("bundle.pkpasses"), bundleOf(names));
    QVERIFY(!path.isEmpty());
    QString error;
    const std::unique_ptr<PassDeck> deck = PassDeck::open(path, &error);
    QVERIFY2(deck, qPrintable(error));
    QCOMPARE(deck->rowCount(), names.size());
    QCOMPARE(deck->currentIndex(), 0);
    QCOMPARE(deck->loadedCount(), 2);

    auto passAt = [&deck](int row) {
        return qobject_cast<Pass *>(deck->data(deck->index(row), PassDeck::PassRole).value<QObject *>());
    };
    // A QPointer turns null when its object is deleted, which makes the end of this pass visible
    // further down.
    const QPointer<Pass> first = passAt(0);
    QVERIFY(first);
    QCOMPARE(first->serialNumber(), QStringLiteral("0"));
    QVERIFY(!passAt(3));

    deck->setCurrentIndex(5);
    QCOMPARE(deck->currentPass()->serialNumber(), QStringLiteral("5"));
    QCOMPARE(deck->loadedCount(), 3);
    for (int row : { 4, 5, 6 })
        QVERIFY(passAt(row));
    QVERIFY(!passAt(0));
    // The model lets go at once; the pass itself goes when the views are done with it.
    QVERIFY(first);
    // No event loop runs here after the move, so the deferred deletion is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);

    // A member that is no pass gets a reason, and the deck still moves on past it.
    deck->setCurrentIndex(2);
    QVERIFY(!deck->currentPass());
    QCOMPARE(deck->problem(2), QStringLiteral("notes.txt is not a pass"));
    QCOMPARE(deck->data(deck->index(2), PassDeck::ProblemRole).toString(), deck->problem(2));
    QCOMPARE(deck->loadedCount(), 2);
    deck->setCurrentIndex(3);
    QCOMPARE(deck->currentPass()->serialNumber(), QStringLiteral("3"));
}

// Opening skips the rows that are no passes: with text at rows 0 and 1 the deck starts at row 2.
// Row 0 has its reason without the test making it current.
void tst_Viewer::deckOpensAtTheFirstPass()
{
    QTemporaryDir dir;
    const QString path = writeFile(
        dir, QStringLiteral("bundle.pkpasses"),
        bundleOf({ QStringLiteral("readme.txt"), QStringLiteral("notes.txt"), QStringLiteral("ticket.pkpass") }));
    QString error;
    const std::unique_ptr<PassDeck> deck = PassDeck::open(path, &error);
    QVERIFY2(deck, qPrintable(error));
    QCOMPARE(deck->currentIndex(), 2);
    QCOMPARE(deck->currentPass()->serialNumber(), QStringLiteral("2"));
    QCOMPARE(deck->problem(0), QStringLiteral("readme.txt is not a pass"));
}

// The compression applies to the pass as a member of the bundle. The two rows for a single pass do
// not build with it, but their Stored turns on the test's check that both packages have one size.
void tst_Viewer::deckReadsPicturesFromTheFile_data()
{
    QTest::addColumn<bool>("rewritten");
    QTest::addColumn<bool>("inBundle");
    QTest::addColumn<int>("compression");
    QTest::newRow("file unchanged") << false << false << int(PackageBuilder::Stored);
    QTest::newRow("file rewritten in place") << true << false << int(PackageBuilder::Stored);
    QTest::newRow("stored bundle unchanged") << false << true << int(PackageBuilder::Stored);
    QTest::newRow("stored bundle rewritten in place") << true << true << int(PackageBuilder::Stored);
    QTest::newRow("deflated bundle unchanged") << false << true << int(PackageBuilder::Deflated);
    QTest::newRow("deflated bundle rewritten in place") << true << true << int(PackageBuilder::Deflated);
}

// The deck keeps none of a pass file's bytes, nor of a bundle entry's: a picture asked
// for later comes from the file, and from no other package once the file is no longer
// the one loaded.
void tst_Viewer::deckReadsPicturesFromTheFile()
{
    QFETCH(bool, rewritten);
    QFETCH(bool, inBundle);
    QFETCH(int, compression);
    // Makes a whole package with its strip in one colour. The two scales are separate members, so
    // one can be read before the file changes and the other after it.
    const auto package = [inBundle, compression](const QColor &color) {
        const QByteArray pass = PackageBuilder()
                                    .addPassJson(PackageBuilder::passObject("generic"))
                                    .addFile(QStringLiteral("strip.png"), filledPng(QSize(30, 20), color))
                                    .addFile(QStringLiteral("strip@2x.png"), filledPng(QSize(60, 40), color))
                                    .build();
        return inBundle ? PackageBuilder()
                              .addFile(QStringLiteral("a.pkpass"), pass, PackageBuilder::Compression(compression))
                              .build()
                        : pass;
    };
    const QByteArray red = package(Qt::red);
    const QByteArray blue = package(Qt::blue);
    // Of the same size, so that only the file's identity tells (deflated, the colour may
    // take other bytes).
    if (compression == PackageBuilder::Stored)
        QCOMPARE(blue.size(), red.size());
    QTemporaryDir dir;
    const QString path
        = writeFile(dir, inBundle ? QStringLiteral("tickets.pkpasses") : QStringLiteral("ticket.pkpass"), red);
    QVERIFY(!path.isEmpty());
    QString error;
    const std::unique_ptr<PassDeck> deck = PassDeck::open(path, &error);
    QVERIFY2(deck, qPrintable(error));
    QCOMPARE(deck->rowCount(), 1);
    QCOMPARE(deck->currentPass()->image(QStringLiteral("strip"), 1).pixelColor(0, 0), QColor(Qt::red));

    if (rewritten) {
        QTest::qWait(20); // another modification time
        QFile file(path);
        // The same file is written over, not replaced. With equal sizes ReadWrite keeps the old
        // length; otherwise WriteOnly empties the file first, so that no red bytes stay behind a
        // shorter blue package. The end of the block closes the file and so flushes it before the
        // next picture is asked for.
        QVERIFY(file.open(blue.size() == red.size() ? QIODevice::ReadWrite : QIODevice::WriteOnly));
        QCOMPARE(file.write(blue), blue.size());
    }
    // Not read before, so no cache answers for it.
    const QImage picture = deck->currentPass()->image(QStringLiteral("strip"), 2);
    // After a rewrite the answer is no picture at all. The new file does hold a blue strip of that
    // name, but showing it would mix two packages.
    QCOMPARE(picture.isNull(), rewritten);
    if (!rewritten)
        QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::red));
}

void tst_Viewer::deckRefuses_data()
{
    // A size of -1 leaves the file as long as its bytes. The reason is what follows the path in
    // the error.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("reason");
    const QString neither = QStringLiteral(" is neither a pass nor a bundle of passes");
    QTest::newRow("text") << QByteArray("not a ZIP archive") << qint64(-1) << neither;
    QTest::newRow("archive of other things") << bundleOf({ QStringLiteral("readme.txt") }) << qint64(-1) << neither;
    // The pass.json here is broken JSON. The pass beside it must not make the deck take the
    // archive for a bundle instead.
    QTest::newRow("a pass that fails is not a bundle")
        << PackageBuilder()
               .addFile(QStringLiteral("pass.json"), "{")
               .addFile(QStringLiteral("a.pkpass"), passWithSerial(QStringLiteral("1")))
               .build()
        << qint64(-1) << neither;
    // Refused before it is read: the file is sparse, and reading it would take a gigabyte.
    QTest::newRow("beyond the bundle limit")
        << bundleOf({ QStringLiteral("a.pkpass") }) << PassDeck::maximumBundleSize + 1
        << QStringLiteral(" is not a pass, and larger than the limit of 1073741824 bytes for a bundle");
}

void tst_Viewer::deckRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("input"), bytes, size);
    QVERIFY(!path.isEmpty());
    QString error;
    QVERIFY(!PassDeck::open(path, &error));
    QCOMPARE(error, path + reason);

    // The program says the same and ends with 1.
    const ToolRun run
        = runTool(viewer, { QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("card.png")), path });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("card.png"))));
}

// Steps a window through eight passes. Five steps end at row 5 with row 6 still to the right, so
// every step has a neighbour on both sides and three passes stay loaded.
void tst_Viewer::windowFollowsTheDeck()
{
    QTemporaryDir dir;
    QStringList names;
    for (int index = 0; index < 8; ++index)
        names.append(QStringLiteral("p%1.pkpass").arg(index));
    const QString path = writeFile(dir, QStringLiteral("bundle.pkpasses"), bundleOf(names));
    QString error;
    const std::unique_ptr<PassDeck> deck = PassDeck::open(path, &error);
    QVERIFY2(deck, qPrintable(error));

    QQmlApplicationEngine engine;
    QQuickWindow *window = loadViewer(engine, deck.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *entries = window->findChild<QQuickItem *>(QStringLiteral("entries"));
    QVERIFY(entries);
    QCOMPARE(entries->property("count").toInt(), names.size());

    // The arrow keys go through the bundle; the deck loads what comes near and drops the rest.
    for (int step = 1; step <= 5; ++step) {
        QTest::keyClick(window, Qt::Key_Right);
        // The key takes effect through the event loop, hence the QTRY_ comparisons, which keep
        // events running until the value is right or time runs out.
        QTRY_COMPARE(deck->currentIndex(), step);
        QCOMPARE(deck->loadedCount(), 3);
        const QPointer<QQuickItem> current = entries->property("currentItem").value<QQuickItem *>();
        QVERIFY(current);
        QTRY_COMPARE(current->property("pass").value<QObject *>(), static_cast<QObject *>(deck->currentPass()));
    }
    QCOMPARE(deck->currentPass()->serialNumber(), QStringLiteral("5"));
    // Dropped passes go once the cards have let go of them, and nothing breaks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(window, Qt::Key_Left);
    QTRY_COMPARE(deck->currentIndex(), 4);
}

void tst_Viewer::windowSpeaksTheLocalesLanguage_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("hint");
    QTest::newRow("English") << QStringLiteral("en_US") << QStringLiteral("Zentrin pass viewer")
                             << QStringLiteral("Click or Space to turn the card");
    QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("Zentrin-Passanzeige")
                            << QStringLiteral("Klicken oder Leertaste dreht die Karte");
    QTest::newRow("Japanese") << QStringLiteral("ja_JP") << QStringLiteral("Zentrin パスビューア")
                              << QStringLiteral("クリックまたはスペースキーでカードを裏返します");
    QTest::newRow("Swiss French, from French")
        << QStringLiteral("fr_CH") << QStringLiteral("Visionneuse de pass Zentrin")
        << QStringLiteral("Cliquez ou appuyez sur Espace pour retourner la carte");
}

void tst_Viewer::windowSpeaksTheLocalesLanguage()
{
    QFETCH(QString, localeName);
    QFETCH(QString, title);
    QFETCH(QString, hint);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("one.pkpasses"), bundleOf({ QStringLiteral("a.pkpass") }));
    QString error;
    const std::unique_ptr<PassDeck> deck = PassDeck::open(path, &error);
    QVERIFY2(deck, qPrintable(error));
    // Installed before the QML loads, since the window takes its texts while it is created. The
    // call gives true for de_DE and false for en_US.
    QCOMPARE(installViewerTranslations(QLocale(localeName)), !localeName.startsWith(u"en"));
    // Puts English back on every way out, a failed check included, because translations belong to
    // the whole application and would reach later tests.
    const auto english = qScopeGuard([] { installViewerTranslations(QLocale(QLocale::English)); });

    QQmlApplicationEngine engine;
    QQuickWindow *window = loadViewer(engine, deck.get());
    QVERIFY(window);
    QCOMPARE(window->title(), title);
    QStringList texts;
    QList<QQuickItem *> items { window->contentItem() };
    // Walks the visual tree breadth first, since items made by a view need not be QObject children
    // of the window. The text item's class is private to Qt, so it is known by name and read by
    // its property.
    while (!items.isEmpty()) {
        const QQuickItem *item = items.takeFirst();
        if (item->inherits("QQuickText"))
            texts.append(item->property("text").toString());
        items.append(item->childItems());
    }
    QVERIFY2(texts.contains(hint), qPrintable(texts.join(u'|')));
}

void tst_Viewer::viewerNeedsNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("help") << QStringList { QStringLiteral("--help") } << QByteArray("--screenshot <FILE.png>");
    QTest::newRow("version") << QStringList { QStringLiteral("--version") }
                             << QByteArray("zentrin-viewer " ZENTRIN_VERSION "\n");
}

void tst_Viewer::viewerNeedsNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    const ToolRun run = runTool(viewer, arguments, withoutDisplay());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(output), run.out.constData());
}

// Proves first that the picture does cause a warning in this process. Without that half the test
// would pass even if libpng took the picture silently, and would say nothing about the viewer.
void tst_Viewer::viewerKeepsDecoderWarningsToItself()
{
    // The picture makes libpng warn when Qt decodes it...
    const QByteArray logo = pngWithBadAncillaryChunk(QSize(60, 20), Qt::darkCyan);
    {
        MessageRecorder recorder;
        QVERIFY(!QImage::fromData(logo).isNull());
        QVERIFY2(recorder.messages().join(u'\n').contains(QLatin1String("libpng warning")),
                 qPrintable(recorder.messages().join(u'\n')));
    }
    // ...and the viewer, rendering it without a platform named, keeps quiet about it.
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("logo.pkpass"),
                                   PackageBuilder()
                                       .addPassJson(PackageBuilder::passObject("storeCard"))
                                       .addFile(QStringLiteral("logo.png"), logo)
                                       .addFile(QStringLiteral("icon.png"), logo)
                                       .build());
    const QString output = dir.filePath(QStringLiteral("card.png"));
    const ToolRun run = runTool(viewer, { QStringLiteral("--screenshot"), output, path }, withoutDisplay());
    // The exit code and a screenshot that decodes rule out that the viewer kept quiet merely
    // because it failed before drawing.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.err.contains("libpng"), run.err.constData());
    QVERIFY(!QImage(output).isNull());
}

// Entries count from 1, so 3 is the last of three members and 2 is notes.txt. The exit codes tell
// the failures apart: 1 for an entry that is no pass, 2 for a number out of range.
void tst_Viewer::viewerScreenshotOfAnEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("a pass") << QStringLiteral("3") << 0 << QByteArray();
    QTest::newRow("an entry that is not a pass") << QStringLiteral("2") << 1 << QByteArray("notes.txt is not a pass");
    QTest::newRow("beyond the last") << QStringLiteral("4") << 2 << QByteArray("--entry takes a number from 1 to 3");
    QTest::newRow("zero") << QStringLiteral("0") << 2 << QByteArray("--entry takes a number from 1");
}

void tst_Viewer::viewerScreenshotOfAnEntry()
{
    QFETCH(QString, entry);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    const QString path
        = writeFile(dir, QStringLiteral("bundle.pkpasses"),
                    bundleOf({ QStringLiteral("a.pkpass"), QStringLiteral("notes.txt"), QStringLiteral("c.pkpass") }));
    const QString output = dir.filePath(QStringLiteral("card.png"));
    const ToolRun run
        = runTool(viewer, { QStringLiteral("--screenshot"), output, QStringLiteral("--entry"), entry, path });
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QCOMPARE(QFile::exists(output), exitCode == 0);
}

// A GUI application is needed because the window tests open the viewer's window in this process.
QTEST_MAIN(tst_Viewer)
#include "tst_viewer.moc"
