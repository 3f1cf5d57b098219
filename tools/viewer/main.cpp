// zentrin-viewer: shows a pass, or each pass of a bundle, as a card; or renders one
// card into a PNG file without a display.

#include "calendarhandoff.h"
#include "cardwindow.h"
#include "desktopreminders.h"
#include "folderwindow.h"
#include "passdeck.h"
#include "safetext.h"
#include "viewertranslations.h"

#include <zentrin/pass.h>
#include <zentrin/passcollection.h>
#include <zentrin/passvalidator.h>

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>

#include <cstdio>
#include <memory>

namespace {

void fail(const QString &message)
{
    std::fprintf(stderr, "zentrin-viewer: %s\n", qPrintable(message));
}

// The modules are found relative to the program: below the installation prefix, or
// in the build tree. Elsewhere the engine's own import paths apply.
void addImportPath(QQmlEngine &engine)
{
    for (const QLatin1String relative :
         { QLatin1String(ZENTRIN_VIEWER_INSTALLED_QML_DIR), QLatin1String(ZENTRIN_VIEWER_BUILD_QML_DIR) }) {
        const QDir dir(QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative);
        if (dir.exists(QStringLiteral("ambrel/pkpass/view/qmldir"))) {
            engine.addImportPath(dir.absolutePath());
            return;
        }
    }
}

// A missing height becomes 0, as an empty capture converts to 0: "320" gives 320 by 0, "320x480"
// gives both. "0" fits the pattern but fails on the width, and six digits do not match at all.
// CardWindow::show() takes the height 0 to mean as high as the card.
bool parseSize(const QString &text, QSize *size)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})(?:x(\\d{1,5}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    *size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return size->width() > 0;
}

// Returns the exit status. Missing folders of the path are made, the format is PNG whatever the
// suffix, and a null image counts as a failure. The path goes to standard output, apart from the
// messages of fail(), so a script can read it.
int savePicture(const QImage &image, const QString &fileName)
{
    if (image.isNull() || !QDir().mkpath(QFileInfo(fileName).absolutePath()) || !image.save(fileName, "PNG")) {
        fail(QStringLiteral("cannot write %1").arg(fileName));
        return 1;
    }
    std::printf("%s\n", qPrintable(QFileInfo(fileName).absoluteFilePath()));
    return 0;
}

int screenshot(Zentrin::Pass *pass, bool back, QSize size, const QString &fileName)
{
    // Declared outside the block so that it outlives the card and the engine. Inside, the card is
    // destroyed before the engine that made it, as locals go in reverse order.
    QImage image;
    {
        QQmlEngine engine;
        addImportPath(engine);
        CardWindow card(&engine);
        if (!card.show(pass, back, size)) {
            fail(card.errorString());
            return 1;
        }
        if (!card.waitUntilLoaded()) {
            fail(QStringLiteral("the card did not finish loading"));
            return 1;
        }
        image = card.grab();
    }
    // What the engine handed over for deletion goes before the application does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return savePicture(image, fileName);
}

// A folder of passes, or the collection the files are added to, as a stack of cards
// on screen or in a picture.
int showFolder(const QString &folder, const QStringList &imports, int cardWidth, const QString &pictureFile,
               bool automaticUpdates)
{
    // As in screenshot(), the image outlives the block, while the window and its passes go before
    // the engine.
    QImage image;
    bool imported = true;
    {
        QQmlEngine engine;
        addImportPath(engine);
        FolderWindow window(&engine, folder);
        // A file that cannot be added does not stop the run: the collection is still shown, and a
        // picture is still written, with 1 as the exit status at the end.
        imported = window.import(imports);
        if (!imported) {
            const QStringList problems = window.errorString().split(u'\n');
            for (const QString &problem : problems)
                fail(problem);
        }
        if (!window.show(cardWidth)) {
            fail(window.errorString());
            return 1;
        }
        if (pictureFile.isEmpty()) {
            // On screen, the passes remind of themselves, and a click on a reminder opens its card.
            DesktopReminders reminders(window.collection());
            // The reminders are declared after the window, so they are destroyed before the window
            // and the collection they point to. They need the window made by show() above.
            openRemindedCards(&reminders, window.window());
            window.collection()->setAutomaticUpdates(automaticUpdates);
            return QGuiApplication::exec();
        }
        if (!window.waitUntilLoaded()) {
            fail(QStringLiteral("the folder did not finish loading"));
            return 1;
        }
        // Files of the folder that cannot be read are reported, but do not change the exit status.
        const QStringList failures = window.failures();
        for (const QString &failure : failures)
            fail(QStringLiteral("cannot read %1").arg(failure));
        image = window.grab();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int status = savePicture(image, pictureFile);
    // A failed import turns the 0 of a written picture into 1; any other status is kept.
    return status == 0 && !imported ? 1 : status;
}

// What is wrong with a file that does not open: the validator's findings on the error
// output, and in a window unless there is no display. Ends with 1 in either case.
int showFindings(const QString &fileName, bool inWindow)
{
    const Zentrin::ValidationReport report = Zentrin::PassValidator().validateFile(fileName);
    for (const Zentrin::ValidationFinding &finding : report.findings()) {
        // The space belongs to the place, so a finding without one reads "code: message" with no
        // gap before the colon.
        const QString place = finding.place().isEmpty() ? QString() : QLatin1Char(' ') + finding.place();
        std::fprintf(stderr, "  %s %s%s: %s\n", qPrintable(finding.severityName()), qPrintable(finding.code()),
                     terminalText(place).toUtf8().constData(), terminalText(finding.message()).toUtf8().constData());
    }
    if (!inWindow)
        return 1;
    QQmlApplicationEngine engine;
    addImportPath(engine);
    engine.setInitialProperties({ { QStringLiteral("source"), QUrl::fromLocalFile(fileName) } });
    engine.load(QUrl(QStringLiteral("qrc:/zentrin/viewer/Findings.qml")));
    // Without a window the event loop would have nothing to end it.
    if (!engine.rootObjects().isEmpty())
        QGuiApplication::exec();
    return 1;
}

} // namespace

// Runs in a fixed order: options are read and checked, then the environment is set for the
// platform, then the application object is made, and only then are passes opened. Usage errors end
// with 2, a pass that cannot be opened or a picture that cannot be made with 1; otherwise the
// event loop or the saved picture gives the status.
int main(int argc, char **argv)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows Wallet passes as cards."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A .pkpass file, a bundle of passes, or a folder of them."));
    const QCommandLineOption screenshotFile(QStringLiteral("screenshot"),
                                            QStringLiteral("Render the card into a PNG file and exit."),
                                            QStringLiteral("FILE.png"));
    const QCommandLineOption back(QStringLiteral("back"), QStringLiteral("Show the back of the card."));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Card width in points, and optionally the height (default 320)."),
                                  QStringLiteral("WIDTH[xHEIGHT]"), QStringLiteral("320"));
    const QCommandLineOption ratio(QStringLiteral("ratio"),
                                   QStringLiteral("Device pixel ratio of the rendering (default: the screen's)."),
                                   QStringLiteral("RATIO"));
    const QCommandLineOption entry(QStringLiteral("entry"),
                                   QStringLiteral("Which entry of a bundle to show, from 1 (default 1)."),
                                   QStringLiteral("N"));
    const QCommandLineOption import(QStringLiteral("import"),
                                    QStringLiteral("Add the files to the pass collection and show the collection."));
    const QCommandLineOption folder(
        QStringLiteral("folder"),
        QStringLiteral("The folder of the collection (default: \"passes\" in the viewer's data folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption updates(
        QStringLiteral("updates"),
        QStringLiteral("Over a folder: check the passes' web services on the collection's schedule, and remind of "
                       "their change messages."));
    parser.addOptions({ screenshotFile, back, size, ratio, entry, import, folder, updates });

    // Read before the application object exists: the options decide the platform, and
    // help, version and usage errors need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // parse() only records errors, while process() below prints the help, version or error and
    // exits; it needs an application object, for which QCoreApplication will do without a display.
    if (!parser.parse(arguments) || parser.isSet(help) || parser.isSet(version)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("zentrin-viewer"));
        QCoreApplication::setApplicationVersion(QStringLiteral(ZENTRIN_VERSION));
        parser.process(app); // prints and exits
        return 2;
    }
    const QStringList files = parser.positionalArguments();
    // Either option is enough, even without files: --import alone shows the collection as it is. A
    // single folder as the argument does the same as --folder.
    const bool folderMode
        = parser.isSet(import) || parser.isSet(folder) || (files.size() == 1 && QFileInfo(files.first()).isDir());
    if (!folderMode && files.size() != 1) {
        fail(QStringLiteral("give one pass or bundle file"));
        return 2;
    }
    QSize cardSize;
    if (!parseSize(parser.value(size), &cardSize)) {
        fail(QStringLiteral("--size takes WIDTH or WIDTHxHEIGHT in points"));
        return 2;
    }
    // Text that is no number converts to 0; the negated comparison also refuses NaN, which is not
    // above 0.
    if (parser.isSet(ratio) && !(parser.value(ratio).toDouble() > 0)) {
        fail(QStringLiteral("--ratio takes a number above 0"));
        return 2;
    }
    // Stays true when the option is absent, and a failed conversion clears it. The upper bound has
    // to wait until the file is open.
    bool entryOk = true;
    const int entryNumber = parser.isSet(entry) ? parser.value(entry).toInt(&entryOk) : 1;
    if (!entryOk || entryNumber < 1) {
        fail(QStringLiteral("--entry takes a number from 1"));
        return 2;
    }

    const bool toFile = parser.isSet(screenshotFile);
    if (toFile) {
        // No display needed, and the same pixels on every machine.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    // Read when the QGuiApplication is built, so it has to be set before.
    if (parser.isSet(ratio))
        qputenv("QT_SCALE_FACTOR", parser.value(ratio).toLocal8Bit());
    QGuiApplication app(argc, argv);
    // The name is part of the standard cache path, so it is set before CalendarHandoff asks for
    // its folder.
    QCoreApplication::setApplicationName(QStringLiteral("zentrin-viewer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZENTRIN_VERSION));
    installViewerTranslations(QLocale());
    // Decoders complain about many real pictures that show well (libpng's "iCCP: known
    // incorrect sRGB profile", which Qt passes on as information); a picture that cannot
    // be shown is left out of the card. Rules in QT_LOGGING_RULES still take precedence.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.info=false\nqt.gui.imageio.warning=false"));

    if (folderMode) {
        const bool imports = parser.isSet(import);
        // An empty name means the default folder. "--import a.pkpass" gives an empty name,
        // "--folder d --import a.pkpass" gives "d", and "d" alone gives "d" too.
        const QString folderName
            = parser.isSet(folder) ? parser.value(folder) : (imports || files.isEmpty() ? QString() : files.first());
        // Files next to --folder without --import are refused, as they would otherwise be ignored.
        if (!imports && parser.isSet(folder) && !files.isEmpty()) {
            fail(QStringLiteral("give files to add with --import, or a folder alone"));
            return 2;
        }
        return showFolder(folderName, imports ? files : QStringList(), cardSize.width(),
                          toFile ? parser.value(screenshotFile) : QString(), parser.isSet(updates));
    }

    QString error;
    const std::unique_ptr<PassDeck> deck = PassDeck::open(files.first(), &error);
    if (!deck) {
        fail(error);
        // Ends with 1. With --screenshot the findings go to the error output alone, since no
        // window can be seen.
        return showFindings(files.first(), !toFile);
    }
    if (entryNumber > deck->rowCount()) {
        fail(QStringLiteral("--entry takes a number from 1 to %1").arg(deck->rowCount()));
        return 2;
    }
    // Entries count from 1, rows from 0: --entry 3 selects row 2. Without the option the deck
    // keeps its own index.
    if (parser.isSet(entry))
        deck->setCurrentIndex(entryNumber - 1);

    if (toFile) {
        if (!deck->currentPass()) {
            fail(deck->problem(deck->currentIndex()));
            return 1;
        }
        return screenshot(deck->currentPass(), parser.isSet(back), cardSize, parser.value(screenshotFile));
    }

    // The calendar, like the deck, is declared before the engine: the engine is then destroyed
    // first, while the objects its QML refers to still exist.
    CalendarHandoff calendar;
    QQmlApplicationEngine engine;
    addImportPath(engine);
    engine.setInitialProperties(
        { { QStringLiteral("deck"), QVariant::fromValue(static_cast<QObject *>(deck.get())) },
          { QStringLiteral("cardWidth"), cardSize.width() },
          { QStringLiteral("calendar"), QVariant::fromValue(static_cast<QObject *>(&calendar)) } });
    engine.load(QUrl(QStringLiteral("qrc:/zentrin/viewer/Viewer.qml")));
    // A QML file that fails to load leaves no root object, and exec() would then wait without a
    // window.
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
