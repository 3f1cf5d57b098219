/*
 * Reads a pass's appearance settings from a shared JSON object, converting each member when its
 * getter is called. The catalog is kept beside the object for the logo text; colors, flags and
 * scheme names are read as written.
 */
#include "passappearance_p.h"
#include "sharedempty_p.h"

#include <zentrin/passappearance.h>

#include "jsonmembers_p.h"

namespace Zentrin {

PassAppearance::PassAppearance()
    : d(sharedEmpty<PassAppearancePrivate>())
{ }

PassAppearance::PassAppearance(const QJsonObject &object, const PassCatalog &catalog)
    : d(new PassAppearancePrivate(object, catalog))
{ }

PassAppearance::PassAppearance(const PassAppearance &other) = default;
// A moved-from value reads as a default-constructed one.
PassAppearance::PassAppearance(PassAppearance &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

PassAppearance &PassAppearance::operator=(const PassAppearance &other) = default;

PassAppearance &PassAppearance::operator=(PassAppearance &&other) noexcept
{
    // `other` is emptied before this value changes; the previous contents leave with `moved`.
    PassAppearance moved(std::move(other));
    swap(moved);
    return *this;
}
PassAppearance::~PassAppearance() = default;

QColor PassAppearance::footerBackgroundColor() const
{
    // A missing member reads as empty text, which gives an invalid QColor and not black.
    return parseColor(stringMember(d->obj, "footerBackgroundColor"));
}

QColor PassAppearance::stripColor() const
{
    return parseColor(stringMember(d->obj, "stripColor"));
}

std::optional<bool> PassAppearance::usesAutomaticColors() const
{
    // Unset and false stay distinct here, unlike in suppressesHeaderDarkening().
    return optionalBoolMember(d->obj, "useAutomaticColors");
}

bool PassAppearance::suppressesHeaderDarkening() const
{
    return boolMember(d->obj, "suppressHeaderDarkening");
}

QString PassAppearance::eventLogoText() const
{
    return translatedMember(*d, "eventLogoText");
}

std::optional<bool> PassAppearance::suppressesStripShine() const
{
    return optionalBoolMember(d->obj, "suppressStripShine");
}

QStringList PassAppearance::preferredStyleSchemes() const
{
    // Scheme names are not checked against a known set; order and duplicates are kept.
    return stringListMember(d->obj, "preferredStyleSchemes");
}

} // namespace Zentrin
