/*
 * Holds the data of one place, either a location or a beacon as kind says; the member for the
 * other kind stays at its default.
 */
#ifndef ZENTRIN_RELEVANCE_RELEVANTPLACE_P_H
#define ZENTRIN_RELEVANCE_RELEVANTPLACE_P_H

#include <zentrin/relevantplace.h>

#include <QSharedData>

#include <limits>

namespace Zentrin {

class RelevantPlacePrivate : public QSharedData
{
public:
    RelevantPlace::Kind kind = RelevantPlace::Kind::Location;
    Location location;
    Beacon beacon;
    QGeoCoordinate coordinate;
    double distance = std::numeric_limits<double>::quiet_NaN();
    // Stays 0 for beacons.
    double radius = 0;
    QString text;
};

} // namespace Zentrin

#endif
