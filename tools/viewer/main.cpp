// zentrin-viewer: shows a pass, or each pass of a bundle, as a card; or renders one
// card into a PNG file without a display.

#include "cardwindow.h"

#include <zentrin/pass.h>
#include <zentrin/passes.h>

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Loads the passes of one file, then either draws one of them through a CardWindow and saves the
// picture, or hands the whole list to a QML window and runs the event loop. The command line is
// read twice: a small scan finds what has to be set before QGuiApplication exists, and
// QCommandLineParser does the full parsing and checking afterwards. The vector in main() owns the
// passes while the QML side works with plain pointers to them. main() returns 2 for arguments it
// rejects itself and 1 when loading or drawing fails.
constexpr char screenshotOption[] = "--screenshot";
constexpr char ratioOption[] = "--ratio";

// Options that must take effect before the application object exists.
struct EarlyOptions
{
    bool screenshot = false;
    QByteArray ratio;
};

// Recognises both spellings the parser accepts, "--ratio 2" and "--ratio=2", and takes the last
// one given. Nothing is validated or reported here: a trailing "--ratio" without a value is passed
// over, and the parser deals with it later.
EarlyOptions earlyOptions(int argc, char **argv)
{
    EarlyOptions options;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        const QByteArray ratioAssignment = QByteArray(ratioOption).append('=');
        if (argument == screenshotOption || argument.startsWith(QByteArray(screenshotOption).append('=')))
            options.screenshot = true;
        else if (argument == ratioOption && i + 1 < argc)
            options.ratio = argv[i + 1];
        else if (argument.startsWith(ratioAssignment))
            options.ratio = argument.mid(ratioAssignment.size());
    }
    return options;
}

void fail(const QString &message)
{
    std::fprintf(stderr, "zentrin-viewer: %s\n", qPrintable(message));
}

// Our modules beside the build tree's programs; installed ones are in Qt's own path.
void addBuildTreeImportPath(QQmlEngine &engine)
{
#ifdef ZENTRIN_VIEWER_BUILD_QML_DIR
    // Relative to the program's own directory rather than the working directory, so the
    // application object must exist before this is called.
    const QDir dir(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                   + QLatin1String(ZENTRIN_VIEWER_BUILD_QML_DIR));
    if (dir.exists(QStringLiteral("ambrel/pkpass/view/qmldir")))
        engine.addImportPath(dir.absolutePath());
#else
    Q_UNUSED(engine)
#endif
}

// A pass file, or a bundle of them: every pass that loads, in archive order.
std::vector<std::unique_ptr<Zentrin::Pass>> loadPasses(const QString &fileName, QString *error)
{
    std::vector<std::unique_ptr<Zentrin::Pass>> passes;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1: %2").arg(fileName, file.errorString());
        return passes;
    }
    const QByteArray bytes = file.readAll();
    // A single pass is tried first; only bytes that do not load as one are tried as a bundle.
    if (std::unique_ptr<Zentrin::Pass> pass { Zentrin::Pass::fromData(bytes) }) {
        passes.push_back(std::move(pass));
        return passes;
    }
    const std::unique_ptr<Zentrin::Passes> bundle { Zentrin::Passes::fromData(bytes) };
    if (bundle) {
        const QStringList entries = bundle->entries();
        for (const QString &entry : entries) {
            // Entries that do not load are skipped without a message, so positions in the result
            // count loaded passes: if the second of three entries fails, the third becomes number
            // 2 for --entry.
            if (std::unique_ptr<Zentrin::Pass> pass { Zentrin::Pass::fromData(bundle->passData(entry)) })
                passes.push_back(std::move(pass));
        }
    }
    if (passes.empty())
        *error = QStringLiteral("%1 is neither a pass nor a bundle of passes").arg(fileName);
    return passes;
}

bool parseSize(const QString &text, QSize *size)
{
    // "320" gives 320 by 0, because the missing second group converts to 0, and CardWindow takes a
    // height of 0 as the card's own. "320x400" sets both. Five digits at most keep the numbers
    // within int.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})(?:x(\\d{1,5}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    *size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return size->width() > 0;
}

int screenshot(Zentrin::Pass *pass, bool back, QSize size, const QString &fileName)
{
    QImage image;
    {
        // The card is declared after the engine and so destroyed before it, as its items need the
        // engine. The image is declared outside the block to outlive both.
        QQmlEngine engine;
        addBuildTreeImportPath(engine);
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
    // The target's directory is created if needed, and the format is PNG whatever the file's
    // suffix.
    if (image.isNull() || !QDir().mkpath(QFileInfo(fileName).absolutePath()) || !image.save(fileName, "PNG")) {
        fail(QStringLiteral("cannot write %1").arg(fileName));
        return 1;
    }
    // Only the path goes to standard output; errors go to standard error, so a script can read the
    // result directly.
    std::printf("%s\n", qPrintable(QFileInfo(fileName).absoluteFilePath()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const EarlyOptions early = earlyOptions(argc, argv);
    if (early.screenshot) {
        // No display needed, and the same pixels on every machine.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    // Qt reads this variable while QGuiApplication is constructed, so the value is passed on
    // unchecked and a bad one is rejected only after parsing.
    if (!early.ratio.isEmpty())
        qputenv("QT_SCALE_FACTOR", early.ratio);

    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zentrin-viewer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZENTRIN_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows Wallet passes as cards."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A .pkpass file or a bundle of passes."));
    const QCommandLineOption screenshotFile(QStringLiteral("screenshot"),
                                            QStringLiteral("Render the card into a PNG file and exit."),
                                            QStringLiteral("FILE.png"));
    const QCommandLineOption back(QStringLiteral("back"), QStringLiteral("Show the back of the card."));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Card width in points, and optionally the height (default 320)."),
                                  QStringLiteral("WIDTH[xHEIGHT]"), QStringLiteral("320"));
    // The early scan has already used the value; the option is declared so that the parser accepts
    // it and lists it in the help.
    const QCommandLineOption ratio(QStringLiteral("ratio"),
                                   QStringLiteral("Device pixel ratio of the rendering (default: the screen's)."),
                                   QStringLiteral("RATIO"));
    const QCommandLineOption entry(QStringLiteral("entry"),
                                   QStringLiteral("Which pass of a bundle to render, from 1 (default 1)."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({ screenshotFile, back, size, ratio, entry });
    // Ends the program itself for --help, --version and options it does not know.
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        fail(QStringLiteral("give one pass or bundle file"));
        return 2;
    }
    QSize cardSize;
    if (!parseSize(parser.value(size), &cardSize)) {
        fail(QStringLiteral("--size takes WIDTH or WIDTHxHEIGHT in points"));
        return 2;
    }
    // Text that is not a number converts to 0 and is refused. The negated comparison also refuses
    // NaN, which "<= 0" would let through.
    if (parser.isSet(ratio) && !(parser.value(ratio).toDouble() > 0)) {
        fail(QStringLiteral("--ratio takes a number above 0"));
        return 2;
    }

    QString error;
    // Declared before the QML engine below, so the passes are destroyed after the engine that
    // refers to them.
    const std::vector<std::unique_ptr<Zentrin::Pass>> passes = loadPasses(files.first(), &error);
    if (passes.empty()) {
        fail(error);
        return 1;
    }

    if (parser.isSet(screenshotFile)) {
        bool entryOk = false;
        // Users count from 1 and the vector from 0: with three passes, 1 to 3 are accepted and
        // become 0 to 2.
        const int index = parser.value(entry).toInt(&entryOk);
        if (!entryOk || index < 1 || index > int(passes.size())) {
            fail(QStringLiteral("--entry takes a number from 1 to %1").arg(passes.size()));
            return 2;
        }
        return screenshot(passes[size_t(index - 1)].get(), parser.isSet(back), cardSize, parser.value(screenshotFile));
    }

    QVariantList passList;
    for (const auto &pass : passes)
        passList.append(QVariant::fromValue(static_cast<QObject *>(pass.get())));
    QQmlApplicationEngine engine;
    addBuildTreeImportPath(engine);
    // Initial properties apply to root objects created afterwards, so they must be set before
    // load().
    engine.setInitialProperties(
        { { QStringLiteral("passes"), passList }, { QStringLiteral("cardWidth"), cardSize.width() } });
    engine.load(QUrl(QStringLiteral("qrc:/zentrin/viewer/Viewer.qml")));
    // load() returns nothing; a missing root object is the sign that the QML failed, and without
    // this check the event loop would run with no window.
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
