/*
 * Implicitly shared data for a field style: the JSON object it reads from, empty by default.
 */
#ifndef ZENTRIN_FIELDSTYLE_P_H
#define ZENTRIN_FIELDSTYLE_P_H

#include <QJsonObject>
#include <QSharedData>

namespace Zentrin {

class FieldStylePrivate : public QSharedData
{
public:
    explicit FieldStylePrivate(const QJsonObject &o = {})
        : obj(o)
    { }

    QJsonObject obj;
};

} // namespace Zentrin

#endif
