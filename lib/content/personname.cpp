/*
 * Reads the parts of a person's name from one shared JSON object. Each part is an independent
 * lookup that gives an empty string when it is missing or not text, and isEmpty() is built on
 * those same getters. No part is translated, and none is put together from others.
 */
#include "personname_p.h"
#include "sharedempty_p.h"

#include <zentrin/personname.h>

#include "jsonmembers_p.h"

namespace Zentrin {

PersonName::PersonName()
    : d(sharedEmpty<PersonNamePrivate>())
{ }

PersonName::PersonName(const QJsonObject &object)
    : d(new PersonNamePrivate(object))
{ }

PersonName::PersonName(const PersonName &other) = default;
// A moved-from value reads as a default-constructed one.
PersonName::PersonName(PersonName &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

PersonName &PersonName::operator=(const PersonName &other) = default;

PersonName &PersonName::operator=(PersonName &&other) noexcept
{
    // The old name is released when `moved` goes out of scope, after the swap.
    PersonName moved(std::move(other));
    swap(moved);
    return *this;
}
PersonName::~PersonName() = default;

QString PersonName::givenName() const
{
    return stringMember(d->obj, "givenName");
}

QString PersonName::familyName() const
{
    return stringMember(d->obj, "familyName");
}

QString PersonName::middleName() const
{
    return stringMember(d->obj, "middleName");
}

QString PersonName::namePrefix() const
{
    return stringMember(d->obj, "namePrefix");
}

QString PersonName::nameSuffix() const
{
    return stringMember(d->obj, "nameSuffix");
}

QString PersonName::nickname() const
{
    return stringMember(d->obj, "nickname");
}

QString PersonName::phoneticRepresentation() const
{
    // The format leaves open whether this is text or a name of its own; text is kept.
    return stringMember(d->obj, "phoneticRepresentation");
}

bool PersonName::isEmpty() const
{
    // Asks the getters and not the JSON object, so an object with only unknown members or non-text
    // values, such as {"givenName": 5}, is empty too. A part that holds only a space is not.
    return givenName().isEmpty() && familyName().isEmpty() && middleName().isEmpty() && namePrefix().isEmpty()
        && nameSuffix().isEmpty() && nickname().isEmpty() && phoneticRepresentation().isEmpty();
}

} // namespace Zentrin
