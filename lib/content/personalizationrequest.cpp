/*
 * Gives read access to a pass's personalization request. The presence flag is set at construction,
 * while the texts and the field list are looked up in the shared JSON each time they are asked
 * for.
 */
#include "personalizationrequest_p.h"
#include "sharedempty_p.h"

#include <zentrin/personalizationrequest.h>

#include "jsonmembers_p.h"

namespace Zentrin {

PersonalizationRequest::PersonalizationRequest()
    : d(sharedEmpty<PersonalizationRequestPrivate>())
{ }

// Passing true keeps an empty object distinguishable from no request at all, which the getters
// alone could not show.
PersonalizationRequest::PersonalizationRequest(const QJsonObject &object)
    : d(new PersonalizationRequestPrivate(object, true))
{ }

PersonalizationRequest::PersonalizationRequest(const PersonalizationRequest &other) = default;
// A moved-from value reads as a default-constructed one.
PersonalizationRequest::PersonalizationRequest(PersonalizationRequest &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

PersonalizationRequest &PersonalizationRequest::operator=(const PersonalizationRequest &other) = default;

PersonalizationRequest &PersonalizationRequest::operator=(PersonalizationRequest &&other) noexcept
{
    // Taking the contents out first means that assigning a value to itself restores it in the
    // swap.
    PersonalizationRequest moved(std::move(other));
    swap(moved);
    return *this;
}
PersonalizationRequest::~PersonalizationRequest() = default;

bool PersonalizationRequest::isPresent() const
{
    return d->present;
}

QStringList PersonalizationRequest::requiredFields() const
{
    // Field names come back as written, without a check that they are known.
    return stringListMember(d->obj, "requiredPersonalizationFields");
}

QString PersonalizationRequest::description() const
{
    return stringMember(d->obj, "description");
}

QString PersonalizationRequest::termsAndConditions() const
{
    return stringMember(d->obj, "termsAndConditions");
}

} // namespace Zentrin
