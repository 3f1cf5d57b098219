/*
 * Reads an action's identifier, type and address from a JSON object, looking each up by key when
 * asked. The address is returned as written, with no check that it is a valid URL.
 */
#include <zentrin/featuredaction.h>

#include "pass_p.h"

namespace Zentrin {

class FeaturedActionPrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

// Delegates with an empty object, so that a default-constructed value has a record for the
// accessors to read.
FeaturedAction::FeaturedAction()
    : FeaturedAction(QJsonObject())
{ }

FeaturedAction::FeaturedAction(const QJsonObject &object)
    : d(new FeaturedActionPrivate(object))
{ }

FeaturedAction::FeaturedAction(const FeaturedAction &other) = default;
FeaturedAction::FeaturedAction(FeaturedAction &&other) noexcept = default;
FeaturedAction &FeaturedAction::operator=(const FeaturedAction &other) = default;
FeaturedAction &FeaturedAction::operator=(FeaturedAction &&other) noexcept = default;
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

} // namespace Zentrin
