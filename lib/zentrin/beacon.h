#ifndef ZENTRIN_BEACON_H
#define ZENTRIN_BEACON_H

#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class BeaconPrivate;

/*!
    A Bluetooth beacon near which the pass is relevant. An immutable, implicitly shared
    value, from Pass::beacons().

    Major and minor numbers are optional; an absent one is not 0, so hasMajor() and
    hasMinor() say whether the pass gives them (a whole number from 0 to 65535).
*/
class ZENTRIN_EXPORT Beacon
{
public:
    Beacon();
    //! From one object of "pass.json".
    explicit Beacon(const QJsonObject &object);
    //! Copies \a other; both share the same immutable data.
    Beacon(const Beacon &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    Beacon(Beacon &&other) noexcept;
    //! Makes this value share the data of \a other.
    Beacon &operator=(const Beacon &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    Beacon &operator=(Beacon &&other) noexcept;
    //! Releases this value's share of the data.
    ~Beacon();

    //! Exchanges this value with \a other; never fails.
    void swap(Beacon &other) noexcept { d.swap(other.d); }

    //! "proximityUUID" as written; empty when absent or not a string.
    QString proximityUuid() const;
    //! Named ...Number because C libraries define major() and minor() as macros.
    bool hasMajor() const;
    //! 0 when hasMajor() is false.
    quint16 majorNumber() const;
    //! Whether "minor" is given as a whole number from 0 to 65535.
    bool hasMinor() const;
    //! 0 when hasMinor() is false.
    quint16 minorNumber() const;
    //! "relevantText" as written (not translated); empty when absent.
    QString relevantText() const;

private:
    QExplicitlySharedDataPointer<const BeaconPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::Beacon)

#endif
