#include "pass_p.h"

namespace Zentrin {

void PassPrivate::loadMessageCatalog(const QStringList &languages)
{
    if (!archive)
        return;
    languageFolders = Zentrin::languageFolders(archive->directory(), languages);
    // A folder whose catalog has no entries is passed over, as if it were absent.
    for (const LanguageFolder &folder : std::as_const(languageFolders)) {
        messages = parseMessageCatalog(folder.directory);
        if (!messages.isEmpty()) {
            catalogLanguage = folder.language;
            return;
        }
    }
}

StringsTable PassPrivate::parseMessageCatalog(const ZipDirectory *folder)
{
    const ZipEntry *stringsFile = folder->file(QStringLiteral("pass.strings"));
    if (!stringsFile)
        return {};

    return StringsTable::parse(stringsFile->read());
}

QString PassPrivate::localizedMessage(const QString &key) const
{
    return messages.value(key, key);
}

} // namespace Zentrin
