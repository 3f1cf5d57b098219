// zentrin-info: prints what a pass package or a bundle of them holds, as text or JSON.

#include "librarywarnings.h"
#include "packagereader.h"
#include "passreport.h"
#include "verification.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTextStream>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Names a source in messages and titles: "a.pkpasses: b.pkpass" for a bundle entry, just the file
// name for a single pass.
QString where(const QString &fileName, const QString &entry)
{
    return entry.isEmpty() ? fileName : fileName + ": "_L1 + entry;
}

} // namespace

// Checks the whole command line, trust anchors included, before it opens a package. It then reads
// the files in order, writes problems and warnings to stderr as it goes, and prints the collected
// reports to stdout at the end.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"zentrin-info"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(ZENTRIN_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Prints the content of Wallet pass packages (.pkpass) and bundles of them (.pkpasses)."_s);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption jsonOption(u"json"_s, u"Print JSON: an object for one pass, else an array."_s);
    const QCommandLineOption languageOption(
        u"lang"_s, u"Read the passes for this language, e.g. de or fr-CA (default: the environment's)."_s,
        u"language"_s);
    parser.addOption(jsonOption);
    parser.addOption(languageOption);
    const QCommandLineOption verifyOption(u"verify"_s,
                                          u"Check each pass's files and signature against the --anchors."_s);
    const QCommandLineOption anchorsOption(
        u"anchors"_s, u"Trust the PEM certificates in this file when verifying; may be repeated."_s, u"file"_s);
    const QCommandLineOption requireVerifiedOption(u"require-verified"_s,
                                                   u"Verify, and exit with status 3 unless every pass is verified."_s);
    parser.addOptions({ verifyOption, anchorsOption, requireVerifiedOption });
    parser.addPositionalArgument(u"files"_s, u"The pass packages or bundles to read."_s, u"file..."_s);
    // A wrong command line exits with 2, like every usage error here; 1 means a file failed.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "zentrin-info: %s See --help.\n", qPrintable(parser.errorText()));
        return 2;
    }
    // parse(), unlike process(), does not act on these options itself. showHelp() and
    // showVersion() end the process, so they also work without a file argument.
    if (parser.isSet(helpOption))
        parser.showHelp();
    if (parser.isSet(versionOption))
        parser.showVersion();

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList fileNames = parser.positionalArguments();
    if (fileNames.isEmpty()) {
        err << "zentrin-info: no file given (see --help)\n";
        return 2;
    }
    if (parser.isSet(languageOption)) {
        const QString language = parser.value(languageOption);
        const QLocale locale(language);
        // QLocale falls back to the C locale for a name it does not know, so C stands for an
        // unknown language here; asking for "C" itself is refused too.
        if (locale.language() == QLocale::C) {
            err << "zentrin-info: unknown language " << language << '\n';
            return 2;
        }
        // Catalogs, dates and amounts all follow the default locale.
        QLocale::setDefault(locale);
    }

    const bool requireVerified = parser.isSet(requireVerifiedOption);
    // Stays empty unless a verifying option is given; --anchors alone does not turn verification
    // on, and its files are then not loaded.
    std::optional<PassVerification> verification;
    if (requireVerified || parser.isSet(verifyOption)) {
        verification.emplace();
        for (const QString &anchors : parser.values(anchorsOption)) {
            if (QString error; !verification->addTrustAnchors(anchors, &error)) {
                err << "zentrin-info: " << error << '\n';
                return 2;
            }
        }
    }

    // Must come before the first readPackage(), whose collectors receive nothing until the handler
    // is in place.
    LibraryWarnings::install();
    bool allVerified = true;
    bool allLoaded = true;
    // Selects an array or a single object for JSON. It depends on the number of arguments and on
    // bundles, not on how many passes loaded, so a bundle with one pass still gives an array.
    bool severalPasses = fileNames.size() > 1;
    QJsonArray reports;
    QStringList texts;
    for (const QString &fileName : fileNames) {
        const PackageContents contents = readPackage(fileName);
        severalPasses = severalPasses || contents.isBundle;
        for (const LoadProblem &problem : contents.problems) {
            // A problem does not stop the loop: the other entries and files are still reported,
            // and the exit status tells of the failure.
            err << where(fileName, problem.entry) << ": " << problem.reason << '\n';
            allLoaded = false;
        }
        for (const LoadedPass &loaded : contents.passes) {
            for (const QString &warning : loaded.warnings)
                err << where(fileName, loaded.entry) << ": warning: " << warning << '\n';
            QJsonObject report = passReport(*loaded.pass);
            report.insert(u"file"_s, fileName);
            if (contents.isBundle)
                report.insert(u"entry"_s, loaded.entry);
            // addResult() stands left of && so that it runs for each pass; the other way round,
            // the first failure would skip it for the passes that follow.
            if (verification)
                allVerified = verification->addResult(fileName, loaded, &report) && allVerified;
            // Comes after addResult(), because verificationText() reads the same report object.
            texts.append(reportText(where(fileName, loaded.entry), report) + verificationText(report));
            reports.append(report);
        }
    }
    // Flushed before any report is written, so that on a shared terminal the messages come first.
    err.flush();

    if (parser.isSet(jsonOption)) {
        // When no pass loaded, the array form still prints an empty array, while the single form
        // prints nothing.
        if (severalPasses)
            out << QJsonDocument(reports).toJson(QJsonDocument::Indented);
        else if (!reports.isEmpty())
            out << QJsonDocument(reports.first().toObject()).toJson(QJsonDocument::Indented);
    } else {
        out << texts.join(u'\n');
    }
    // A failed load outranks a failed verification: with both, the status is 1, not 3.
    if (!allLoaded)
        return 1;
    // With --verify alone, a pass that is not verified leaves the status at 0.
    return requireVerified && !allVerified ? 3 : 0;
}
