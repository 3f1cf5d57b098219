#include "languagefolders_p.h"

#include "ziparchive_p.h"

#include <QHash>
#include <QLocale>

namespace Zentrin {

namespace {

const QLatin1String folderSuffix(".lproj");

// Interface languages beyond this many are not looked at; real lists hold a handful.
constexpr qsizetype maximumLanguages = 64;

QString withDashes(QStringView tag)
{
    QString result = tag.toString();
    result.replace(u'_', u'-');
    return result;
}

bool isAlpha(QStringView text)
{
    for (QChar c : text) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

bool isDigits(QStringView text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

struct TagParts
{
    QString language;
    QString script;
    QString region;
};

// The tag's language, script and region subtags in their usual case ("zh-Hans-CN"),
// which is how folders are named; other subtags are left as they are.
TagParts splitTag(const QString &tag, QString *canonical)
{
    QStringList subtags = withDashes(tag).split(u'-');
    subtags.first() = subtags.constFirst().toLower();
    TagParts parts { subtags.constFirst(), {}, {} };
    qsizetype next = 1;
    if (next < subtags.size() && subtags.at(next).size() == 4 && isAlpha(subtags.at(next))) {
        subtags[next] = subtags.at(next).left(1).toUpper() + subtags.at(next).mid(1).toLower();
        parts.script = subtags.at(next++);
    }
    if (next < subtags.size()) {
        const QString &candidate = subtags.at(next);
        if ((candidate.size() == 2 && isAlpha(candidate)) || (candidate.size() == 3 && isDigits(candidate))) {
            subtags[next] = candidate.toUpper();
            parts.region = subtags.at(next);
        }
    }
    *canonical = subtags.join(u'-');
    return parts;
}

// A directory named "<something>.lproj"; told by the bytes of its name, which most entries
// are not, so that they need no QString.
bool isLanguageFolder(const ZipEntry *entry)
{
    const QByteArrayView name = entry->utf8Name();
    return entry->isDirectory() && name.size() > folderSuffix.size()
        && name.endsWith(QByteArrayView(folderSuffix.data(), folderSuffix.size()));
}

void appendOnce(QStringList &list, const QString &tag)
{
    if (!tag.isEmpty() && !list.contains(tag))
        list.append(tag);
}

} // namespace

QStringList defaultLanguages()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    return QLocale().uiLanguages(QLocale::TagSeparator::Dash);
#else
    return QLocale().uiLanguages(); // already separated by "-"
#endif
}

QStringList languageCandidates(const QStringList &languages)
{
    struct Tag
    {
        QString written;
        TagParts parts;
    };
    // Tags by language subtag, the groups in order of first appearance.
    QStringList groupOrder;
    QHash<QString, QList<Tag>> groups;
    for (const QString &language : languages.mid(0, maximumLanguages)) {
        Tag tag;
        tag.parts = splitTag(language, &tag.written);
        if (tag.parts.language.isEmpty())
            continue;
        if (!groups.contains(tag.parts.language))
            groupOrder.append(tag.parts.language);
        groups[tag.parts.language].append(tag);
    }

    QStringList candidates;
    for (const QString &language : std::as_const(groupOrder)) {
        const QList<Tag> tags = groups.value(language);
        for (const Tag &tag : tags) {
            if (tag.written != language)
                appendOnce(candidates, tag.written);
        }
        for (const Tag &tag : tags) {
            if (!tag.parts.script.isEmpty() && !tag.parts.region.isEmpty()) {
                appendOnce(candidates, language + u'-' + tag.parts.region);
                appendOnce(candidates, language + u'-' + tag.parts.script);
            }
        }
        appendOnce(candidates, language);
    }
    appendOnce(candidates, QStringLiteral("en"));
    return candidates;
}

namespace {

// Loads ask again and again for the candidates of the same languages: each thread keeps
// its last answer.
QStringList cachedCandidates(const QStringList &languages)
{
    thread_local QStringList lastLanguages;
    thread_local QStringList lastCandidates; // never empty once made: "en" is always in it
    if (lastCandidates.isEmpty() || languages != lastLanguages) {
        lastCandidates = languageCandidates(languages);
        lastLanguages = languages;
    }
    return lastCandidates;
}

} // namespace

QList<LanguageFolder> languageFolders(const ZipDirectory *root, const QStringList &languages)
{
    QHash<QString, LanguageFolder> folders;
    const QList<const ZipEntry *> entries = root->entries();
    for (const ZipEntry *entry : entries) {
        if (!isLanguageFolder(entry))
            continue;
        const QString name = entry->name();
        const QString language = name.chopped(folderSuffix.size());
        // Of "pt-BR.lproj" and "pt_BR.lproj", the first in the archive wins.
        const QString key = withDashes(language);
        if (!folders.contains(key))
            folders.insert(key, { language, entry->directory() });
    }

    QList<LanguageFolder> result;
    if (folders.isEmpty())
        return result;
    const QStringList candidates = cachedCandidates(languages);
    for (const QString &candidate : candidates) {
        const auto found = folders.constFind(candidate);
        if (found != folders.constEnd())
            result.append(found.value());
    }
    return result;
}

QStringList catalogLanguages(const ZipDirectory *root)
{
    QStringList result;
    const QList<const ZipEntry *> entries = root->entries();
    for (const ZipEntry *entry : entries) {
        if (isLanguageFolder(entry) && entry->directory()->file(QStringLiteral("pass.strings")))
            result.append(entry->name().chopped(folderSuffix.size()));
    }
    return result;
}

} // namespace Zentrin
