/*
 * Reads the texts that describe an action from its JSON object, one member per getter. The type
 * and the URL are passed on as plain strings, neither matched against known values nor parsed, so
 * callers must do that themselves.
 */
#include "featuredaction_p.h"
#include "sharedempty_p.h"

#include <zentrin/featuredaction.h>

#include "jsonmembers_p.h"

namespace Zentrin {

FeaturedAction::FeaturedAction()
    : d(sharedEmpty<FeaturedActionPrivate>())
{ }

FeaturedAction::FeaturedAction(const QJsonObject &object)
    : d(new FeaturedActionPrivate(object))
{ }

FeaturedAction::FeaturedAction(const FeaturedAction &other) = default;
// A moved-from value reads as a default-constructed one.
FeaturedAction::FeaturedAction(FeaturedAction &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

FeaturedAction &FeaturedAction::operator=(const FeaturedAction &other) = default;

FeaturedAction &FeaturedAction::operator=(FeaturedAction &&other) noexcept
{
    // Going through the move constructor leaves `other` reading as empty. Swapping with it
    // directly would hand it this object's old value instead.
    FeaturedAction moved(std::move(other));
    swap(moved);
    return *this;
}
FeaturedAction::~FeaturedAction() = default;

QString FeaturedAction::identifier() const
{
    return stringMember(d->obj, "identifier");
}

QString FeaturedAction::type() const
{
    return stringMember(d->obj, "type");
}

QString FeaturedAction::url() const
{
    return stringMember(d->obj, "url");
}

QString FeaturedAction::placeIdentifier() const
{
    return stringMember(d->obj, "placeIdentifier");
}

} // namespace Zentrin
