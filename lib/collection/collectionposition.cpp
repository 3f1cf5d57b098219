/*
 * Keeps the collection's position, set directly or followed from a source whose updates go through
 * the same setPosition(), so that positionChanged() is emitted only for a real change.
 */
#include <zentrin/passcollection.h>

#include "passcollection_p.h"

#include <QGeoPositionInfo>

namespace Zentrin {

QGeoCoordinate PassCollection::position() const
{
    return d->position.coordinate;
}

void PassCollection::setPosition(const QGeoCoordinate &position)
{
    // Any invalid coordinate is stored as the default one, so that a second invalid position in a
    // row emits nothing.
    const QGeoCoordinate known = position.isValid() ? position : QGeoCoordinate();
    if (known == d->position.coordinate && known.isValid() == d->position.coordinate.isValid())
        return;
    d->position.coordinate = known;
    Q_EMIT positionChanged();
}

void PassCollection::setPositionSource(QGeoPositionInfoSource *source)
{
    if (source == d->position.source)
        return;
    // Without this the previous source would go on moving the position.
    disconnect(d->position.updates);
    d->position.source = source;
    if (source) {
        d->position.updates = connect(source, &QGeoPositionInfoSource::positionUpdated, this,
                                      [this](const QGeoPositionInfo &update) { setPosition(update.coordinate()); });
        const QGeoPositionInfo last = source->lastKnownPosition();
        if (last.isValid())
            setPosition(last.coordinate());
    }
}

QGeoPositionInfoSource *PassCollection::positionSource() const
{
    return d->position.source;
}

} // namespace Zentrin
