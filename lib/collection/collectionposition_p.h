#ifndef ZENTRIN_COLLECTION_COLLECTIONPOSITION_P_H
#define ZENTRIN_COLLECTION_COLLECTIONPOSITION_P_H

#include <QGeoCoordinate>
#include <QGeoPositionInfoSource>
#include <QMetaObject>
#include <QPointer>

namespace Zentrin {

// Where a collection's user is, given or followed from a position source.
struct CollectionPosition
{
    QGeoCoordinate coordinate;
    QPointer<QGeoPositionInfoSource> source;
    QMetaObject::Connection updates;
};

} // namespace Zentrin

#endif
