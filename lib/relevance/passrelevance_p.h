/*
 * Holds the fields of one judgement, writable until PassRelevance wraps them. The defaults
 * describe a pass that is not relevant, with invalid dates and no places.
 */
#ifndef ZENTRIN_RELEVANCE_PASSRELEVANCE_P_H
#define ZENTRIN_RELEVANCE_PASSRELEVANCE_P_H

#include <zentrin/passrelevance.h>

#include <QSharedData>

namespace Zentrin {

class PassRelevancePrivate : public QSharedData
{
public:
    QDateTime time;
    QGeoCoordinate position;
    bool relevant = false;
    PassRelevance::Reason reason = PassRelevance::None;
    QDateTime until;
    QDateTime nextChange;
    RelevantPlace nearestPlace;
    QList<RelevantPlace> places;
    QString text;
};

} // namespace Zentrin

#endif
