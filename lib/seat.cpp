/*
 * Gives read access to the members of one seat object of a pass. Each getter looks up its own key
 * in the private data when called, so nothing is parsed ahead or cached here. The texts go through
 * translatedMember(), which is handed the whole private data, pass included; the section colour is
 * read as a plain string.
 */
#include <zentrin/seat.h>

#include "jsonmembers_p.h"
#include "pass_p.h"

namespace Zentrin {

// Adds nothing to PassBoundData. The inherited constructor takes the pass first and the object
// second, the reverse of Seat's own.
class SeatPrivate : public PassBoundData
{
public:
    using PassBoundData::PassBoundData;
};

Seat::Seat()
    : Seat(QJsonObject(), nullptr)
{ }

Seat::Seat(const QJsonObject &object, const Pass *pass)
    : d(new SeatPrivate(pass, object))
{ }

Seat::Seat(const Seat &other) = default;
Seat::Seat(Seat &&other) noexcept = default;
Seat &Seat::operator=(const Seat &other) = default;
Seat &Seat::operator=(Seat &&other) noexcept = default;
Seat::~Seat() = default;

QString Seat::section() const
{
    return translatedMember(*d, "seatSection");
}

QString Seat::row() const
{
    return translatedMember(*d, "seatRow");
}

QString Seat::number() const
{
    return translatedMember(*d, "seatNumber");
}

QString Seat::identifier() const
{
    return translatedMember(*d, "seatIdentifier");
}

QString Seat::type() const
{
    return translatedMember(*d, "seatType");
}

QString Seat::description() const
{
    return translatedMember(*d, "seatDescription");
}

QString Seat::aisle() const
{
    return translatedMember(*d, "seatAisle");
}

QString Seat::level() const
{
    return translatedMember(*d, "seatLevel");
}

// Skips translatedMember(), since a colour is a value for code and not text for a reader.
QString Seat::sectionColor() const
{
    return stringMember(d->obj, "seatSectionColor");
}

} // namespace Zentrin
