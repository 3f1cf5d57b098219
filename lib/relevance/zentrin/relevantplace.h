#ifndef ZENTRIN_RELEVANTPLACE_H
#define ZENTRIN_RELEVANTPLACE_H

#include <zentrin/beacon.h>
#include <zentrin/location.h>
#include <zentrin/zentrinrelevance_export.h>

#include <QExplicitlySharedDataPointer>
#include <QGeoCoordinate>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class RelevantPlacePrivate;

/**
    One place a pass names for its relevance, as RelevanceRules judged it: one of its
    locations, with the distance from the position judged and the radius that counts,
    or one of its beacons, which a desktop cannot sense and which is therefore listed
    and never near. An immutable, implicitly shared value; any thread.
*/
class ZENTRINRELEVANCE_EXPORT RelevantPlace
{
public:
    //! Whether the place is a location or a beacon.
    enum class Kind {
        Location, //!< one of the pass's "locations"
        Beacon, //!< one of the pass's "beacons"
    };

    //! A location place without coordinates: not near, distance NaN.
    RelevantPlace();
    //! Copies share the private data.
    RelevantPlace(const RelevantPlace &other);
    //! Leaves `other` fit only for assignment and destruction.
    RelevantPlace(RelevantPlace &&other) noexcept;
    //! Shares `other`'s data.
    RelevantPlace &operator=(const RelevantPlace &other);
    //! Takes `other`'s data.
    RelevantPlace &operator=(RelevantPlace &&other) noexcept;
    //! Releases the shared data.
    ~RelevantPlace();
    //! Exchanges the data of two places.
    void swap(RelevantPlace &other) noexcept { d.swap(other.d); }

    //! Location or beacon.
    Kind kind() const;
    //! The pass's location; a default Location for a beacon.
    Location location() const;
    //! The pass's beacon; a default Beacon for a location.
    Beacon beacon() const;
    //! The location's latitude and longitude; invalid for a beacon or for a location
    //! whose coordinates are missing or out of range.
    QGeoCoordinate coordinate() const;
    //! Metres from the position judged to coordinate(); NaN without a position or coordinate.
    double distance() const;
    //! Metres within which the location counts as near (see RelevanceRules::radius()).
    double radius() const;
    //! True when distance() is at most radius().
    bool isNear() const;
    //! The place's relevant text translated through the pass's catalog, else the
    //! pass's description; plain text, not escaped.
    QString text() const;

    //! For RelevanceRules, which fills in the private record.
    explicit RelevantPlace(RelevantPlacePrivate *data);

private:
    QExplicitlySharedDataPointer<const RelevantPlacePrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::RelevantPlace)

#endif
