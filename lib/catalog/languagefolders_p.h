#ifndef ZENTRIN_LANGUAGEFOLDERS_P_H
#define ZENTRIN_LANGUAGEFOLDERS_P_H

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace Zentrin {

class ZipDirectory;
class ZipEntry;

// The default locale's user-interface languages, as "-"-separated tags.
QStringList defaultLanguages();

// What the preferred `languages` ask of a package's folders.
struct LanguagePreference
{
    // The tags of one language subtag, the groups in the order they first appear.
    struct Group
    {
        QString language;
        // The script the group's first tag names or most likely means.
        QLocale::Script script;
        // Every tag as written, then each one without its script and without its
        // region, then the bare language; in the usual case of each subtag
        // ("zh-Hans-CN"), "-"-separated, each once.
        QStringList tags;
    };
    QList<Group> groups;
    // The region subtags of all the tags, in their order.
    QStringList regions;
};
LanguagePreference languagePreference(const QStringList &languages);

// A "<tag>.lproj" folder of the package root.
struct LanguageFolder
{
    QString language; // the folder name without ".lproj", as the package writes it
    const ZipDirectory *directory;
};

// The root's language folders for `languages`, best first: per group, the folders of
// its tags; then the group language's other folders written in the same script, those
// of a listed region first (in the order listed), the others in archive order; "en"
// last. Folder names match with "_" for "-", otherwise exactly: only a folder named in
// the usual case of each subtag counts as another region.
QList<LanguageFolder> languageFolders(const ZipDirectory *root, const QStringList &languages);

// Every "<tag>.lproj" folder of the root holding a "pass.strings" file, in archive order.
QStringList catalogLanguages(const ZipDirectory *root);

} // namespace Zentrin

#endif
