#ifndef ZENTRIN_INFO_CATALOGLANGUAGE_H
#define ZENTRIN_INFO_CATALOGLANGUAGE_H

#include <zentrin/pass.h>

#include <QString>
#include <QStringList>

// The languages of the ".lproj" directories at the root of the pass's package.
QStringList packagedLanguages(const Zentrin::Pass &pass);

// The language whose catalog gave the pass its texts, or a null string when no
// catalog changed them. `languages` are the pass's packagedLanguages().
QString catalogLanguage(const Zentrin::Pass &pass, const QStringList &languages);

#endif
