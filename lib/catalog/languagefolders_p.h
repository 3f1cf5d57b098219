#ifndef ZENTRIN_LANGUAGEFOLDERS_P_H
#define ZENTRIN_LANGUAGEFOLDERS_P_H

#include <QList>
#include <QString>
#include <QStringList>

namespace Zentrin {

class ZipDirectory;
class ZipEntry;

// The default locale's user-interface languages, as "-"-separated tags.
QStringList defaultLanguages();

// The tags to look for, in order, for the preferred `languages`: grouped by their
// language subtag in the order the groups first appear; within a group every tag as
// written, then each one without its script and without its region, then the bare
// language; "en" last. In the usual case of each subtag ("zh-Hans-CN"), "-"-separated,
// each once.
QStringList languageCandidates(const QStringList &languages);

// A "<tag>.lproj" folder of the package root.
struct LanguageFolder
{
    QString language; // the folder name without ".lproj", as the package writes it
    const ZipDirectory *directory;
};

// The root's language folders that languageCandidates() names, best first. Folder
// names match with "_" for "-", otherwise exactly.
QList<LanguageFolder> languageFolders(const ZipDirectory *root, const QStringList &languages);

// Every "<tag>.lproj" folder of the root holding a "pass.strings" file, in archive order.
QStringList catalogLanguages(const ZipDirectory *root);

} // namespace Zentrin

#endif
