/*
 * Runs a command-line pass inspector on pass packages and checks its exit code, standard output
 * and error output. Most tests are table-driven: a `_data` slot adds rows, and the slot of the
 * same name fetches one row, typically starts the tool through runInfo(), and compares the JSON
 * report or the readable summary with the row. Expected values are literals, texts computed with
 * QLocale or the library's FieldFormatter, or data read straight from the samples. Inputs that the
 * samples do not offer are written into one temporary directory shared by the tests, so their file
 * names must not collide. The tests expect exit code 0 when everything was read, 1 when an input
 * failed and 2 for a wrong command line.
 */
#include "packagebuilder.h"
#include "testimage.h"
#include "toolrun.h"

#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// The inspector with the user-interface language `language` and American formats.
ToolRun runInfo(const QStringList &arguments, const QString &language = u"en_US"_s)
{
    // ZENTRIN_INFO has to expand to a string literal, since QStringLiteral takes nothing else.
    return runTool(QStringLiteral(ZENTRIN_INFO), arguments, toolEnvironment(language));
}

// Path of a packaged sample. The tool gets this text as its argument, and several tests compare it
// character by character with the "file" member of the report, so both sides have to build it
// here.
QString sample(const QString &fileName)
{
    return QStringLiteral(SAMPLE_PASSES_DIR "/") + fileName;
}

// A sample's field value as the formatter gives it in that language and zone (the
// inspector's is the environment's, as this process's).
QString formatted(const QString &fileName, const QString &key, const QString &language,
                  const QTimeZone &zone = QTimeZone())
{
    const std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromFile(sample(fileName)));
    // The data functions call this while their rows are being built. A sample that does not load
    // therefore gives a marker text, which then appears as the expected value of the failing
    // comparison, instead of a null pointer being used.
    if (!pass)
        return u"(no sample)"_s;
    Zentrin::FieldFormatter formatter { QLocale(language) };
    // summaryLanguages_data() leaves the zone out, while jsonValues() passes the same zone that it
    // puts into the tool's TZ variable.
    formatter.setTimeZone(zone);
    return formatter.text(pass->field(key));
}

// The unpackaged pass.json of a sample, named without a suffix. A file that cannot be opened or
// does not hold a JSON object gives an empty object, so a member read from it is an empty string;
// tokenIsNeverPrinted() stops at such a token by its length check.
QJsonObject sourcePassJson(const QString &sampleName)
{
    QFile file(QStringLiteral(SAMPLE_SOURCES_DIR "/") + sampleName + u"/pass.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The first field with this key in one section of the report, for example the "gate" field of
// "header". A missing section reads as an empty array, so that case and an unknown key both give
// an empty object, whose members then fail the caller's comparisons as empty strings.
QJsonObject fieldByKey(const QJsonObject &report, const QString &section, const QString &key)
{
    for (const QJsonValue &field : report["fields"_L1][section].toArray()) {
        if (field["key"_L1].toString() == key)
            return field.toObject();
    }
    return {};
}

// The formats in the order of the report, so that comparing lists checks the order too: the
// boarding pass has to give PDF417 before Aztec.
QStringList barcodeFormats(const QJsonObject &report)
{
    QStringList formats;
    for (const QJsonValue &barcode : report["barcodes"_L1].toArray())
        formats.append(barcode["format"_L1].toString());
    return formats;
}

// Every member of a ZIP file, by name.
QMap<QString, QByteArray> zipMembers(const QString &fileName)
{
    // A QMap keeps its keys sorted, as QJsonObject does, which lets sampleManifests() compare the
    // two key lists directly.
    QMap<QString, QByteArray> members;
    // The null last argument means that no error code is wanted. An archive that does not open
    // gives an empty map, which the caller notices by the missing pass.json.
    zip_t *archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return members;
    // libzip counts entries in a signed type but indexes them with an unsigned one, hence the
    // casts in the loop.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        // An entry without readable data about it is left out, and so shows up as a difference
        // between the manifest's names and the archive's.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        // stat.size is the uncompressed size. The buffer may start uninitialised because it is
        // stored only after a read has filled it completely.
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        if (zip_file_t *member = zip_fopen_index(archive, zip_uint64_t(i), 0)) {
            // zip_fread() returns -1 on an error and may return fewer bytes than asked for; in
            // both cases the member is left out rather than stored with undefined bytes.
            if (zip_fread(member, bytes.data(), stat.size) == zip_int64_t(stat.size))
                members.insert(QString::fromUtf8(stat.name), bytes);
            zip_fclose(member);
        }
    }
    // The map holds copies of the names and contents, so it stays valid after the archive is
    // closed.
    zip_close(archive);
    return members;
}

// Base names shared by the tests that go through the samples one by one; each use appends
// ".pkpass". A name added here needs a packaged sample, or initTestCase() fails.
const QString sampleNames[] = { u"boarding"_s, u"event"_s, u"coupon"_s, u"storecard"_s, u"generic"_s };

} // namespace

// Qt Test finds the private slots by name through the meta-object and runs them in the order
// declared here, wherever they are defined. A slot with a `_data` partner runs once for each row
// that the partner adds. Because Q_OBJECT stands in a .cpp file, the moc output has to be included
// at the end of it.
class tst_Info : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void samples_data();
    void samples();
    void sampleManifests_data();
    void sampleManifests();
    void languages_data();
    void languages();
    void bundle();
    void picturesFromHeaders_data();
    void picturesFromHeaders();
    void textOutput();
    void jsonValues_data();
    void jsonValues();
    void summaryLanguages_data();
    void summaryLanguages();
    void brokenInputs_data();
    void brokenInputs();
    void unopenableFiles_data();
    void unopenableFiles();
    void oversizedFileIsNotRead();
    void repairedPassLoadsWithWarning();
    void passTextsThroughTheCatalog();
    void tokenIsNeverPrinted_data();
    void tokenIsNeverPrinted();
    void commandLineErrors_data();
    void commandLineErrors();

private:
    // Created with the test object, so the `_data` slots can use it too, and removed with its
    // contents when the object is destroyed. Files of earlier tests and rows stay in it until
    // then.
    QTemporaryDir m_dir;
    QString writeFile(const QString &name, const QByteArray &bytes);
};

// Writes a file below m_dir and returns its full path, or an empty string if it cannot be opened
// or is written short. An existing file of that name is replaced. A sub-directory in the name has
// to exist already, which is why picturesFromHeaders() calls mkpath() first.
QString tst_Info::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // Returning destroys the QFile, which flushes and closes it, so a tool started by the caller
    // afterwards finds the content on disk.
    return path;
}

// Checks what the other tests build on: the temporary directory, the tool and the single samples.
// If one of them is missing, Qt Test runs none of the other tests, so the cause is reported once
// instead of as a series of failed runs.
void tst_Info::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(ZENTRIN_INFO)), ZENTRIN_INFO);
    for (const QString &name : sampleNames)
        QVERIFY2(QFile::exists(sample(name + u".pkpass"_s)), qPrintable(name));
}

// One row for each sample with the values its report has to show. The values of a row must follow
// the columns in order and type, because Qt Test checks each streamed value against the type of
// its column.
void tst_Info::samples_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("type");
    // A JSON value rather than a string, so that a row can ask for null: only the boarding pass
    // has a transit type.
    QTest::addColumn<QJsonValue>("transitType");
    QTest::addColumn<QString>("organization");
    // Section and key pick the single field of the sample whose label and value are checked.
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("barcodes");
    // Maps a picture's role to the list of its densities: an icon with [1, 2, 3] is packaged at
    // 1x, 2x and 3x.
    QTest::addColumn<QJsonObject>("images");
    QTest::addColumn<QStringList>("catalogs");
    QTest::addColumn<bool>("voided");
    QTest::addColumn<bool>("hasToken");
    QTest::addColumn<QJsonValue>("updateUrl");

    // The amount is formatted by QLocale instead of being written out, since its exact text
    // depends on the locale data of the Qt in use.
    const QLocale american(u"en_US"_s);
    // The row with a transit type, catalogs and more than one barcode. The last two parts of its
    // update address are the pass type identifier and the serial number.
    QTest::addRow("boarding pass by air, with two catalogs and a token")
        << u"boarding.pkpass"_s << u"BoardingPass"_s << QJsonValue(u"Air"_s) << u"Example Air"_s << u"header"_s
        << u"gate"_s << u"Gate"_s << u"B22"_s << QStringList { u"PDF417"_s, u"Aztec"_s }
        << QJsonObject { { u"icon"_s, QJsonArray { 1, 2, 3 } },
                         { u"logo"_s, QJsonArray { 1, 2 } },
                         { u"footer"_s, QJsonArray { 1, 2 } } }
        << QStringList { u"de"_s, u"fr"_s } << false << true
        << QJsonValue(u"https://passes.example.org/air/v1/passes/pass.org.example.air.boarding/EXA-20250614-017C"_s);
    QTest::addRow("event ticket with a strip at two densities")
        << u"event.pkpass"_s << u"EventTicket"_s << QJsonValue() << u"Example Hall"_s << u"auxiliary"_s << u"seat"_s
        << u"Seat"_s << u"12"_s << QStringList { u"QR"_s }
        << QJsonObject { { u"icon"_s, QJsonArray { 1, 2 } },
                         { u"logo"_s, QJsonArray { 1, 2 } },
                         { u"strip"_s, QJsonArray { 1, 2 } } }
        << QStringList() << false << false << QJsonValue();
    // The only row that expects a voided pass. Its one barcode still has to appear in the report's
    // "barcodes" array, as a list with a single entry.
    QTest::addRow("voided coupon with the single barcode form")
        << u"coupon.pkpass"_s << u"Coupon"_s << QJsonValue() << u"Example Bakery"_s << u"primary"_s << u"offer"_s
        << u"Off every loaf"_s << u"20%"_s << QStringList { u"Code128"_s }
        << QJsonObject { { u"icon"_s, QJsonArray { 1 } },
                         { u"logo"_s, QJsonArray { 1, 2 } },
                         { u"strip"_s, QJsonArray { 1 } } }
        << QStringList() << true << false << QJsonValue();
    // The strip's [2] is a density, not a count: the picture exists at 2x and has no 1x version.
    QTest::addRow("store card with a currency amount and a strip only at 2x")
        << u"storecard.pkpass"_s << u"StoreCard"_s << QJsonValue() << u"Example Books"_s << u"header"_s << u"balance"_s
        << u"Balance"_s << american.toCurrencyString(23.5, u"EUR"_s) << QStringList { u"QR"_s }
        << QJsonObject { { u"icon"_s, QJsonArray { 1, 2 } },
                         { u"logo"_s, QJsonArray { 1 } },
                         { u"strip"_s, QJsonArray { 2 } } }
        << QStringList() << false << true
        << QJsonValue(u"https://passes.example.org/books/v1/passes/pass.org.example.books.card/BOOKS-7731-0042"_s);
    QTest::addRow("generic pass with a thumbnail")
        << u"generic.pkpass"_s << u"Generic"_s << QJsonValue() << u"Example Library"_s << u"auxiliary"_s << u"loans"_s
        << u"Loans"_s << u"3"_s << QStringList { u"Aztec"_s }
        << QJsonObject { { u"icon"_s, QJsonArray { 1, 2, 3 } },
                         { u"logo"_s, QJsonArray { 1 } },
                         { u"thumbnail"_s, QJsonArray { 1, 2 } } }
        << QStringList() << false << false << QJsonValue();
}

// Compares the JSON report of one sample with its row, member by member.
void tst_Info::samples()
{
    QFETCH(QString, fileName);
    QFETCH(QString, type);
    QFETCH(QJsonValue, transitType);
    QFETCH(QString, organization);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QStringList, barcodes);
    QFETCH(QJsonObject, images);
    QFETCH(QStringList, catalogs);
    QFETCH(bool, voided);
    QFETCH(bool, hasToken);
    QFETCH(QJsonValue, updateUrl);

    const ToolRun run = runInfo({ u"--json"_s, sample(fileName) });
    QCOMPARE(run.exitCode, 0);
    // Warnings go to the error output even when a pass loads, as repairedPassLoadsWithWarning()
    // shows, so this also demands that the samples load without one.
    QCOMPARE(run.err, QByteArray());
    // A single package that is not a bundle gives a bare object. Bundles, folders and several
    // files give an array, for which this check would fail.
    QVERIFY(run.json().isObject());
    const QJsonObject report = run.json().object();
    QCOMPARE(report["file"_L1].toString(), sample(fileName));
    // "entry" names a member of a bundle. For a plain package it has to be absent, and a null
    // value would not pass.
    QVERIFY(!report.contains("entry"_L1));
    QCOMPARE(report["type"_L1].toString(), type);
    // A missing member reads as Undefined, which differs from the Null of the row. The tool
    // therefore has to write "transitType" as null instead of leaving it out; the same holds for
    // "updateUrl" below.
    QCOMPARE(report["transitType"_L1], transitType);
    QCOMPARE(report["organizationName"_L1].toString(), organization);
    const QJsonObject field = fieldByKey(report, section, key);
    QCOMPARE(field["label"_L1].toString(), label);
    QCOMPARE(field["value"_L1].toString(), value);
    QCOMPARE(barcodeFormats(report), barcodes);
    QCOMPARE(report["images"_L1].toObject(), images);
    // Turned into a string list, so the order of the catalogs counts as well: "de" before "fr".
    QCOMPARE(report["catalogs"_L1].toVariant().toStringList(), catalogs);
    // The environment asks for English, which no sample has a catalog for.
    QCOMPARE(report["language"_L1], QJsonValue(QJsonValue::Null));
    QCOMPARE(report["voided"_L1].toBool(), voided);
    QCOMPARE(report["hasAuthenticationToken"_L1].toBool(), hasToken);
    QCOMPARE(report["updateUrl"_L1], updateUrl);
}

void tst_Info::sampleManifests_data()
{
    QTest::addColumn<QString>("fileName");
    for (const QString &name : sampleNames)
        QTest::addRow("%s", qPrintable(name)) << name + u".pkpass"_s;
}

// Starts no tool: it checks that each sample is consistent in itself, by comparing its manifest
// with the members that libzip finds in the archive.
void tst_Info::sampleManifests()
{
    QFETCH(QString, fileName);
    QMap<QString, QByteArray> members = zipMembers(sample(fileName));
    QVERIFY(members.contains(u"pass.json"_s));
    // take() removes manifest.json from the map as it returns the bytes, because a manifest does
    // not list itself. Without that member the result is an empty object, which the next check
    // catches.
    const QJsonObject manifest = QJsonDocument::fromJson(members.take(u"manifest.json"_s)).object();
    QVERIFY(!manifest.isEmpty());
    // Every other member, and nothing else, with its SHA-1 in hexadecimal.
    QCOMPARE(manifest.keys(), members.keys());
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        // toHex() writes lower-case digits, so the manifest has to use lower case too.
        const QString digest
            = QString::fromLatin1(QCryptographicHash::hash(it.value(), QCryptographicHash::Sha1).toHex());
        QCOMPARE(manifest[it.key()].toString(), digest);
    }
}

// The language can come from the environment or from --lang, and it affects the texts and the
// dates separately. Each row gives both sources, the catalog that has to be chosen, three texts
// from it and the locale of the dates.
void tst_Info::languages_data()
{
    QTest::addColumn<QString>("environmentLanguage");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QJsonValue>("language");
    QTest::addColumn<QString>("gate");
    QTest::addColumn<QString>("gateChange");
    QTest::addColumn<QString>("barcodeText");
    // Without --lang the dates stay American whatever the environment's language is; with --lang
    // they follow the option, even if the pass has no catalog for it.
    QTest::addColumn<QString>("dateLocale");

    // A null language in the report means that no catalog was used and the texts are those of
    // pass.json.
    const QJsonValue none(QJsonValue::Null);
    const QJsonValue german(u"de"_s);
    const QJsonValue french(u"fr"_s);
    QTest::addRow("English environment, texts of pass.json")
        << u"en_US"_s << QStringList() << none << u"Gate"_s << u"Gate changed to B22"_s << u"Booking EXA123"_s
        << u"en_US"_s;
    QTest::addRow("German by LANGUAGE, dates by LC_ALL")
        << u"de_DE"_s << QStringList() << german << u"Flugsteig"_s << u"Neuer Flugsteig: B22"_s << u"Buchung EXA123"_s
        << u"en_US"_s;
    QTest::addRow("German by --lang, dates too")
        << u"en_US"_s << QStringList { u"--lang"_s, u"de"_s } << german << u"Flugsteig"_s << u"Neuer Flugsteig: B22"_s
        << u"Buchung EXA123"_s << u"de"_s;
    // A region does not prevent a match: "de-DE" finds the catalog "de", while the date is
    // formatted for de_DE. The French environment has no effect here.
    QTest::addRow("--lang wins over LANGUAGE")
        << u"fr_FR"_s << QStringList { u"--lang"_s, u"de-DE"_s } << german << u"Flugsteig"_s
        << u"Neuer Flugsteig: B22"_s << u"Buchung EXA123"_s << u"de_DE"_s;
    QTest::addRow("French from the UTF-16 catalog")
        << u"en_US"_s << QStringList { u"--lang"_s, u"fr"_s } << french << u"Porte"_s << u"Nouvelle porte : B22"_s
        << u"Réservation EXA123"_s << u"fr"_s;
    // The list is tried from left to right: there is no Italian catalog, so French is taken
    // although German would be available too.
    QTest::addRow("first of several languages with a catalog")
        << u"it:fr:de"_s << QStringList() << french << u"Porte"_s << u"Nouvelle porte : B22"_s
        << u"Réservation EXA123"_s << u"en_US"_s;
    // Italian is a known language without a catalog in this pass, so the texts fall back to
    // pass.json without an error and the exit code stays 0.
    QTest::addRow("no catalog for the language")
        << u"en_US"_s << QStringList { u"--lang"_s, u"it"_s } << none << u"Gate"_s << u"Gate changed to B22"_s
        << u"Booking EXA123"_s << u"it"_s;
}

void tst_Info::languages()
{
    QFETCH(QString, environmentLanguage);
    QFETCH(QStringList, options);
    QFETCH(QJsonValue, language);
    QFETCH(QString, gate);
    QFETCH(QString, gateChange);
    QFETCH(QString, barcodeText);
    QFETCH(QString, dateLocale);

    // Twice: the second file must be read for the same language as the first.
    const QString boarding = sample(u"boarding.pkpass"_s);
    const ToolRun run = runInfo(options + QStringList { u"--json"_s, boarding, boarding }, environmentLanguage);
    QCOMPARE(run.exitCode, 0);
    const QJsonArray reports = run.json().array();
    // Checked before the loop, which would pass without comparing anything if the array were
    // empty.
    QCOMPARE(reports.size(), 2);
    // The moment is converted to the zone of this process, which the tool shares. With a local
    // zone of UTC, 07:10 at +02:00 becomes 05:10.
    const QString expectedDate
        = QLocale(dateLocale)
              .toString(QDateTime::fromString(u"2025-06-14T07:10:00+02:00"_s, Qt::ISODate).toLocalTime(),
                        QLocale::LongFormat);
    for (const QJsonValue &value : reports) {
        const QJsonObject report = value.toObject();
        QCOMPARE(report["language"_L1], language);
        const QJsonObject gateField = fieldByKey(report, u"header"_s, u"gate"_s);
        QCOMPARE(gateField["label"_L1].toString(), gate);
        // Both members are expected with the value already in place, such as "Neuer Flugsteig:
        // B22".
        QCOMPARE(gateField["changeMessage"_L1].toString(), gateChange);
        QCOMPARE(gateField["formattedChangeMessage"_L1].toString(), gateChange);
        QCOMPARE(report["barcodes"_L1][0]["alternativeText"_L1].toString(), barcodeText);
        // The "iso" member keeps the offset that the pass was written with, while "text" is
        // converted to the local zone.
        QCOMPARE(report["relevantDate"_L1]["iso"_L1].toString(), u"2025-06-14T07:10:00+02:00"_s);
        QCOMPARE(report["relevantDate"_L1]["text"_L1].toString(), expectedDate);
        // Not translated by any catalog.
        QCOMPARE(report["description"_L1].toString(), u"Boarding pass, Berlin to Lisbon"_s);
    }
}

// A bundle is one file that holds several passes. Each of them gets its own report, in which
// "file" is the bundle and "entry" the name of the member; the summary joins the two in its
// heading.
void tst_Info::bundle()
{
    const QString bundle = sample(u"samples.pkpasses"_s);
    const ToolRun run = runInfo({ u"--json"_s, bundle });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // A bundle gives an array even when it is the only file.
    QVERIFY(run.json().isArray());
    QStringList entries;
    QStringList types;
    for (const QJsonValue &report : run.json().array()) {
        QCOMPARE(report["file"_L1].toString(), bundle);
        entries.append(report["entry"_L1].toString());
        types.append(report["type"_L1].toString());
    }
    // The order counts. It is alphabetical by member name and differs from the order of
    // sampleNames.
    QCOMPARE(entries,
             QStringList({ u"boarding.pkpass"_s, u"coupon.pkpass"_s, u"event.pkpass"_s, u"generic.pkpass"_s,
                           u"storecard.pkpass"_s }));
    QCOMPARE(types, QStringList({ u"BoardingPass"_s, u"Coupon"_s, u"EventTicket"_s, u"Generic"_s, u"StoreCard"_s }));

    const ToolRun text = runInfo({ bundle });
    QCOMPARE(text.exitCode, 0);
    // The first heading has to open the output. The later one is searched with a newline in front,
    // which ties it to the start of a line.
    QVERIFY(text.out.startsWith((bundle + u": boarding.pkpass\n"_s).toUtf8()));
    QVERIFY(text.out.contains((u"\n"_s + bundle + u": storecard.pkpass\n"_s).toUtf8()));
}

// The readable summary shows what --json shows.
void tst_Info::textOutput()
{
    for (const QString &name : sampleNames) {
        const QString fileName = sample(name + u".pkpass"_s);
        // The JSON report of the same file and language supplies the expected texts here. The
        // values themselves are checked in samples() and jsonValues().
        const ToolRun json = runInfo({ u"--json"_s, u"--lang"_s, u"de"_s, fileName });
        const ToolRun text = runInfo({ u"--lang"_s, u"de"_s, fileName });
        QCOMPARE(text.exitCode, 0);
        const QString output = QString::fromUtf8(text.out);
        const QJsonObject report = json.json().object();
        QVERIFY(output.startsWith(fileName + u'\n'));
        // A key that the report lacks reads as an empty string, which contains() finds in any
        // text, so a sample without one of these texts, such as a logo text, passes.
        for (const auto key : { "organizationName"_L1, "description"_L1, "serialNumber"_L1, "logoText"_L1 })
            QVERIFY2(output.contains(report[key].toString()), qPrintable(key));
        const QJsonObject fields = report["fields"_L1].toObject();
        for (auto section = fields.constBegin(); section != fields.constEnd(); ++section) {
            for (const QJsonValue &field : section.value().toArray()) {
                // Looks for one whole line: indentation, label, at least one space, value, end of
                // line, as in "Flugsteig" followed by "B22". Labels and values are escaped because
                // dots, brackets or currency signs would otherwise act as pattern characters.
                const QRegularExpression shown(
                    u"^ +"_s + QRegularExpression::escape(field["label"_L1].toString()) + u" +"_s
                        + QRegularExpression::escape(field["formattedValue"_L1].toString()) + u'$',
                    QRegularExpression::MultilineOption);
                QVERIFY2(shown.match(output).hasMatch(), qPrintable(field["key"_L1].toString()));
            }
        }
        for (const QJsonValue &barcode : report["barcodes"_L1].toArray())
            QVERIFY(output.contains(barcode["message"_L1].toString()));
        // Passes without a relevant date have no object here and are skipped.
        if (report["relevantDate"_L1].isObject())
            QVERIFY(output.contains(report["relevantDate"_L1]["text"_L1].toString()));
        if (report["updateUrl"_L1].isString())
            QVERIFY(output.contains(report["updateUrl"_L1].toString()));
        // The label and its "ja" or "nein" are German because of --lang; only the coupon has to
        // show "ja".
        const QRegularExpression voided(u"^ +Entwertet +"_s + (report["voided"_L1].toBool() ? u"ja$"_s : u"nein$"_s),
                                        QRegularExpression::MultilineOption);
        QVERIFY(voided.match(output).hasMatch());
    }
}

// Each field's value three ways: as pass.json writes it, as the specified display
// string, and as the formatter gives it in the environment's time zone.
void tst_Info::jsonValues_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // The JSON type is part of the comparison: the amount has to be the number 23.5, and the
    // string "23.5" would fail.
    QTest::addColumn<QJsonValue>("rawValue");
    QTest::addColumn<QString>("displayString");

    const QLocale american(u"en_US"_s);
    // Parsing keeps the +02:00 offset and nothing converts it afterwards, so the expected display
    // string shows 07:10 in any zone.
    QTest::addRow("departure") << u"boarding.pkpass"_s << u"auxiliary"_s << u"boarding"_s
                               << QJsonValue(u"2025-06-14T07:10:00+02:00"_s)
                               << american.toString(QDateTime::fromString(u"2025-06-14T07:10:00+02:00"_s, Qt::ISODate),
                                                    QLocale::ShortFormat);
    QTest::addRow("amount") << u"storecard.pkpass"_s << u"header"_s << u"balance"_s << QJsonValue(23.5)
                            << american.toCurrencyString(23.5, u"EUR"_s);
    // The display string has no grouping separator: 1250 stays "1250", not "1,250".
    QTest::addRow("number") << u"storecard.pkpass"_s << u"secondary"_s << u"points"_s << QJsonValue(1250) << u"1250"_s;
    // The raw value keeps the two spaces at either end, while the display string is trimmed.
    QTest::addRow("text as written") << u"event.pkpass"_s << u"secondary"_s << u"venue"_s
                                     << QJsonValue(u"  Main Hall  "_s) << u"Main Hall"_s;
}

void tst_Info::jsonValues()
{
    QFETCH(QString, fileName);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QJsonValue, rawValue);
    QFETCH(QString, displayString);

    // The two zones lie so far apart that the date differs as well: 07:10 at +02:00 on 14 June is
    // 14:10 that day in Tokyo, but 22:10 on 13 June in Los Angeles. A tool that ignored TZ could
    // not satisfy both runs.
    for (const char *zone : { "Asia/Tokyo", "America/Los_Angeles" }) {
        QProcessEnvironment environment = toolEnvironment();
        // TZ is set only in the environment handed to the tool. This process keeps its own zone,
        // so the expected texts below name the zone explicitly.
        environment.insert(u"TZ"_s, QLatin1String(zone));
        const ToolRun run = runTool(QStringLiteral(ZENTRIN_INFO), { u"--json"_s, sample(fileName) }, environment);
        QCOMPARE(run.exitCode, 0);
        const QJsonObject field = fieldByKey(run.json().object(), section, key);
        QCOMPARE(field["rawValue"_L1], rawValue);
        QCOMPARE(field["formattedValue"_L1].toString(),
                 formatted(fileName, key, u"en_US"_s, QTimeZone(QByteArray(zone))));
        // The specified display string shows a date in its own offset, in any zone.
        QCOMPARE(field["value"_L1].toString(), displayString);
        // Pass-level dates are written as the pass gives them, and read in the environment's zone.
        const QJsonValue relevant = run.json().object()["relevantDate"_L1];
        // Not every pass has a relevant date; without one this part is skipped.
        if (relevant.isObject()) {
            // The written text is parsed from the report itself and then converted, so "iso" and
            // "text" have to denote the same moment.
            const QDateTime written = QDateTime::fromString(relevant["iso"_L1].toString(), Qt::ISODate);
            QCOMPARE(
                relevant["text"_L1].toString(),
                QLocale(u"en_US"_s).toString(written.toTimeZone(QTimeZone(QByteArray(zone))), QLocale::LongFormat));
        }
    }
}

// Lines of the summary, label and value, for each sample in English and German.
void tst_Info::summaryLanguages_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("language");
    // Each entry is a pair of label and value. The list is a selection: every pair must occur as a
    // line of the summary, in any order, and other lines are allowed.
    QTest::addColumn<QList<QStringList>>("lines");

    const QLocale american(u"en_US"_s);
    const QLocale german(u"de"_s);
    // Pass-level dates are shown in the environment's zone, as this process's.
    const QDateTime boarding = QDateTime::fromString(u"2025-06-14T07:10:00+02:00"_s, Qt::ISODate).toLocalTime();
    // In a zone east of UTC this moment already falls in the next year: at +01:00 it is 00:59:59
    // on 1 January 2026. The expected date is therefore computed and not written out.
    const QDateTime couponEnd = QDateTime::fromString(u"2025-12-31T23:59:59Z"_s, Qt::ISODate).toLocalTime();

    // The pass has catalogs but none for English, so its own texts are shown, and the catalog line
    // has to say which ones are packaged.
    QTest::addRow("boarding pass, English")
        << u"boarding.pkpass"_s << u"en"_s
        << QList<QStringList> { { u"Type"_s, u"Boarding pass (air)"_s },
                                { u"Relevant date"_s, american.toString(boarding, QLocale::LongFormat) },
                                { u"Voided"_s, u"no"_s },
                                { u"Gate"_s, u"B22"_s },
                                { u"on change"_s, u"Gate changed to B22"_s },
                                { u"Lisbon"_s, u"LIS"_s },
                                { u"Boarding"_s, formatted(u"boarding.pkpass"_s, u"boarding"_s, u"en"_s) },
                                { u"shown as"_s, u"Booking EXA123"_s },
                                { u"Images"_s, u"footer 1x 2x; icon 1x 2x 3x; logo 1x 2x"_s },
                                { u"Catalog"_s, u"none used (packaged: de, fr)"_s },
                                { u"Auth token"_s, u"present (not shown)"_s } };
    // Two sources of German meet here: the tool translates its own labels, such as "Art", while
    // "Flugsteig" and "Lissabon" come from the catalog of the pass.
    QTest::addRow("boarding pass, German")
        << u"boarding.pkpass"_s << u"de"_s
        << QList<QStringList> { { u"Art"_s, u"Bordkarte (Flug)"_s },
                                { u"Relevantes Datum"_s, german.toString(boarding, QLocale::LongFormat) },
                                { u"Entwertet"_s, u"nein"_s },
                                { u"Flugsteig"_s, u"B22"_s },
                                { u"bei Änderung"_s, u"Neuer Flugsteig: B22"_s },
                                { u"Lissabon"_s, u"LIS"_s },
                                { u"Einstieg"_s, formatted(u"boarding.pkpass"_s, u"boarding"_s, u"de"_s) },
                                { u"Bedingungen"_s, u"Es gelten die Beförderungsbedingungen von Example Air."_s },
                                { u"angezeigt als"_s, u"Buchung EXA123"_s },
                                { u"Bilder"_s, u"footer 1x 2x; icon 1x 2x 3x; logo 1x 2x"_s },
                                { u"Katalog"_s, u"de (im Paket: de, fr)"_s },
                                { u"Auth-Token"_s, u"vorhanden (nicht gezeigt)"_s } };
    // A location is shown with its coordinates and altitude as the label and its relevant text as
    // the value.
    QTest::addRow("event ticket, English")
        << u"event.pkpass"_s << u"en"_s
        << QList<QStringList> { { u"Type"_s, u"Event ticket"_s },
                                { u"Date"_s, formatted(u"event.pkpass"_s, u"date"_s, u"en"_s) },
                                { u"Seat"_s, u"12"_s },
                                { u"48.1374, 11.5755, 519 m high"_s, u"Doors open at 18:30"_s },
                                { u"Images"_s, u"icon 1x 2x; logo 1x 2x; strip 1x 2x"_s },
                                { u"Catalog"_s, u"none in the package"_s },
                                { u"Auth token"_s, u"none"_s } };
    // This pass has no catalog, so its labels "Date" and "Seat" stay English under --lang de. The
    // tool's own words still change, as "high" to "hoch", and so does the format of the date.
    QTest::addRow("event ticket, German")
        << u"event.pkpass"_s << u"de"_s
        << QList<QStringList> { { u"Art"_s, u"Eintrittskarte"_s },
                                { u"Date"_s, formatted(u"event.pkpass"_s, u"date"_s, u"de"_s) },
                                { u"Seat"_s, u"12"_s },
                                { u"48.1374, 11.5755, 519 m hoch"_s, u"Doors open at 18:30"_s },
                                { u"Bilder"_s, u"icon 1x 2x; logo 1x 2x; strip 1x 2x"_s },
                                { u"Katalog"_s, u"keiner im Paket"_s },
                                { u"Auth-Token"_s, u"keine"_s } };
    // A barcode line uses the format as its label and the message as its value.
    QTest::addRow("coupon, English") << u"coupon.pkpass"_s << u"en"_s
                                     << QList<QStringList> { { u"Type"_s, u"Coupon"_s },
                                                             { u"Expires"_s,
                                                               american.toString(couponEnd, QLocale::LongFormat) },
                                                             { u"Voided"_s, u"yes"_s },
                                                             { u"Off every loaf"_s, u"20%"_s },
                                                             { u"Code128"_s, u"CPN20250815"_s } };
    QTest::addRow("coupon, German") << u"coupon.pkpass"_s << u"de"_s
                                    << QList<QStringList> { { u"Art"_s, u"Gutschein"_s },
                                                            { u"Gültig bis"_s,
                                                              german.toString(couponEnd, QLocale::LongFormat) },
                                                            { u"Entwertet"_s, u"ja"_s },
                                                            { u"Off every loaf"_s, u"20%"_s },
                                                            { u"Code128"_s, u"CPN20250815"_s } };
    // Pictures are listed by role with their densities, so the strip that exists only at 2x has to
    // read "strip 2x".
    QTest::addRow("store card, English")
        << u"storecard.pkpass"_s << u"en"_s
        << QList<QStringList> { { u"Type"_s, u"Store card"_s },
                                { u"Balance"_s, formatted(u"storecard.pkpass"_s, u"balance"_s, u"en"_s) },
                                { u"Points"_s, u"1250"_s },
                                { u"QR"_s, u"https://books.example.org/card/7731-0042"_s },
                                { u"Images"_s, u"icon 1x 2x; logo 1x; strip 2x"_s } };
    QTest::addRow("store card, German")
        << u"storecard.pkpass"_s << u"de"_s
        << QList<QStringList> { { u"Art"_s, u"Kundenkarte"_s },
                                { u"Balance"_s, formatted(u"storecard.pkpass"_s, u"balance"_s, u"de"_s) },
                                { u"Points"_s, u"1250"_s },
                                { u"QR"_s, u"https://books.example.org/card/7731-0042"_s },
                                { u"Bilder"_s, u"icon 1x 2x; logo 1x; strip 2x"_s } };
    // The date and the fee are formatted by the library for the row's language, so the English and
    // the German row may expect different texts for the same field.
    QTest::addRow("generic pass, English")
        << u"generic.pkpass"_s << u"en"_s
        << QList<QStringList> { { u"Type"_s, u"Generic pass"_s },
                                { u"Valid until"_s, formatted(u"generic.pkpass"_s, u"validUntil"_s, u"en"_s) },
                                { u"Late fee per day"_s, formatted(u"generic.pkpass"_s, u"fee"_s, u"en"_s) },
                                { u"Images"_s, u"icon 1x 2x 3x; logo 1x; thumbnail 1x 2x"_s } };
    QTest::addRow("generic pass, German")
        << u"generic.pkpass"_s << u"de"_s
        << QList<QStringList> { { u"Art"_s, u"Allgemeiner Pass"_s },
                                { u"Valid until"_s, formatted(u"generic.pkpass"_s, u"validUntil"_s, u"de"_s) },
                                { u"Late fee per day"_s, formatted(u"generic.pkpass"_s, u"fee"_s, u"de"_s) },
                                { u"Bilder"_s, u"icon 1x 2x 3x; logo 1x; thumbnail 1x 2x"_s } };
}

// Runs the summary once and searches it for each pair of the row.
void tst_Info::summaryLanguages()
{
    QFETCH(QString, fileName);
    QFETCH(QString, language);
    QFETCH(QList<QStringList>, lines);

    const ToolRun run = runInfo({ u"--lang"_s, language, sample(fileName) });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QString output = QString::fromUtf8(run.out);
    for (const QStringList &line : lines) {
        // Each pair needs exactly these two elements, as they are read by index. The closing
        // anchor rejects a value that goes on: "LIS" does not match a line ending in "LISBON". A
        // failed search prints the wanted pair and the whole output.
        const QRegularExpression shown(u"^ +"_s + QRegularExpression::escape(line[0]) + u" +"_s
                                           + QRegularExpression::escape(line[1]) + u'$',
                                       QRegularExpression::MultilineOption);
        QVERIFY2(shown.match(output).hasMatch(), qPrintable(line.join(u' ') + u"\n"_s + output));
    }
}

// Each row holds the bytes of an unreadable input, a part of the error line it has to cause, and
// the complete standard output when it is the only input.
void tst_Info::brokenInputs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The loader's words, which the collection gives for the same file.
    QTest::addColumn<QString>("reason");
    // A plain package that fails leaves the output empty, without even an empty array.
    QTest::addColumn<QByteArray>("aloneOutput");

    const QJsonObject valid = PackageBuilder::passObject("generic");
    // The copy detaches when it is changed, so `valid` keeps its version for the row that uses it
    // below.
    QJsonObject futureVersion = valid;
    futureVersion.insert(u"formatVersion"_s, 2);

    QTest::addRow("not a ZIP archive") << QByteArray("These bytes are a note, not a pass.\n") << u"not a ZIP archive"_s
                                       << QByteArray();
    // No bytes at all are reported in the same way as bytes of another kind.
    QTest::addRow("empty file") << QByteArray() << u"not a ZIP archive"_s << QByteArray();
    QTest::addRow("ZIP archive without pass.json") << PackageBuilder().addFile(u"icon.png"_s, "not an image").build()
                                                   << u"the archive has no pass.json"_s << QByteArray();
    // The content is a valid pass, so only its place in the archive can cause the error: pass.json
    // counts at the top level alone.
    QTest::addRow("pass.json only in a sub-directory")
        << PackageBuilder().addFile(u"inner/pass.json"_s, QJsonDocument(valid).toJson()).build()
        << u"the archive has no pass.json"_s << QByteArray();
    QTest::addRow("format version 2") << PackageBuilder::package(futureVersion)
                                      << u"pass.json has the unsupported format version 2"_s << QByteArray();
    // The supported version without a member such as "generic", so the check of the version passes
    // and the search for the type fails.
    QTest::addRow("no pass type member") << PackageBuilder::package(QJsonObject { { u"formatVersion"_s, 1 } })
                                         << u"pass.json names no pass type"_s << QByteArray();
    // The comma between 1 and 2 is missing, which is not repaired, unlike the surplus comma in
    // repairedPassLoadsWithWarning(). The reason ends in a colon because the parser's own message
    // follows it.
    QTest::addRow("pass.json beyond repair")
        << PackageBuilder().addFile(u"pass.json"_s, R"({"generic": {"primaryFields": [1 2]}})").build()
        << u"pass.json is not valid JSON: "_s << QByteArray();
    // A bundle prints an array, empty or not.
    QTest::addRow("bundle whose only member is broken")
        << PackageBuilder().addFile(u"broken.pkpass"_s, "not a package").build()
        << u"broken.pkpass: not a ZIP archive"_s << QByteArray("[\n]\n");
}

// Runs the broken file first together with a good one, then alone, and expects the same error line
// both times.
void tst_Info::brokenInputs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(QByteArray, aloneOutput);

    // The row's name gives each row its own file: "empty file" becomes "empty-file". The names
    // carry no package suffix, so the tool has to tell a bundle from a pass by its content.
    const QString broken = writeFile(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'), bytes);
    QVERIFY(!broken.isEmpty());
    const QString good = sample(u"coupon.pkpass"_s);
    const ToolRun run = runInfo({ u"--json"_s, broken, good });
    // One failed input is enough for exit code 1, although the other file is still reported.
    QCOMPARE(run.exitCode, 1);
    // One line, naming the file; the other file is still read.
    QCOMPARE(run.errorLines().size(), 1);
    // Taking the first line relies on the size check above, since constFirst() must not be called
    // on an empty list.
    const QString line = run.errorLines().constFirst();
    QVERIFY2(line.startsWith(broken + u": "_s), qPrintable(line));
    QVERIFY2(line.contains(reason), qPrintable(line));
    const QJsonArray reports = run.json().array();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0]["file"_L1].toString(), good);

    // Alone, it prints no pass, and the same error.
    const ToolRun alone = runInfo({ u"--json"_s, broken });
    QCOMPARE(alone.exitCode, 1);
    // Distinguishes no output at all from the empty array of a bundle.
    QCOMPARE(alone.out, aloneOutput);
    QCOMPARE(alone.errorLines(), QStringList { line });
}

// Inputs that fail before any byte is read. The rows are built in m_dir, and a failed QVERIFY
// leaves the function before the FIFO rows are added.
void tst_Info::unopenableFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");
    QTest::addRow("missing file") << m_dir.filePath(u"missing.pkpass"_s) << u"No such file or directory"_s;
    // A folder is not one: it is read as a collection (tests/auto/collection).
    // Nothing writes to the FIFO: read the usual way, it would be waited on forever.
    const QString fifo = m_dir.filePath(u"pipe.pkpass"_s);
    const QString link = m_dir.filePath(u"pipe-link.pkpass"_s);
    QVERIFY(makeFifoWithLink(fifo, link));
    QTest::addRow("FIFO") << fifo << u"not a regular file"_s;
    // The link is followed before the kind of file is judged, so it has to give the same reason as
    // its target.
    QTest::addRow("symbolic link to a FIFO") << link << u"not a regular file"_s;
    // A device that never ends: reading it to the end of the file would not finish.
    QTest::addRow("device") << u"/dev/zero"_s << u"not a regular file"_s;
}

// Expects the same reason from the normal report and from the validator, each run with exit code
// 1.
void tst_Info::unopenableFiles()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    const ToolRun run = runInfo({ u"--json"_s, fileName, sample(u"event.pkpass"_s) });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errorLines().size(), 1);
    // The library's own warning, which names the file and the system's reason.
    const QString line = run.errorLines().constFirst();
    // The name appears twice: once as the prefix of the tool's line and once in quotes inside the
    // library's message.
    QVERIFY2(line.startsWith(fileName + u": Failed to open \""_s + fileName + u'"'), qPrintable(line));
    QVERIFY2(line.contains(reason), qPrintable(line));
    // The event ticket given after the bad file still has to be reported.
    QCOMPARE(run.json().array().size(), 1);

    // The validator opens it as the loader does.
    const ToolRun validation = runInfo({ u"--validate"_s, fileName });
    QCOMPARE(validation.exitCode, 1);
    // The validator writes its finding to standard output, not to the error output, with a fixed
    // code in front of the reason.
    const QByteArray finding = "package-unreadable: the file cannot be opened: " + reason.toUtf8();
    QVERIFY2(validation.out.contains(finding), validation.out.constData());
}

void tst_Info::oversizedFileIsNotRead()
{
    // A sparse file: large on paper, nothing on disk, and no archive in it.
    QFile huge(m_dir.filePath(u"huge.pkpasses"_s));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // 2^30 + 1 = 1073741825 bytes, one more than the limit named in the message. Extending the
    // file writes no data, so on a file system with sparse files it takes up almost no space.
    QVERIFY(huge.resize((qint64(1) << 30) + 1));
    huge.close();

    const ToolRun run = runInfo({ u"--json"_s, huge.fileName(), sample(u"event.pkpass"_s) });
    QCOMPARE(run.exitCode, 1);
    // The complete error output is compared, so a second line or another wording of the limit
    // fails the test.
    QCOMPARE(run.errorLines(),
             QStringList { huge.fileName()
                           + u": not a ZIP archive, and larger than the limit of 1073741824 bytes for a bundle"_s });
    QCOMPARE(run.json().array().size(), 1);
}

void tst_Info::repairedPassLoadsWithWarning()
{
    // A comma before the closing brace is repaired by the library, which says so.
    const QString repaired = writeFile(
        u"repaired.pkpass"_s,
        PackageBuilder()
            .addFile(u"pass.json"_s, R"({"organizationName": "Repaired", "generic": {"primaryFields": []},})")
            .build());
    const ToolRun run = runInfo({ u"--json"_s, repaired });
    // A repaired pass counts as read: the exit code stays 0 and the problem appears only as a
    // warning on the error output.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.json().object()["organizationName"_L1].toString(), u"Repaired"_s);
    QCOMPARE(run.errorLines().size(), 1);
    QVERIFY(run.errorLines().constFirst().startsWith(repaired + u": warning: Error parsing pass.json:"_s));
}

// The summary shows the pass's own texts as the holder reads them, through the catalog of
// the language asked for; JSON keeps the specified accessors' texts and adds the translations.
void tst_Info::passTextsThroughTheCatalog()
{
    // Starts from an event ticket and adds the texts to be translated. Each of them has an entry
    // in the catalog below.
    QJsonObject json = PackageBuilder::passObject("eventTicket");
    json.insert(u"organizationName"_s, u"Example Hall"_s);
    json.insert(u"description"_s, u"Concert ticket"_s);
    json.insert(u"logoText"_s, u"Hall"_s);
    json.insert(u"eventLogoText"_s, u"Autumn night"_s);
    json.insert(u"locations"_s,
                QJsonArray { QJsonObject { { u"latitude"_s, 52.5 },
                                           { u"longitude"_s, 13.4 },
                                           { u"relevantText"_s, u"Welcome to the hall"_s } } });
    json.insert(u"beacons"_s,
                QJsonArray { QJsonObject { { u"proximityUUID"_s, u"E2C56DB5-DFFB-48D2-B060-D0F5A71096E0"_s },
                                           { u"relevantText"_s, u"At the door"_s } } });
    // The key of a catalog entry is the complete original text. "Example Hall" and "Hall" are
    // therefore separate entries, and the organization becomes "Beispielhalle", not "Example
    // Halle".
    const QString fileName = writeFile(
        u"translated.pkpass"_s,
        PackageBuilder()
            .addPassJson(json)
            .addFile(u"de.lproj/pass.strings"_s,
                     "\"Example Hall\" = \"Beispielhalle\";\n\"Concert ticket\" = \"Konzertkarte\";\n"
                     "\"Hall\" = \"Halle\";\n\"Autumn night\" = \"Herbstnacht\";\n"
                     "\"Welcome to the hall\" = \"Willkommen in der Halle\";\n\"At the door\" = \"An der Tür\";\n")
            .build());

    const ToolRun text = runInfo({ u"--lang"_s, u"de"_s, fileName });
    QCOMPARE(text.exitCode, 0);
    // These lines fix the layout as well: two spaces of indentation, then the label padded so that
    // the value starts after 21 characters.
    for (const char *line : { "  Organisation       Beispielhalle\n", "  Beschreibung       Konzertkarte\n",
                              "  Logotext           Halle\n" })
        QVERIFY2(text.out.contains(line), text.out.constData());

    const ToolRun run = runInfo({ u"--json"_s, u"--lang"_s, u"de"_s, fileName });
    QCOMPARE(run.exitCode, 0);
    const QJsonObject report = run.json().object();
    // The plain member keeps the text of pass.json even under --lang de; the translation stands
    // next to it in "localizedTexts".
    QCOMPARE(report["organizationName"_L1].toString(), u"Example Hall"_s);
    const QJsonObject localized = report["localizedTexts"_L1].toObject();
    QCOMPARE(localized["organizationName"_L1].toString(), u"Beispielhalle"_s);
    QCOMPARE(localized["description"_L1].toString(), u"Konzertkarte"_s);
    QCOMPARE(localized["logoText"_L1].toString(), u"Halle"_s);
    QCOMPARE(localized["eventLogoText"_L1].toString(), u"Herbstnacht"_s);
    // Locations and beacons carry their translation in a member of their own beside the original
    // text, not in "localizedTexts".
    const QJsonObject location = report["locations"_L1][0].toObject();
    QCOMPARE(location["relevantText"_L1].toString(), u"Welcome to the hall"_s);
    QCOMPARE(location["localizedRelevantText"_L1].toString(), u"Willkommen in der Halle"_s);
    QCOMPARE(report["beacons"_L1][0]["localizedRelevantText"_L1].toString(), u"An der Tür"_s);
    // Checks the summary of the first run. The newline demands that the text ends its line, but
    // the label in front of it is left open.
    for (const char *shown : { "Willkommen in der Halle\n", "An der Tür\n" })
        QVERIFY2(text.out.contains(shown), text.out.constData());

    // Without a catalog for the language the texts stay as written.
    const ToolRun english = runInfo({ u"--json"_s, u"--lang"_s, u"en"_s, fileName });
    // "localizedTexts" is filled even when nothing is translated, so a reader of the JSON can use
    // it without falling back to the original members.
    QCOMPARE(english.json().object()["localizedTexts"_L1]["organizationName"_L1].toString(), u"Example Hall"_s);
}

// The tokens are read from the sources of the samples, so this test follows them if they change.
void tst_Info::tokenIsNeverPrinted_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QStringList>("options");

    // The two samples whose rows in samples_data() expect a token. Each is checked as a summary
    // and as JSON, which makes four rows before that of the bundle.
    for (const QString &name : { u"boarding"_s, u"storecard"_s }) {
        const QString token = sourcePassJson(name)["authenticationToken"_L1].toString();
        for (const QStringList &options : { QStringList(), QStringList { u"--json"_s } })
            QTest::addRow("%s%s", qPrintable(name), options.isEmpty() ? "" : ", JSON")
                << sample(name + u".pkpass"_s) << token << options;
    }
    QTest::addRow("the bundle") << sample(u"samples.pkpasses"_s)
                                << sourcePassJson(u"boarding"_s)["authenticationToken"_L1].toString()
                                << QStringList { u"--json"_s };
}

void tst_Info::tokenIsNeverPrinted()
{
    QFETCH(QString, fileName);
    QFETCH(QString, token);
    QFETCH(QStringList, options);

    // Guards the search below: an empty token, as sourcePassJson() gives for an unreadable source,
    // or a very short one could be found in the output by chance.
    QVERIFY(token.size() > 8);
    const ToolRun run = runInfo(options + QStringList { fileName });
    QCOMPARE(run.exitCode, 0);
    const QByteArray printed = run.out + run.err;
    const QByteArray secret = token.toUtf8();
    // Also looks for the token in Base64, hexadecimal and percent-encoded form, in which it could
    // appear inside an address or a data dump.
    for (const QByteArray &form : { secret, secret.toBase64(), secret.toHex(), QUrl::toPercentEncoding(token) })
        QVERIFY2(!printed.contains(form), form.constData());
    // Shows that the tool did read a token; otherwise its absence from the output would prove
    // nothing.
    QVERIFY(printed.contains(options.isEmpty() ? "present (not shown)" : "\"hasAuthenticationToken\": true"));
}

// Each row is a wrong command line with a part of the message it has to cause.
void tst_Info::commandLineErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addRow("no file") << QStringList() << u"no file given"_s;
    // An existing sample is given as well, so that the unknown option is the only mistake.
    QTest::addRow("unknown option") << QStringList { u"--nonsense"_s, sample(u"boarding.pkpass"_s) }
                                    << u"Unknown option 'nonsense'"_s;
    QTest::addRow("option without its value") << QStringList { u"--lang"_s } << u"Missing value after '--lang'"_s;
    // An unknown language is an error, unlike a known one without a catalog, for which languages()
    // expects the texts of pass.json.
    QTest::addRow("unknown language") << QStringList { u"--lang"_s, u"xx-nonsense"_s, sample(u"boarding.pkpass"_s) }
                                      << u"unknown language xx-nonsense"_s;
}

// Exit code 2 separates a wrong call from a file that cannot be read, which gives 1. Standard
// output must stay empty, so a script reading it never takes an error for a report.
void tst_Info::commandLineErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ToolRun run = runInfo(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
}

// Starts a QCoreApplication and no graphical one, so the tests need no display.
QTEST_GUILESS_MAIN(tst_Info)

void tst_Info::picturesFromHeaders_data()
{
    QTest::addColumn<QStringList>("options");
    // Whether the tool gets the folder that holds the package or the package itself.
    QTest::addColumn<bool>("inFolder");
    QTest::addColumn<QJsonObject>("images");

    // The 2x strip is listed although its pixels are destroyed, because its header is intact.
    const QJsonObject fromHeaders { { u"strip"_s, QJsonArray { 1, 2 } } };
    QTest::addRow("by their headers") << QStringList() << false << fromHeaders;
    QTest::addRow("decoded, which finds the broken one")
        << QStringList { u"--decode-images"_s } << false << QJsonObject { { u"strip"_s, QJsonArray { 1 } } };
    // A folder's passes are read once, before the report, and keep none of their
    // bytes: the pictures come from the file when the report reaches the pass.
    QTest::addRow("in a folder, by their headers") << QStringList() << true << fromHeaders;
    QTest::addRow("in a folder, decoded")
        << QStringList { u"--decode-images"_s } << true << QJsonObject { { u"strip"_s, QJsonArray { 1 } } };
}

// Pictures are listed from their headers without decoding them; decoding every
// picture, which finds one whose data is broken behind a sound header, is an option.
void tst_Info::picturesFromHeaders()
{
    QFETCH(QStringList, options);
    QFETCH(bool, inFolder);
    QFETCH(QJsonObject, images);

    // The 2x version of the strip, twice as wide and high as the 20 by 6 picture it is packaged
    // with.
    QByteArray broken = filledPng(QSize(40, 12), Qt::green);
    // The header chunks stay; the compressed pixels do not.
    const qsizetype pixels = broken.indexOf("IDAT") + 4;
    // If "IDAT" is not found, indexOf() returns -1 and `pixels` is 3, so the test stops before it
    // overwrites the header.
    QVERIFY(pixels > 4);
    // The last 16 bytes stay as they are, which includes the 12-byte IEND chunk that closes a PNG.
    for (qsizetype i = pixels; i < broken.size() - 16; ++i)
        broken[i] = char(0x5a);
    // Each row works in a folder of its own. A folder shared by the rows would still hold the
    // packages of the rows before.
    const QString folder = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    QVERIFY(QDir(m_dir.path()).mkpath(folder));
    const auto passWithStrips = [](const QString &serial, const QList<QByteArray> &strips) {
        QJsonObject json = PackageBuilder::passObject("generic");
        json.insert(u"serialNumber"_s, serial);
        PackageBuilder builder;
        builder.addPassJson(json);
        for (qsizetype i = 0; i < strips.size(); ++i)
            builder.addFile(i == 0 ? u"strip.png"_s : u"strip@%1x.png"_s.arg(i + 1), strips.at(i));
        return builder.build();
    };
    const QString fileName = writeFile(folder + u"/pictures.pkpass"_s,
                                       passWithStrips(u"1"_s, { filledPng(QSize(20, 6), Qt::red), broken }));
    // Another pass of the folder, read between the first pass's reading and its report.
    QVERIFY(!writeFile(folder + u"/zz-other.pkpass"_s, passWithStrips(u"2"_s, { filledPng(QSize(7, 3), Qt::blue) }))
                 .isEmpty());
    const ToolRun run = runInfo(options + QStringList { u"--json"_s, inFolder ? m_dir.filePath(folder) : fileName });
    QCOMPARE(run.exitCode, 0);
    // A picture that does not decode is no error: nothing is printed about it and the exit code
    // stays 0.
    QCOMPARE(run.err, QByteArray());
    // For a folder the output is an array, so this is an empty object until the loop finds the
    // right report. If none matches, the comparisons after the loop fail.
    QJsonObject report = run.json().object();
    if (inFolder) {
        const QJsonArray reports = run.json().array();
        QCOMPARE(reports.size(), 2);
        for (const QJsonValue &other : reports) {
            // The reports are told apart by file name, so the test does not depend on their order.
            if (other["file"_L1].toString() == fileName) {
                report = other.toObject();
                continue;
            }
            // The other pass has a single strip, 7 pixels wide. If the pictures of the two passes
            // were mixed up, this report or the one checked below would show the wrong sizes.
            QCOMPARE(other["images"_L1].toObject(), QJsonObject({ { u"strip"_s, QJsonArray { 1 } } }));
            QCOMPARE(other["pictureFiles"_L1][0]["width"_L1].toInt(), 7);
        }
    }
    QCOMPARE(report["images"_L1].toObject(), images);
    // The same for all rows: even with --decode-images, which drops the 2x strip from "images",
    // its file is still listed here with the 40 by 12 pixels from its header.
    const QJsonArray expectedFiles {
        QJsonObject { { u"name"_s, u"strip.png"_s },
                      { u"density"_s, 1 },
                      { u"width"_s, 20 },
                      { u"height"_s, 6 },
                      { u"format"_s, u"png"_s } },
        QJsonObject { { u"name"_s, u"strip@2x.png"_s },
                      { u"density"_s, 2 },
                      { u"width"_s, 40 },
                      { u"height"_s, 12 },
                      { u"format"_s, u"png"_s } },
    };
    QCOMPARE(report["pictureFiles"_L1].toArray(), expectedFiles);

    // The option has to appear in the help text as well.
    const ToolRun help = runInfo({ u"--help"_s });
    QVERIFY(help.out.contains("--decode-images"));
}

#include "tst_info.moc"
