#include "languagefolders_p.h"

#include "ziparchive_p.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <optional>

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

namespace {

// The script a tag is written in: the one it names, else the one its language and
// region are most likely written in ("zh-TW" Traditional, "sr-ME" Latin).
QLocale::Script likelyScript(const TagParts &parts)
{
    if (!parts.script.isEmpty())
        return QLocale::codeToScript(parts.script);
    return QLocale(parts.region.isEmpty() ? parts.language : parts.language + u'_' + parts.region).script();
}

} // namespace

LanguagePreference languagePreference(const QStringList &languages)
{
    struct Tag
    {
        QString written;
        TagParts parts;
    };
    // Tags by language subtag, the groups in order of first appearance.
    QStringList groupOrder;
    QHash<QString, QList<Tag>> groups;
    LanguagePreference preference;
    for (const QString &language : languages.mid(0, maximumLanguages)) {
        Tag tag;
        tag.parts = splitTag(language, &tag.written);
        if (tag.parts.language.isEmpty())
            continue;
        if (!groups.contains(tag.parts.language))
            groupOrder.append(tag.parts.language);
        groups[tag.parts.language].append(tag);
        appendOnce(preference.regions, tag.parts.region);
    }

    for (const QString &language : std::as_const(groupOrder)) {
        const QList<Tag> tags = groups.value(language);
        LanguagePreference::Group group { language, likelyScript(tags.constFirst().parts), {} };
        for (const Tag &tag : tags) {
            if (tag.written != language)
                appendOnce(group.tags, tag.written);
        }
        for (const Tag &tag : tags) {
            if (!tag.parts.script.isEmpty() && !tag.parts.region.isEmpty()) {
                appendOnce(group.tags, language + u'-' + tag.parts.region);
                appendOnce(group.tags, language + u'-' + tag.parts.script);
            }
        }
        appendOnce(group.tags, language);
        preference.groups.append(group);
    }
    return preference;
}

namespace {

// Loads ask again and again for the preference of the same languages: each thread keeps
// its last answer.
LanguagePreference cachedPreference(const QStringList &languages)
{
    thread_local QStringList lastLanguages;
    thread_local std::optional<LanguagePreference> lastPreference;
    if (!lastPreference || languages != lastLanguages) {
        lastPreference = languagePreference(languages);
        lastLanguages = languages;
    }
    return *lastPreference;
}

struct PackageFolder
{
    LanguageFolder folder;
    // Its subtags, when its name is a tag written in the usual case.
    std::optional<TagParts> parts;
};

} // namespace

QList<LanguageFolder> languageFolders(const ZipDirectory *root, const QStringList &languages)
{
    // In archive order; of "pt-BR.lproj" and "pt_BR.lproj", the first wins.
    QList<PackageFolder> folders;
    QHash<QString, qsizetype> byTag;
    const QList<const ZipEntry *> entries = root->entries();
    for (const ZipEntry *entry : entries) {
        if (!isLanguageFolder(entry))
            continue;
        const QString name = entry->name();
        const QString language = name.chopped(folderSuffix.size());
        const QString key = withDashes(language);
        if (byTag.contains(key))
            continue;
        byTag.insert(key, folders.size());
        QString canonical;
        const TagParts parts = splitTag(key, &canonical);
        folders.append(
            { { language, entry->directory() }, canonical == key ? std::optional<TagParts>(parts) : std::nullopt });
    }

    QList<LanguageFolder> result;
    if (folders.isEmpty())
        return result;
    QList<bool> taken(folders.size(), false);
    const auto take = [&](qsizetype index) {
        if (!taken.at(index)) {
            taken[index] = true;
            result.append(folders.at(index).folder);
        }
    };
    const LanguagePreference preference = cachedPreference(languages);
    for (const LanguagePreference::Group &group : preference.groups) {
        for (const QString &tag : group.tags) {
            const auto found = byTag.constFind(tag);
            if (found != byTag.constEnd())
                take(found.value());
        }
        // Then another region of the language, in the same script: a reader of pt-PT
        // reads pt-BR better than the fallback. Regions the reader listed come first.
        QList<std::pair<qsizetype, qsizetype>> others; // rank, index
        for (qsizetype index = 0; index < folders.size(); ++index) {
            const std::optional<TagParts> &parts = folders.at(index).parts;
            if (taken.at(index) || !parts || parts->language != group.language || likelyScript(*parts) != group.script)
                continue;
            const qsizetype listed = preference.regions.indexOf(parts->region);
            others.append({ listed < 0 || parts->region.isEmpty() ? preference.regions.size() : listed, index });
        }
        std::stable_sort(others.begin(), others.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &other : std::as_const(others))
            take(other.second);
    }
    // English is the last resort.
    const auto english = byTag.constFind(QStringLiteral("en"));
    if (english != byTag.constEnd())
        take(english.value());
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
