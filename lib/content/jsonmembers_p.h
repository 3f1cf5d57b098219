#ifndef ZENTRIN_JSONMEMBERS_P_H
#define ZENTRIN_JSONMEMBERS_P_H

#include "pass_p.h"

#include <QJsonArray>
#include <QList>
#include <QStringList>

#include <optional>

namespace Zentrin {

// The string elements of an array member; other elements are skipped.
QStringList stringListMember(const QJsonObject &object, const char *key);
// A JSON true; anything else is false.
bool boolMember(const QJsonObject &object, const char *key);
// Unset unless the member is a JSON boolean.
std::optional<bool> optionalBoolMember(const QJsonObject &object, const char *key);
// The whole-number elements of an array member (App Store identifiers); others are skipped.
QList<qint64> identifierListMember(const QJsonObject &object, const char *key);
// A text member translated through the value's pass; null once the pass is gone.
QString translatedMember(const PassBoundData &data, const char *key);
// The string elements of an array member, each translated; empty once the pass is gone.
QStringList translatedListMember(const PassBoundData &data, const char *key);
// The objects of an array member made into values of T(object, pass).
template<typename T>
QList<T> objectListMember(const QJsonObject &object, const char *key, const Pass *pass)
{
    const QJsonArray array = object.value(QLatin1String(key)).toArray();
    QList<T> result;
    for (const QJsonValue &element : array) {
        if (element.isObject())
            result.append(T(element.toObject(), pass));
    }
    return result;
}

} // namespace Zentrin

#endif
