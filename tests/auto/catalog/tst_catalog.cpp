/*
 * Checks how a pass picks one of the catalogs in its package, decodes and parses that catalog, and
 * translates its text with it. A data row gives package bytes, a list of folder names or the text
 * of a catalog; the test function loads a package built in memory and compares the parsed table,
 * the chosen language or the translated logo text. The logo text doubles as a lookup key, so it
 * shows from outside which catalog won. Tests that store a catalog in de.lproj without naming a
 * language work only because the environment prefers German, which is checked before they run. The
 * one test that changes the default locale puts it back at once, so the others don't depend on
 * running order.
 */
#include <zentrin/pass.h>
#include <zentrin/passloader.h>

#include "messagerecorder.h"
#include "packagebuilder.h"
#include "pass_p.h"

#include <QLocale>
#include <QStringEncoder>
#include <QTest>

using namespace Zentrin;

using Catalog = QHash<QString, QString>;

namespace {

// A generic pass whose logo text is `logoText`, with these catalogs and members.
class CatalogPackage
{
public:
    // The default logo text is the key that the language rows translate. A test about lookup
    // itself passes another key.
    explicit CatalogPackage(const QString &logoText = QStringLiteral("greeting"))
    {
        QJsonObject passJson = PackageBuilder::passObject("generic");
        passJson.insert(QStringLiteral("logoText"), logoText);
        m_builder.addPassJson(passJson);
    }
    // Returns the package itself so that a row can chain calls and finish with build() in one
    // expression, while the temporary package still exists. Files go in by call order, which rows
    // about archive order use. The directory may hold a slash: "sub/de.lproj" becomes
    // "sub/de.lproj/pass.strings".
    CatalogPackage &strings(const char *directory, const QByteArray &bytes)
    {
        m_builder.addFile(QLatin1String(directory) + QLatin1String("/pass.strings"), bytes);
        return *this;
    }
    // For contents that strings() can't express, such as a plain file named like a language folder
    // or a directory named like a catalog.
    PackageBuilder &builder() { return m_builder; }
    QByteArray build() const { return m_builder.build(); }

private:
    PackageBuilder m_builder;
};

// Encodes `text` in the given byte order. The Default flag writes no byte-order mark, so the
// decoder under test then has only the content to go by.
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding, bool byteOrderMark)
{
    QStringEncoder encoder(encoding,
                           byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    // encode() gives a lazy result that refers to the encoder. Converting it to the returned
    // QByteArray does the work here, while the encoder is still alive.
    return encoder.encode(text);
}

// A catalog in each of `folders` (names without ".lproj") that translates "greeting"
// into the folder's name.
QByteArray packageOfFolders(const QStringList &folders)
{
    CatalogPackage package;
    // Files are added in list order, and the value equals the folder name as spelled: "pt_BR"
    // gives pt_BR.lproj with the value "pt_BR". A translated logo text therefore names the folder
    // it came from, even between two spellings of one language.
    for (const QString &folder : folders) {
        package.builder().addFile(folder + QLatin1String(".lproj/pass.strings"),
                                  "\"greeting\" = \"" + folder.toUtf8() + "\";");
    }
    return package.build();
}

// Reads the parsed table from the pass's private data. Comparing the whole table catches surplus
// entries as well as missing ones, which a single translated text would not show.
Catalog catalogOf(const Pass &pass)
{
    return PassPrivate::get(&pass)->messages;
}

// Holds ASCII, letters that take two bytes in UTF-8, and a character outside the basic plane,
// which takes four bytes in UTF-8 and a surrogate pair in UTF-16. A wrong encoding or byte order
// can't yield the table below, which must be kept in step with this text.
const QString sampleText = QStringLiteral("\"greeting\" = \"Grüß dich\";\n\"smile\" = \"\U0001F600\";\n");
const Catalog sampleCatalog { { QStringLiteral("greeting"), QStringLiteral("Grüß dich") },
                              { QStringLiteral("smile"), QStringLiteral("\U0001F600") } };

// The backslashes are doubled for C++. In the catalog itself the keys read say \"hi\" and tab\t,
// with real backslashes that the parser has to resolve before a lookup can match.
const QByteArray lookupStrings = "\"greeting\" = \"Hallo\"; \"nothing\" = \"\";\n"
                                 "\"say \\\"hi\\\"\" = \"sag hallo\"; \"tab\\t\" = \"Tab\";\n";

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each row
// added there.
class tst_Catalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void languageChoice_data();
    void languageChoice();
    void localeLanguages_data();
    void localeLanguages();
    void explicitLanguages_data();
    void explicitLanguages();
    void encoding_data();
    void encoding();
    void grammar_data();
    void grammar();
    void lookup_data();
    void lookup();
};

// Qt Test skips the remaining tests when this one fails, so a wrong environment shows up as one
// clear failure and not as many puzzling ones.
void tst_Catalog::initTestCase()
{
    // The test's environment prefers German (Germany), then French; Qt lists more tags
    // than that, but their language parts come in this order.
    const QStringList languages = QLocale().uiLanguages();
    QStringList languageParts;
    // Reduces the tags to their language parts and merges neighbours only: de-DE, de, fr-FR, fr
    // becomes de, fr. A list that came back to German after French would give three parts and fail
    // the comparison.
    for (const QString &tag : languages) {
        const QString part = tag.section(u'-', 0, 0);
        if (languageParts.isEmpty() || languageParts.constLast() != part)
            languageParts.append(part);
    }
    QCOMPARE(languageParts, (QStringList { QStringLiteral("de"), QStringLiteral("fr") }));
    // The order of languages isn't enough: rows that expect de-DE.lproj to win over de.lproj need
    // this exact region as the first preference.
    QCOMPARE(languages.constFirst(), QStringLiteral("de-DE"));
}

// These rows name no language, so the choice follows the environment: de-DE first, then the rest
// of German, then French, with English as the fallback.
void tst_Catalog::languageChoice_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<Catalog>("catalog");

    // The three catalogs share one key and differ in its value, so the loaded value tells which
    // language was chosen.
    const QByteArray german = "\"greeting\" = \"Hallo\";";
    const QByteArray french = "\"greeting\" = \"Bonjour\";";
    const QByteArray english = "\"greeting\" = \"Hello\";";
    const Catalog hallo { { QStringLiteral("greeting"), QStringLiteral("Hallo") } };
    const Catalog bonjour { { QStringLiteral("greeting"), QStringLiteral("Bonjour") } };
    const Catalog hello { { QStringLiteral("greeting"), QStringLiteral("Hello") } };

    // German is stored last and still wins, so the position in the archive doesn't decide between
    // languages.
    QTest::addRow("de.lproj for de-DE, whatever the archive order")
        << CatalogPackage().strings("fr.lproj", french).strings("en.lproj", english).strings("de.lproj", german).build()
        << hallo;
    QTest::addRow("fr.lproj when there is no German")
        << CatalogPackage().strings("en.lproj", english).strings("fr.lproj", french).build() << bonjour;
    QTest::addRow("de-DE.lproj before en.lproj")
        << CatalogPackage().strings("de-DE.lproj", german).strings("en.lproj", english).build() << hallo;
    QTest::addRow("de-DE.lproj alone") << CatalogPackage().strings("de-DE.lproj", german).build() << hallo;
    // Both folders are German, so de.lproj gets a greeting of its own here; with "Hallo" in both,
    // the row would pass whichever was taken.
    QTest::addRow("de-DE.lproj before de.lproj")
        << CatalogPackage().strings("de.lproj", "\"greeting\" = \"Servus\";").strings("de-DE.lproj", german).build()
        << hallo;
    QTest::addRow("de_DE.lproj, written with an underscore")
        << CatalogPackage().strings("de_DE.lproj", german).strings("en.lproj", english).build() << hallo;
    // Neither de-DE nor de exists. A folder for another region of German is then taken before
    // English, although English comes first in the archive.
    QTest::addRow("de-AT.lproj, another region, before the fallback")
        << CatalogPackage().strings("en.lproj", english).strings("de-AT.lproj", german).build() << hallo;
    QTest::addRow("another region of German before French")
        << CatalogPackage().strings("fr.lproj", french).strings("de-CH.lproj", german).build() << hallo;
    // Catalogs are not merged: the French "farewell" must be missing from the table even though
    // German has no entry for it.
    QTest::addRow("only the chosen language's entries") << CatalogPackage()
                                                               .strings("de.lproj", "\"greeting\" = \"Hallo\";")
                                                               .strings("fr.lproj", "\"farewell\" = \"Adieu\";")
                                                               .build()
                                                        << hallo;
    // A catalog that parses to nothing doesn't end the search; the next preferred language gets
    // its turn.
    QTest::addRow("de.lproj without entries: French")
        << CatalogPackage().strings("de.lproj", "/* Deutsch: noch leer */\n").strings("fr.lproj", french).build()
        << bonjour;
    // The content is three bytes, a quote, a letter and a quote, so there is no complete entry and
    // the search goes on.
    QTest::addRow("de.lproj shorter than four bytes: French")
        << CatalogPackage().strings("de.lproj", "\"a\"").strings("fr.lproj", french).build() << bonjour;
    // The row needs builder() as well as strings(), so a lambda called on the spot builds the
    // package and returns its bytes by value.
    QTest::addRow("de.lproj is a file: French") << [&] {
        CatalogPackage package;
        package.builder().addFile(QStringLiteral("de.lproj"), german);
        return package.strings("fr.lproj", french).build();
    }() << bonjour;
    // Two near misses in one package: a file whose name differs in case, and a directory that
    // bears the exact name. Neither counts as a German catalog.
    QTest::addRow("de.lproj without a pass.strings file: French") << [&] {
        CatalogPackage package;
        package.builder().addFile(QStringLiteral("de.lproj/Pass.strings"), german);
        package.builder().addDirectory(QStringLiteral("de.lproj/pass.strings"));
        return package.strings("fr.lproj", french).build();
    }() << bonjour;
    // A catalog that can't be read is passed over like an absent one, and quietly too, because
    // languageChoice() expects no logged message for any row.
    QTest::addRow("unreadable German catalog: French") << [&] {
        CatalogPackage package;
        package.builder().addUnreadableFile(QStringLiteral("de.lproj/pass.strings"), german);
        return package.strings("fr.lproj", french).build();
    }() << bonjour;
    QTest::addRow("language directories only at the root")
        << CatalogPackage().strings("sub/de.lproj", german).strings("en.lproj", english).build() << hello;
    // DE.lproj and Fr.lproj match neither German nor French, so the choice falls through to
    // English.
    QTest::addRow("directory names are case-sensitive")
        << CatalogPackage().strings("DE.lproj", german).strings("Fr.lproj", french).strings("en.lproj", english).build()
        << hello;
    QTest::addRow("en.lproj is the fallback") << CatalogPackage().strings("en.lproj", english).build() << hello;
    // Being the only catalog is not enough: Italian is not among the preferred languages and is
    // not the fallback, so the table stays empty.
    QTest::addRow("no matching catalog") << CatalogPackage().strings("it.lproj", english).build() << Catalog();
}

void tst_Catalog::languageChoice()
{
    QFETCH(QByteArray, package);
    QFETCH(Catalog, catalog);

    // Created before the pass is loaded, so that messages logged during loading are recorded too.
    MessageRecorder recorder;
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(pass);
    QCOMPARE(catalogOf(*pass), catalog);
    // With an empty table the expected text is the key itself, "greeting", because an untranslated
    // key is shown as it stands.
    QCOMPARE(pass->logoText(), catalog.value(QStringLiteral("greeting"), QStringLiteral("greeting")));
    // The public catalog has to agree with the private table: it is empty and names no language
    // exactly when the table is empty, and its translate() gives the same text as logoText().
    QCOMPARE(pass->catalog().isEmpty(), catalog.isEmpty());
    QCOMPARE(pass->catalog().translate(QStringLiteral("greeting")), pass->logoText());
    QCOMPARE(pass->catalog().language().isEmpty(), catalog.isEmpty());
    QCOMPARE(recorder.messages(), QStringList());
}

void tst_Catalog::localeLanguages_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("chosen");

    // Splits a row's folder names at spaces, keeping their order, which becomes the archive order:
    // "de de-CH" stores de.lproj first.
    const auto list = [](const char *text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); };
    // Qt 6.4 on Debian 12 gives "de-Latn-CH de-CH" for de_CH and "zh-Hans-CN zh-CN zh" for
    // zh_CN; explicitLanguages holds these lists and the other orders as well.
    QTest::addRow("de_CH: de-CH before de") << "de_CH" << list("de de-CH") << QStringLiteral("de-CH");
    QTest::addRow("de_CH: de-Latn-CH, as Qt lists it")
        << "de_CH" << list("de de-Latn-CH") << QStringLiteral("de-Latn-CH");
    QTest::addRow("de_CH: de-Latn before de") << "de_CH" << list("de de-Latn") << QStringLiteral("de-Latn");
    QTest::addRow("de_CH: de when nothing more specific") << "de_CH" << list("fr de") << QStringLiteral("de");
    // The script comes from the zh-Hans-CN that Qt lists for this locale. The bare zh folder is
    // stored first and still loses to it.
    QTest::addRow("zh_CN: zh-Hans before zh") << "zh_CN" << list("zh zh-Hans zh-Hant") << QStringLiteral("zh-Hans");
    QTest::addRow("zh_CN: zh-CN before zh-Hans") << "zh_CN" << list("zh-Hans zh-CN") << QStringLiteral("zh-CN");
    // The only Chinese folder is in the other script, so English is preferred to it.
    QTest::addRow("zh_CN: not zh-Hant") << "zh_CN" << list("zh-Hant en") << QStringLiteral("en");
    QTest::addRow("zh_TW: zh-Hant") << "zh_TW" << list("zh-Hans zh-Hant") << QStringLiteral("zh-Hant");
    // The chosen language is reported as the folder spells it, with the underscore, and not in a
    // normalized form.
    QTest::addRow("pt_BR.lproj for pt_BR") << "pt_BR" << list("pt pt_BR") << QStringLiteral("pt_BR");
    // An empty string as the chosen language means that no catalog is used; localeLanguages() then
    // expects the bare key as logo text.
    QTest::addRow("folder names are case-sensitive") << "pt_BR" << list("PT-br pt-br") << QString();
    // The French preference of the environment plays no part here: the list comes from the locale
    // set by the test, which holds German only.
    QTest::addRow("English as the last resort") << "de_DE" << list("fr en") << QStringLiteral("en");
    QTest::addRow("no match, no English: none") << "de_DE" << list("fr es") << QString();
}

// Covers the path on which nobody names a language and Pass::fromData() goes by the default locale
// at the time of loading.
void tst_Catalog::localeLanguages()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, folders);
    QFETCH(QString, chosen);

    const QByteArray package = packageOfFolders(folders);
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    // Put back before the first check, because a failing QVERIFY or QCOMPARE returns from the
    // function at once and would leave later tests, which count on German, with the wrong default.
    QLocale::setDefault(previous);
    QVERIFY(pass);
    QCOMPARE(pass->catalog().language(), chosen);
    QCOMPARE(pass->logoText(), chosen.isEmpty() ? QStringLiteral("greeting") : chosen);
    // The list of available languages holds each folder in archive order and as spelled, whether
    // or not it was chosen.
    QCOMPARE(pass->catalogLanguages(), folders);
}

void tst_Catalog::explicitLanguages_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("chosen");

    const auto list = [](const char *text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); };
    // Tags of one language form a group that stands where its first tag is listed. Here that is
    // de-CH, de and then fr-FR, so de wins although fr-FR is listed before it and matches a folder
    // exactly.
    QTest::addRow("groups in order: all of German before French")
        << list("de-CH fr-FR de") << list("fr-FR de") << QStringLiteral("de");
    QTest::addRow("a later group before English") << list("de fr") << list("en fr") << QStringLiteral("fr");
    // sr-Latn is only derived from sr-Latn-RS by dropping the region, whereas sr-ME was asked for
    // literally. The literal tag wins, although it is listed second and its folder is stored
    // second.
    QTest::addRow("tags as written before derived ones")
        << list("sr-Latn-RS sr-ME") << list("sr-Latn sr-ME") << QStringLiteral("sr-ME");
    // A bare language is tried after the rest of its group wherever it is listed: Qt
    // lists "zh" itself for zh_CN, which must still get zh-Hans.lproj first.
    QTest::addRow("a bare language listed first still comes last in its group")
        << list("de de-AT") << list("de de-AT") << QStringLiteral("de-AT");
    // de-CH comes from de-Latn-CH by dropping the script. Even such a derived tag goes before the
    // bare de that heads the list.
    QTest::addRow("a bare language listed first: after the derived de-CH")
        << list("de de-Latn-CH") << list("de de-CH") << QStringLiteral("de-CH");
    // The case of the tags asked for doesn't matter. That of folder names does, as the row with
    // the pt-br folder shows.
    QTest::addRow("tags in any case") << list("ZH-hant-tw") << list("zh-Hant") << QStringLiteral("zh-Hant");
    QTest::addRow("underscores in the languages asked for")
        << list("de_CH") << list("de de-CH") << QStringLiteral("de-CH");
    QTest::addRow("a lower-case region asked for: pt-br finds pt-BR.lproj")
        << list("pt-br") << list("en pt-BR") << QStringLiteral("pt-BR");
    // One language written both ways: the folder first in the archive is used.
    QTest::addRow("pt-BR.lproj before pt_BR.lproj in the archive")
        << list("pt-BR") << list("pt-BR pt_BR") << QStringLiteral("pt-BR");
    QTest::addRow("pt_BR.lproj before pt-BR.lproj in the archive")
        << list("pt-BR") << list("pt_BR pt-BR") << QStringLiteral("pt_BR");
    // The lists Qt gives for de_CH and zh_CN, in both orders of their first two tags.
    QTest::addRow("de-Latn-CH de-CH: de-CH before de")
        << list("de-Latn-CH de-CH") << list("de de-CH") << QStringLiteral("de-CH");
    QTest::addRow("de-CH de-Latn-CH: de-CH before de")
        << list("de-CH de-Latn-CH") << list("de de-CH") << QStringLiteral("de-CH");
    // All three folders fit. de-CH is listed as such, de-Latn is derived from the first tag, and
    // de is the bare language, which is their order of preference.
    QTest::addRow("de-Latn-CH de-CH: de-CH before de-Latn")
        << list("de-Latn-CH de-CH") << list("de-Latn de-CH de") << QStringLiteral("de-CH");
    QTest::addRow("de-Latn-CH de-CH: de-Latn before de")
        << list("de-Latn-CH de-CH") << list("de de-Latn") << QStringLiteral("de-Latn");
    QTest::addRow("zh-CN zh-Hans-CN zh: zh-Hans before zh")
        << list("zh-CN zh-Hans-CN zh") << list("zh zh-Hans") << QStringLiteral("zh-Hans");
    QTest::addRow("zh-Hans-CN zh-CN zh: zh-Hans before zh")
        << list("zh-Hans-CN zh-CN zh") << list("zh zh-Hans") << QStringLiteral("zh-Hans");
    QTest::addRow("zh-Hans-CN zh-CN zh: zh-CN before zh-Hans")
        << list("zh-Hans-CN zh-CN zh") << list("zh-Hans zh-CN zh") << QStringLiteral("zh-CN");
    QTest::addRow("zh-Hans-CN zh-CN zh: zh_Hans.lproj with an underscore")
        << list("zh-Hans-CN zh-CN zh") << list("zh zh_Hans") << QStringLiteral("zh_Hans");
    QTest::addRow("zh-Hans-CN zh-CN zh: zh-Hans-CN.lproj as written")
        << list("zh-Hans-CN zh-CN zh") << list("zh-Hans zh-CN zh-Hans-CN") << QStringLiteral("zh-Hans-CN");
    // Both Chinese folders are in the traditional script, one by name and one by its region, so
    // neither serves a reader of the simplified script.
    QTest::addRow("zh-CN zh-Hans-CN zh: never zh-Hant")
        << list("zh-CN zh-Hans-CN zh") << list("zh-Hant zh-TW en") << QStringLiteral("en");
    // Another region of the reader's language serves better than the fallback language.
    QTest::addRow("pt-PT: pt-BR before English") << list("pt-PT") << list("en pt-BR") << QStringLiteral("pt-BR");
    QTest::addRow("pt-PT: pt_BR with an underscore") << list("pt-PT") << list("en pt_BR") << QStringLiteral("pt_BR");
    QTest::addRow("pt-PT fr: pt-BR before French") << list("pt-PT fr") << list("fr pt-BR") << QStringLiteral("pt-BR");
    QTest::addRow("pt-PT: its own region first") << list("pt-PT") << list("pt-BR pt-PT") << QStringLiteral("pt-PT");
    QTest::addRow("pt-PT: the bare language before another region")
        << list("pt-PT") << list("pt-BR pt") << QStringLiteral("pt");
    // Neither es-MX nor es exists. Of the other Spanish regions, US occurs elsewhere in the list,
    // in en-US, so es-US is taken although es-ES is stored first. Without such a hint the archive
    // order decides, as the next two rows show.
    QTest::addRow("es-MX en-US: the listed region first")
        << list("es-MX en-US") << list("es-ES es-US en") << QStringLiteral("es-US");
    QTest::addRow("es-MX: other regions in archive order")
        << list("es-MX") << list("es-US es-ES") << QStringLiteral("es-US");
    QTest::addRow("es-MX: other regions in archive order, the other way")
        << list("es-MX") << list("es-ES es-US") << QStringLiteral("es-ES");
    // A region implies a script: zh-HK is written in the traditional one like the tag asked for,
    // so it is taken although zh-CN is stored first.
    QTest::addRow("zh-Hant-TW: zh-HK, written in the same script")
        << list("zh-Hant-TW") << list("zh-CN zh-HK") << QStringLiteral("zh-HK");
    QTest::addRow("zh-TW: not zh-Hans") << list("zh-TW") << list("zh-Hans zh-CN en") << QStringLiteral("en");
    QTest::addRow("sr-Latn: sr-ME in Latin, not sr-BA in Cyrillic")
        << list("sr-Latn") << list("sr-BA sr-ME") << QStringLiteral("sr-ME");
    // A folder pt-br is not recognized as Portuguese of another region, so the fallback is used.
    // Loosening the case rule for folders would change this result.
    QTest::addRow("pt-PT: a folder in another case is no region")
        << list("pt-PT") << list("pt-br en") << QStringLiteral("en");
    QTest::addRow("an empty list is the default locale's: German")
        << QStringList() << list("en de") << QStringLiteral("de");
    // Once a list is given, the default locale is not consulted, so the German folder is ignored
    // although it is stored first.
    QTest::addRow("English asked for although German is the default")
        << list("en-GB") << list("de en") << QStringLiteral("en");
}

void tst_Catalog::explicitLanguages()
{
    QFETCH(QStringList, languages);
    QFETCH(QStringList, folders);
    QFETCH(QString, chosen);

    const QByteArray package = packageOfFolders(folders);
    PassLoader loader;
    loader.setLanguages(languages);
    // The loader hands back the list as it was given, in its own spelling and order, so
    // normalizing has to happen elsewhere. An empty list reads back as the default locale's
    // languages.
    QCOMPARE(loader.languages(), languages.isEmpty() ? QLocale().uiLanguages() : languages);
    std::unique_ptr<Pass> pass(loader.fromData(package));
    QVERIFY(pass);
    QCOMPARE(pass->catalog().language(), chosen);
    // Each row expects some folder to be chosen, so unlike in localeLanguages() the untranslated
    // key needs no case of its own.
    QCOMPARE(pass->logoText(), chosen);
}

void tst_Catalog::encoding_data()
{
    QTest::addColumn<QByteArray>("strings");
    QTest::addColumn<Catalog>("catalog");

    const QByteArray utf8 = sampleText.toUtf8();
    // The UTF-8 rows put different characters before the first key, so that recognizing the
    // encoding doesn't hang on the text starting with a quote.
    QTest::addRow("UTF-8 from a double quote") << utf8 << sampleCatalog;
    QTest::addRow("UTF-8 from a comment") << "/* Deutsch */\n" + utf8 << sampleCatalog;
    QTest::addRow("UTF-8 with byte-order mark") << "\xEF\xBB\xBF" + utf8 << sampleCatalog;
    QTest::addRow("UTF-8 from a line feed") << "\n" + utf8 << sampleCatalog;
    QTest::addRow("UTF-8 from a space") << " " + utf8 << sampleCatalog;
    QTest::addRow("UTF-8 from a tab") << "\t" + utf8 << sampleCatalog;
    QTest::addRow("UTF-8 from a carriage return") << "\r\n" + utf8 << sampleCatalog;
    // Stray text before the first key is skipped and costs none of the entries after it.
    QTest::addRow("UTF-8 from a letter") << "x " + utf8 << sampleCatalog;
    QTest::addRow("UTF-8 from a non-ASCII letter") << "\xC3\xA9 " + utf8 << sampleCatalog;
    QTest::addRow("UTF-16 big-endian with byte-order mark")
        << utf16(sampleText, QStringConverter::Utf16BE, true) << sampleCatalog;
    // Without a mark the text starts with the bytes 00 22, a quote in big-endian order; the row
    // below starts with 00 20, a space. In little-endian order the quote is 22 00.
    QTest::addRow("UTF-16 big-endian without byte-order mark")
        << utf16(sampleText, QStringConverter::Utf16BE, false) << sampleCatalog;
    QTest::addRow("UTF-16 big-endian from a space without byte-order mark")
        << utf16(u' ' + sampleText, QStringConverter::Utf16BE, false) << sampleCatalog;
    QTest::addRow("UTF-16 little-endian with byte-order mark")
        << utf16(sampleText, QStringConverter::Utf16LE, true) << sampleCatalog;
    QTest::addRow("UTF-16 little-endian without byte-order mark")
        << utf16(sampleText, QStringConverter::Utf16LE, false) << sampleCatalog;
    QTest::addRow("UTF-16 little-endian from a comment without byte-order mark")
        << utf16(QStringLiteral("// Deutsch\n") + sampleText, QStringConverter::Utf16LE, false) << sampleCatalog;
    // The mark leaves a single quote, which opens a key that never closes. This and the next row
    // check that such short input gives an empty table and still a valid pass.
    QTest::addRow("byte-order mark and a lone quote: no entries") << QByteArray("\xEF\xBB\xBF\"") << Catalog();
    QTest::addRow("UTF-8 byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << Catalog();
    // The literal is split because "\xFFb" would be read as one longer hex escape, b being a hex
    // digit. The invalid byte becomes U+FFFD, and its neighbours and the entry survive.
    QTest::addRow("invalid UTF-8 stays in its value")
        << QByteArray("\"greeting\" = \"a\xFF"
                      "b\";")
        << Catalog { { QStringLiteral("greeting"), QStringLiteral("a\uFFFDb") } };
}

// The catalog is the only one in its package, so an empty table can't be covered up by falling
// back to another language.
void tst_Catalog::encoding()
{
    QFETCH(QByteArray, strings);
    QFETCH(Catalog, catalog);

    std::unique_ptr<Pass> pass(Pass::fromData(CatalogPackage().strings("de.lproj", strings).build()));
    QVERIFY(pass);
    QCOMPARE(catalogOf(*pass), catalog);
}

void tst_Catalog::grammar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Catalog>("catalog");

    // The name goes in as an argument and not as the format, so a percent sign in it would be
    // harmless. The text is decoded as UTF-8 because some rows hold accented letters.
    const auto row = [](const char *name, const char *text, const Catalog &catalog) {
        QTest::addRow("%s", name) << QString::fromUtf8(text) << catalog;
    };
    const auto one = [](const char *key, const char *value) {
        return Catalog { { QString::fromUtf8(key), QString::fromUtf8(value) } };
    };

    row("as Apple's tools write it",
        "/* Title of the pass */\n\"title\" = \"Konzert\";\n\n/* Seat */\n\"seat\" = \"Platz\";\n",
        { { QStringLiteral("title"), QStringLiteral("Konzert") },
          { QStringLiteral("seat"), QStringLiteral("Platz") } });
    row("no spaces or semicolons", R"("a"="1""b"="2")",
        { { QStringLiteral("a"), QStringLiteral("1") }, { QStringLiteral("b"), QStringLiteral("2") } });
    row("control escapes", R"("k" = "line\nnext\rback\ttab";)", one("k", "line\nnext\rback\ttab"));
    row("backslash and quote escapes", R"("k" = "a\\b \"quoted\"";)", one("k", "a\\b \"quoted\""));
    row("other escapes stay as written", R"("k" = "100\% \a \u00E9";)", one("k", "100\\% \\a \\u00E9"));
    row("code point escape", R"("k" = "caf\U00e9 \U00C9";)", one("k", "café É"));
    // The two escapes are UTF-16 units that have to end up next to each other: 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600.
    row("surrogate pair escape", R"("k" = "\UD83D\UDE00!";)", one("k", "\U0001F600!"));
    // A code point escape needs four hex digits. Here the closing quote comes after three, so the
    // text is kept as written and the value still ends at that quote.
    row("short code point escape stays", R"("k" = "\U00E";)", one("k", "\\U00E"));
    row("code point escape with a non-hex digit stays", R"("k" = "\U00G9";)", one("k", "\\U00G9"));
    row("escapes in keys", R"("say \"hi\"\n" = "x";)", one("say \"hi\"\n", "x"));
    row("empty value", R"("k" = "";)", one("k", ""));
    row("last value wins", R"("k" = "first"; "other" = "o"; "k" = "last";)",
        { { QStringLiteral("k"), QStringLiteral("last") }, { QStringLiteral("other"), QStringLiteral("o") } });
    // Where an entry can't be made out at all, reading stops: what came before is kept, and "b" is
    // lost although it is well formed.
    row("empty key stops", R"("a" = "1"; "" = "x"; "b" = "2";)", one("a", "1"));
    row("missing value stops", R"("a" = "1"; "b";)", one("a", "1"));
    row("unclosed value stops", R"("a" = "1"; "b" = "2)", one("a", "1"));
    row("unclosed key stops", R"("a" = "1"; "b)", one("a", "1"));
    row("block comment with quotes", R"(/* "not" = "this" */ "a" = "1";)", one("a", "1"));
    row("line comment with a quote", "// \"Bob's\" pass\n\"a\" = \"1\";\n// \"tail\n", one("a", "1"));
    row("comment between key and value", R"("a" /* "no" */ = /* "nor" */ "1";)", one("a", "1"));
    row("comment right after the key", R"("a"/* "no" */="1";)", one("a", "1"));
    row("comment markers inside quotes are text", R"("url" = "http://example.com/*x*/";)",
        one("url", "http://example.com/*x*/"));
    // The open comment swallows the rest of the text, including the entry for "b", while "a"
    // remains.
    row("unclosed block comment stops", "\"a\" = \"1\";\n/* \"b\" = \"2\";\n", one("a", "1"));
    row("line comment at the end of the text stops", "\"a\" = \"1\"; // \"b\" = \"2\";", one("a", "1"));
    row("keys and values are not trimmed", R"(" a " = " 1 ";)", one(" a ", " 1 "));
    // A quote inside a value, not escaped, as issuers' generators write it: that entry
    // is dropped at its line or semicolon, and the entries after it are read.
    row("unescaped quotes between good entries",
        "\"V_0\" = \"Vorher\";\n\"V_A\" = \"Sag \"Hallo\" zu Wallet\";\n\"V_B\" = \"Nachher\";\n",
        { { QStringLiteral("V_0"), QStringLiteral("Vorher") }, { QStringLiteral("V_B"), QStringLiteral("Nachher") } });
    // The value of "b" closes after "x ", and the y that follows is neither a semicolon nor a new
    // key. The entry is dropped up to the next semicolon, and reading resumes at "c".
    row("unescaped quotes on one line of entries", R"("a" = "1"; "b" = "x "y" z"; "c" = "3";)",
        { { QStringLiteral("a"), QStringLiteral("1") }, { QStringLiteral("c"), QStringLiteral("3") } });
    // The first two quotes form an empty value followed by stray text, so "a" is dropped
    // altogether and not kept as empty.
    row("a value that starts with a quoted word", "\"a\" = \"\"quoted\" word\";\n\"b\" = \"2\";\n", one("b", "2"));
    row("a second equals sign", "\"a\" = \"1\" = \"2\";\n\"b\" = \"3\";\n", one("b", "3"));
    // No semicolon or line end follows the bad entry, so skipping it runs to the end of the text
    // and must stop there.
    row("a bad last entry", "\"a\" = \"1\";\n\"b\" = \"x \"y\"", one("a", "1"));
    // A comment between a value and the next key is not stray text, so it doesn't cost "a" its
    // entry.
    row("a comment after a value, no semicolon", R"("a" = "1" /* note */ "b" = "2")",
        { { QStringLiteral("a"), QStringLiteral("1") }, { QStringLiteral("b"), QStringLiteral("2") } });
}

void tst_Catalog::grammar()
{
    QFETCH(QString, text);
    QFETCH(Catalog, catalog);

    MessageRecorder recorder;
    std::unique_ptr<Pass> pass(Pass::fromData(CatalogPackage().strings("de.lproj", text.toUtf8()).build()));
    QVERIFY(pass);
    QCOMPARE(catalogOf(*pass), catalog);
    // Nothing a catalog holds is logged.
    QCOMPARE(recorder.messages(), QStringList());
}

void tst_Catalog::lookup_data()
{
    QTest::addColumn<QString>("logoText");
    QTest::addColumn<QString>("localized");

    QTest::addRow("key with a value") << QStringLiteral("greeting") << QStringLiteral("Hallo");
    // An entry with an empty value is a translation and gives empty text; only a key that is
    // missing comes back as itself.
    QTest::addRow("key with an empty value") << QStringLiteral("nothing") << QString();
    QTest::addRow("unknown key comes back") << QStringLiteral("farewell") << QStringLiteral("farewell");
    QTest::addRow("keys are case-sensitive") << QStringLiteral("Greeting") << QStringLiteral("Greeting");
    QTest::addRow("keys are not trimmed") << QStringLiteral("greeting ") << QStringLiteral("greeting ");
    QTest::addRow("escaped quote in a key matches") << QStringLiteral("say \"hi\"") << QStringLiteral("sag hallo");
    QTest::addRow("escaped tab in a key matches") << QStringLiteral("tab\t") << QStringLiteral("Tab");
    // Keys are stored with their escapes resolved, so a logo text that spells out the backslashes
    // finds nothing and is returned unchanged.
    QTest::addRow("the escape itself does not match")
        << QStringLiteral("say \\\"hi\\\"") << QStringLiteral("say \\\"hi\\\"");
}

void tst_Catalog::lookup()
{
    QFETCH(QString, logoText);
    QFETCH(QString, localized);

    std::unique_ptr<Pass> pass(Pass::fromData(CatalogPackage(logoText).strings("de.lproj", lookupStrings).build()));
    QVERIFY(pass);
    QCOMPARE(pass->logoText(), localized);
}

// Runs on a core application without a GUI, so loading and translating passes here needs no
// display.
QTEST_GUILESS_MAIN(tst_Catalog)
#include "tst_catalog.moc"
