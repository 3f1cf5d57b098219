/*
 * Answers language and text lookups from the data behind d, which no method here modifies.
 */
#include "passcatalog_p.h"
#include "sharedempty_p.h"

#include <zentrin/passcatalog.h>

namespace Zentrin {

PassCatalog::PassCatalog()
    : d(sharedEmpty<PassCatalogPrivate>())
{ }

PassCatalog::PassCatalog(PassCatalogPrivate *data)
    : d(data)
{ }

PassCatalog::PassCatalog(const PassCatalog &other) = default;
// A moved-from value reads as a default-constructed one.
PassCatalog::PassCatalog(PassCatalog &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

PassCatalog &PassCatalog::operator=(const PassCatalog &other) = default;

PassCatalog &PassCatalog::operator=(PassCatalog &&other) noexcept
{
    // Going through a temporary makes self-assignment harmless: moved takes the data, leaving this
    // object empty, and swap hands it back.
    PassCatalog moved(std::move(other));
    swap(moved);
    return *this;
}
PassCatalog::~PassCatalog() = default;

QString PassCatalog::language() const
{
    return d->language;
}

QString PassCatalog::translate(const QString &text) const
{
    // The text is its own fallback, so one without an entry comes back unchanged.
    return d->messages.value(text, text);
}

bool PassCatalog::isEmpty() const
{
    return d->messages.isEmpty();
}

} // namespace Zentrin
