#include "jsonmembers_p.h"

#include <cmath>

namespace Zentrin {

QStringList stringListMember(const QJsonObject &object, const char *key)
{
    const QJsonArray array = object.value(QLatin1String(key)).toArray();
    QStringList result;
    for (const QJsonValue &element : array) {
        if (element.isString())
            result.append(element.toString());
    }
    return result;
}

bool boolMember(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toBool(false);
}

std::optional<bool> optionalBoolMember(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

QList<qint64> identifierListMember(const QJsonObject &object, const char *key)
{
    const QJsonArray array = object.value(QLatin1String(key)).toArray();
    QList<qint64> result;
    for (const QJsonValue &element : array) {
        const double number = element.toDouble(-1);
        // Store identifiers are positive and well inside the exact range of a double.
        if (number >= 0 && number < 9007199254740992.0 && std::floor(number) == number)
            result.append(qint64(number));
    }
    return result;
}

QString translatedMember(const PassBoundData &data, const char *key)
{
    if (!data.pass)
        return {};
    return PassPrivate::get(data.pass)->localizedMessage(stringMember(data.obj, key));
}

QStringList translatedListMember(const PassBoundData &data, const char *key)
{
    if (!data.pass)
        return {};
    QStringList texts = stringListMember(data.obj, key);
    for (QString &text : texts)
        text = PassPrivate::get(data.pass)->localizedMessage(text);
    return texts;
}

} // namespace Zentrin
