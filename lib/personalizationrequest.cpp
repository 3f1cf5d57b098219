/*
 * Reads the personalization a pass asks for from its JSON object. The private record adds a
 * presence flag to that object, and the getters look up their members on each call.
 */
#include <zentrin/personalizationrequest.h>

#include "jsonmembers_p.h"
#include "pass_p.h"

namespace Zentrin {

class PersonalizationRequestPrivate : public PresenceData
{
public:
    using PresenceData::PresenceData;
};

// The flag is false only here. It separates a missing object from one that is there but empty,
// since both give the same JSON object and the getters cannot tell them apart.
PersonalizationRequest::PersonalizationRequest()
    : d(new PersonalizationRequestPrivate(QJsonObject(), false))
{ }

// Passing any object marks the request as present, even an empty one.
PersonalizationRequest::PersonalizationRequest(const QJsonObject &object)
    : d(new PersonalizationRequestPrivate(object, true))
{ }

PersonalizationRequest::PersonalizationRequest(const PersonalizationRequest &other) = default;
PersonalizationRequest::PersonalizationRequest(PersonalizationRequest &&other) noexcept = default;
PersonalizationRequest &PersonalizationRequest::operator=(const PersonalizationRequest &other) = default;
PersonalizationRequest &PersonalizationRequest::operator=(PersonalizationRequest &&other) noexcept = default;
PersonalizationRequest::~PersonalizationRequest() = default;

bool PersonalizationRequest::isPresent() const
{
    return d->present;
}

QStringList PersonalizationRequest::requiredFields() const
{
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
