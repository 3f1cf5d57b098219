/*
 * Describes one seat from a JSON object and the catalog of its pass. Texts are translated anew on
 * each call, so the value holds the raw JSON and no translated copies. The section color is the
 * exception and skips the catalog.
 */
#include "seat_p.h"
#include "sharedempty_p.h"

#include <zentrin/seat.h>

#include "jsonmembers_p.h"

namespace Zentrin {

Seat::Seat()
    : d(sharedEmpty<SeatPrivate>())
{ }

Seat::Seat(const QJsonObject &object, const PassCatalog &catalog)
    : d(new SeatPrivate(object, catalog))
{ }

Seat::Seat(const Seat &other) = default;
// A moved-from value reads as a default-constructed one.
Seat::Seat(Seat &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

Seat &Seat::operator=(const Seat &other) = default;

Seat &Seat::operator=(Seat &&other) noexcept
{
    // Self-assignment survives because the contents wait in `moved` until the swap.
    Seat moved(std::move(other));
    swap(moved);
    return *this;
}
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
    // Only JSON strings are read: "12" reaches the catalog as text, a bare 12 as an empty string.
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

QString Seat::sectionColor() const
{
    // Returned as the raw text; turning it into a QColor is left to the caller.
    return stringMember(d->obj, "seatSectionColor");
}

} // namespace Zentrin
