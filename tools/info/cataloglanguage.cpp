#include "cataloglanguage.h"

#include "librarywarnings.h"

#include <zentrin/passes.h>

#include <QHash>
#include <QLocale>

#include <memory>
#include <optional>

// The library does not tell which catalog it chose. It is found out here through the
// public interface alone: the package is loaded again with each candidate language
// as the default locale, and the translated texts of those loads are compared with
// the texts of the pass as loaded for the user.

using namespace Zentrin;

namespace {

const QString english = QStringLiteral("en");

class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_saved); }
    DefaultLocale(const DefaultLocale &) = delete;
    DefaultLocale &operator=(const DefaultLocale &) = delete;

private:
    const QLocale m_saved;
};

// A digest of every text of the pass that goes through its catalog, taken one text at
// a time: comparing digests holds no more than one text in memory, however many fields
// share a long catalog value. A fast hash, not a cryptographic one: it tells apart the
// texts of two loads of one package, which no one chooses to collide.
size_t translatedTextsDigest(const Pass &pass)
{
    size_t digest = 1;
    const auto add = [&digest](const QString &text) { digest = qHash(text, qHash(text.size(), digest)); };
    add(pass.logoText());
    for (const Field &field : pass.fields()) {
        add(field.label());
        add(field.valueDisplayString());
        add(field.changeMessage());
    }
    for (const Barcode &barcode : pass.barcodes())
        add(barcode.alternativeText());
    return digest;
}

// The texts of the package when loaded for `locale`, shown in the user's locale;
// none when it does not load.
std::optional<size_t> textsLoadedFor(const QByteArray &package, const QLocale &locale)
{
    std::unique_ptr<Pass> pass;
    {
        const LibraryWarnings alreadyReported;
        const DefaultLocale loadLocale(locale);
        pass.reset(Pass::fromData(package));
    }
    return pass ? std::optional<size_t>(translatedTextsDigest(*pass)) : std::nullopt;
}

QString languagePart(const QString &tag)
{
    return QString(tag).replace(u'_', u'-').section(u'-', 0, 0);
}

} // namespace

QStringList packagedLanguages(const Pass &pass)
{
    QStringList languages;
    const std::unique_ptr<Passes> archive(Passes::fromData(pass.rawData()));
    if (!archive)
        return languages;
    for (const QString &entry : archive->entries()) {
        if (entry.endsWith(QLatin1String(".lproj")) && entry.size() > 6)
            languages.append(entry.chopped(6));
    }
    return languages;
}

QString catalogLanguage(const Pass &pass, const QStringList &languages)
{
    if (languages.isEmpty())
        return {};
    const QByteArray package = pass.rawData();
    const std::optional<size_t> shown = translatedTextsDigest(pass);
    // A locale with no catalog of its own gets the English fallback, or none.
    const std::optional<size_t> fallback = textsLoadedFor(package, QLocale::c());

    for (const QString &tag : QLocale().uiLanguages()) {
        const QString language = languagePart(tag);
        if (!languages.contains(language))
            continue;
        // English is the fallback too, so its texts cannot tell whether its catalog was
        // read; an English catalog that is present is taken to be the one in use.
        if (language == english)
            return shown == fallback ? english : QString();
        // A catalog the library could not use leaves the fallback texts.
        const std::optional<size_t> texts = textsLoadedFor(package, QLocale(language));
        if (texts != fallback)
            return texts == shown ? language : QString();
    }
    if (shown == fallback && languages.contains(english))
        return english;
    return {};
}
