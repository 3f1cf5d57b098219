/*
 * Looks up translations in a message table held by a private record that is set at construction
 * and only read afterwards.
 */
#include "passcatalog_p.h"

#include <zentrin/passcatalog.h>

namespace Zentrin {

PassCatalog::PassCatalog()
    : d(new PassCatalogPrivate({}, {}))
{ }

PassCatalog::PassCatalog(PassCatalogPrivate *data)
    : d(data)
{ }

PassCatalog::PassCatalog(const PassCatalog &other) = default;
PassCatalog::PassCatalog(PassCatalog &&other) noexcept = default;
PassCatalog &PassCatalog::operator=(const PassCatalog &other) = default;
PassCatalog &PassCatalog::operator=(PassCatalog &&other) noexcept = default;
PassCatalog::~PassCatalog() = default;

QString PassCatalog::language() const
{
    return d->language;
}

QString PassCatalog::translate(const QString &text) const
{
    // The text is its own fallback: without an entry it comes back unchanged, while an entry with
    // an empty translation gives an empty string.
    return d->messages.value(text, text);
}

bool PassCatalog::isEmpty() const
{
    return d->messages.isEmpty();
}

} // namespace Zentrin
