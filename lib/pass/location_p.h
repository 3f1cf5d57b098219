/*
 * Holds the JSON object behind a Location, empty by default, shared between its copies.
 */
#ifndef ZENTRIN_LOCATION_P_H
#define ZENTRIN_LOCATION_P_H

#include <QJsonObject>
#include <QSharedData>

namespace Zentrin {

class LocationPrivate : public QSharedData
{
public:
    explicit LocationPrivate(const QJsonObject &o = {})
        : obj(o)
    { }

    QJsonObject obj;
};

} // namespace Zentrin

#endif
