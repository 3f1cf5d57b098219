// zentrin-info: prints what a pass package or a bundle of them holds, as text or JSON.

#include "calendarexport.h"
#include "folderreader.h"
#include "jsonreportwriter.h"
#include "librarywarnings.h"
#include "packagereader.h"
#include "passreport.h"
#include "relevancereport.h"
#include "safetext.h"
#include "textreportwriter.h"
#include "updatecheck.h"
#include "validation.h"
#include "verification.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Gives the label for problem lines and for the start of a pass: "trip.pkpasses: a.pkpass" for a
// bundle entry, and "a.pkpass" alone when the entry is empty, as it is for a pass file.
QString where(const QString &fileName, const QString &entry)
{
    return entry.isEmpty() ? fileName : fileName + ": "_L1 + entry;
}

// One line of the error output; what a pass or its file name holds is escaped.
void reportProblem(QTextStream &err, const QString &place, const QString &message)
{
    // Place and message are escaped together as one string; the line end is added after that,
    // outside the escaping.
    err << terminalText(QString(place + ": "_L1 + message)) << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    // libzip turns each member's time into a time_t with mktime(), which reads
    // /etc/localtime again on every call while TZ is unset; naming that same file
    // lets the C library read it once. Qt takes this value for the system zone.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"zentrin-info"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(ZENTRIN_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Prints the content of Wallet pass packages (.pkpass) and bundles of them (.pkpasses)."_s);
    // These calls only register the two options. Since parse() is used below and not process(),
    // main() has to test for them itself.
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
    const QCommandLineOption validateOption(
        u"validate"_s, u"List what is wrong with each pass package, and how badly; exit with 1 on an error."_s);
    parser.addOptions({ verifyOption, anchorsOption, requireVerifiedOption, validateOption });
    const QCommandLineOption decodeImagesOption(
        u"decode-images"_s,
        u"Decode every picture to find those that do not decode (slow); by default the "
        u"pictures are listed from their headers."_s);
    parser.addOption(decodeImagesOption);
    // Each helper registers its own options and returns the handles that are given back to it
    // after parsing. Both must run before parse(), which would otherwise reject their options as
    // unknown.
    const UpdateCheckOptions updateOptions = UpdateCheck::addOptions(parser);
    const RelevanceOptions relevanceOptions = RelevanceReport::addOptions(parser);
    const QCommandLineOption icsOption(
        u"ics"_s, u"Print one iCalendar (.ics) of the passes' calendar events instead of the report."_s);
    parser.addOption(icsOption);
    parser.addPositionalArgument(
        u"files"_s, u"The pass packages or bundles to read, or folders of them (most relevant pass first)."_s,
        u"file..."_s);
    // A wrong command line exits with 2, like every usage error here; 1 means a file failed.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "zentrin-info: %s See --help.\n", qPrintable(parser.errorText()));
        return 2;
    }
    // showHelp() and showVersion() end the process with status 0 and do not return, so both work
    // without a file name as long as they come before the check for one.
    if (parser.isSet(helpOption))
        parser.showHelp();
    if (parser.isSet(versionOption))
        parser.showVersion();

    // The stream buffers its text and flushes it when destroyed, so the early returns below need
    // no flush of their own.
    QTextStream err(stderr);
    const QStringList fileNames = parser.positionalArguments();
    if (fileNames.isEmpty()) {
        err << "zentrin-info: no file given (see --help)\n";
        return 2;
    }
    if (parser.isSet(languageOption)) {
        const QString language = parser.value(languageOption);
        const QLocale locale(language);
        // QLocale falls back to the C locale for a name it cannot match, which is how an unknown
        // language shows. Asking for "C" itself is refused too.
        if (locale.language() == QLocale::C) {
            err << "zentrin-info: unknown language " << language << '\n';
            return 2;
        }
        // Catalogs, dates and amounts all follow the default locale.
        QLocale::setDefault(locale);
    }

    // A mode of its own that ends inside this block: 2 for a usage error, else 0 or 1 from run().
    // None of the readers and writers set up below take part.
    if (parser.isSet(validateOption)) {
        if (parser.isSet(verifyOption) || parser.isSet(requireVerifiedOption) || parser.isSet(languageOption)) {
            err << "zentrin-info: --validate goes with --json and --anchors only\n";
            return 2;
        }
        PassValidation validation;
        for (const QString &anchors : parser.values(anchorsOption)) {
            if (QString error; !validation.addTrustAnchors(anchors, &error)) {
                err << "zentrin-info: " << error << '\n';
                return 2;
            }
        }
        // What the loader logs while validating is in the findings already.
        LibraryWarnings::install();
        // Must live until run() has returned: while it does, the library's messages are collected
        // here instead of going on to the previous handler.
        const LibraryWarnings inFindings;
        return validation.run(fileNames, parser.isSet(jsonOption), stdout) ? 0 : 1;
    }

    // --require-verified turns verification on by itself; --verify need not be given as well.
    const bool requireVerified = parser.isSet(requireVerifiedOption);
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

    // Whether this holds a value after the call decides, for each pass, between the update check's
    // result and the full report.
    std::optional<UpdateCheck> updateCheck;
    if (QString error; !UpdateCheck::fromCommandLine(parser, updateOptions, anchorsOption, &updateCheck, &error)) {
        err << "zentrin-info: " << error << '\n';
        return 2;
    }

    RelevanceReport relevance;
    if (QString error; !relevance.readCommandLine(parser, relevanceOptions, &error)) {
        err << "zentrin-info: " << error << '\n';
        return 2;
    }

    std::optional<CalendarExport> calendar;
    if (parser.isSet(icsOption)) {
        // `verification` is also set by --require-verified, so that option is refused here as
        // well.
        if (parser.isSet(jsonOption) || updateCheck || verification) {
            err << "zentrin-info: --ics prints a calendar, not a report: it goes with no --json, --verify or "
                   "--check-update\n";
            return 2;
        }
        calendar.emplace();
    }

    // Needed before the first PackageReader, whose constructor already collects messages. A second
    // call would store handleMessage() as its own previous handler and make it call itself without
    // end; the call for --validate is no second one, as that branch returns.
    LibraryWarnings::install();
    std::unique_ptr<ReportWriter> writer;
    if (parser.isSet(jsonOption))
        writer = std::make_unique<JsonReportWriter>(stdout);
    else
        writer = std::make_unique<TextReportWriter>(stdout);
    // These three start true and can only be cleared, so one failing pass decides the exit status
    // whatever follows it.
    bool allVerified = true;
    bool allChecked = true;
    bool allLoaded = true;
    bool severalPasses = fileNames.size() > 1;
    // Handles one entry in a fixed order: duplicates and failed loads leave early and do not reach
    // the writer, warnings go to the error output, and then the pass goes either to the calendar
    // or to the writer.
    const auto report = [&](const QString &fileName, bool inBundle, const PackageEntry &loaded) {
        const QString place = where(fileName, loaded.entry);
        // The same pass as another file's: no failure, as in a collection.
        if (!loaded.duplicateOf.isEmpty()) {
            reportProblem(err, place, "duplicate of "_L1 + QFileInfo(loaded.duplicateOf).fileName() + ", left out"_L1);
            return;
        }
        if (!loaded.pass) {
            reportProblem(err, place, loaded.problem);
            allLoaded = false;
            return;
        }
        for (const QString &warning : std::as_const(loaded.warnings))
            reportProblem(err, place, "warning: "_L1 + warning);
        if (calendar) {
            calendar->add(*loaded.pass, place, err);
            return;
        }
        // Sends the buffered problem lines out before the writer goes on; otherwise they could
        // appear long after the pass they belong to.
        err.flush();
        // A bundle's first pass comes here before the file loop has looked at isBundle(), and
        // startDocument() must know by now whether an array is needed.
        severalPasses = severalPasses || inBundle;
        writer->startDocument(severalPasses);
        writer->beginPass(place);
        writer->member(u"file"_s, fileName, {});
        if (inBundle)
            writer->member(u"entry"_s, loaded.entry, {});
        // The call stands left of && on purpose, here and for the verification: the other way
        // round, one failure would stop later passes from being checked and their results from
        // being written.
        if (updateCheck)
            allChecked = updateCheck->writeResult(fileName, inBundle, *loaded.pass, *writer) && allChecked;
        else
            writePassReport(*loaded.pass, *writer,
                            parser.isSet(decodeImagesOption) ? PictureCheck::Decode : PictureCheck::Headers);
        if (!updateCheck)
            relevance.write(*loaded.pass, *writer);
        if (verification)
            allVerified = verification->writeResult(fileName, loaded.packageData, *writer) && allVerified;
        writer->endPass();
    };
    for (const QString &fileName : fileNames) {
        // next() resets this entry before anything else, so only one pass is held at a time, and
        // after the last call it keeps nothing that belongs to the reader.
        PackageEntry loaded;
        // A folder is reported as a collection lists it, most relevant pass first.
        if (QFileInfo(fileName).isDir()) {
            // Set before reading, so a folder gives a JSON array even when it holds one pass or
            // none.
            severalPasses = true;
            FolderReader folder(fileName);
            QString file;
            bool inBundle = false;
            while (folder.next(&loaded, &file, &inBundle))
                report(file, inBundle, loaded);
            continue;
        }
        PackageReader reader(fileName);
        while (reader.next(&loaded))
            report(fileName, reader.isBundle(), loaded);
        // Only final once next() has returned false: an archive in which no pass turns up gets its
        // failure at the very end, as one line for the whole file.
        if (!reader.failure().isEmpty()) {
            reportProblem(err, fileName, reader.failure());
            allLoaded = false;
        }
        // Covers a bundle in which no pass loaded, as the lambda then returned before updating the
        // flag.
        severalPasses = severalPasses || reader.isBundle();
    }
    err.flush();
    if (calendar) {
        calendar->write(stdout);
        return allLoaded ? 0 : 1;
    }
    // If no pass reached the writer, this still opens the array for finish() to close.
    if (severalPasses)
        writer->startDocument(true);
    writer->finish();

    // A failed load or update check outranks a failed verification: with one unreadable file and
    // one unverified pass the status is 1, not 3.
    if (!allLoaded || !allChecked)
        return 1;
    // With --verify alone, an unverified pass shows in the report but leaves the status at 0.
    return requireVerified && !allVerified ? 3 : 0;
}
