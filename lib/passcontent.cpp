/*
 * Hands out a pass's translations, catalog languages and JSON as values.
 */
#include "pass_p.h"

#include "passcatalog_p.h"

namespace Zentrin {

PassCatalog Pass::catalog() const
{
    // The catalog gets its own record, so it can outlive the pass.
    return PassCatalog(new PassCatalogPrivate(d->catalogLanguage, d->messages));
}

QStringList Pass::catalogLanguages() const
{
    if (!d->archive)
        return {};
    // The qualification picks the free function; the bare name would find this method.
    return Zentrin::catalogLanguages(d->archive->directory());
}

QJsonObject Pass::passJson() const
{
    return d->passObj;
}

} // namespace Zentrin
