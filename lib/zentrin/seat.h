#ifndef ZENTRIN_SEAT_H
#define ZENTRIN_SEAT_H

#include <zentrin/passcatalog.h>
#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class SeatPrivate;

/*!
    One seat from semantic tags ("seats"). An immutable, implicitly shared value. Its
    texts are translated through the catalog of the pass it came from, which it
    shares: they stay translated after the pass is gone.
*/
class ZENTRIN_EXPORT Seat
{
public:
    Seat();
    //! From one object of "pass.json"; texts are translated through `catalog`.
    Seat(const QJsonObject &object, const PassCatalog &catalog);
    //! Copies \a other; both share the same immutable data.
    Seat(const Seat &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    Seat(Seat &&other) noexcept;
    //! Makes this value share the data of \a other.
    Seat &operator=(const Seat &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    Seat &operator=(Seat &&other) noexcept;
    //! Releases this value's share of the data.
    ~Seat();

    //! Exchanges this value with \a other; never fails.
    void swap(Seat &other) noexcept { d.swap(other.d); }

    //! "seatSection", translated; empty when absent.
    QString section() const;
    //! "seatRow", translated; empty when absent.
    QString row() const;
    //! "seatNumber", translated; empty when absent.
    QString number() const;
    //! "seatIdentifier", translated; empty when absent.
    QString identifier() const;
    //! "seatType", translated; empty when absent.
    QString type() const;
    //! "seatDescription", translated; empty when absent.
    QString description() const;
    //! "seatAisle", translated; empty when absent.
    QString aisle() const;
    //! "seatLevel", translated; empty when absent.
    QString level() const;
    //! "seatSectionColor" as the pass writes it, e.g. "rgb(0, 80, 160)".
    QString sectionColor() const;

private:
    QExplicitlySharedDataPointer<const SeatPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::Seat)

#endif
