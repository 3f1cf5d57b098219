/*
 * Reads typed values out of JSON objects without reporting errors: a member that is absent or of
 * the wrong type yields an empty, false, unset or invalid result. The translating readers fetch
 * their texts through the plain ones, then pass each through the catalog stored beside the object.
 */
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
    // Null, numbers and strings count as unset, so callers can tell them from an explicit false.
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

QList<qint64> identifierListMember(const QJsonObject &object, const char *key)
{
    const QJsonArray array = object.value(QLatin1String(key)).toArray();
    QList<qint64> result;
    for (const QJsonValue &element : array) {
        // Non-numbers become -1 and fail the range test below together with negative numbers.
        const double number = element.toDouble(-1);
        // Store identifiers are positive and well inside the exact range of a double.
        if (number >= 0 && number < 9007199254740992.0 && std::floor(number) == number)
            result.append(qint64(number));
    }
    return result;
}

QString translatedMember(const CatalogBoundData &data, const char *key)
{
    return data.catalog.translate(stringMember(data.obj, key));
}

QStringList translatedListMember(const CatalogBoundData &data, const char *key)
{
    QStringList texts = stringListMember(data.obj, key);
    for (QString &text : texts)
        text = data.catalog.translate(text);
    return texts;
}

QColor parseColor(const QString &text)
{
    if (!text.startsWith(QLatin1String("rgb("), Qt::CaseInsensitive))
        return QColor::fromString(text);

    // The last character is taken to be the closing parenthesis without looking.
    const QStringView inner = QStringView(text).mid(4, qMax<qsizetype>(0, text.size() - 5));
    // For "rgb(1, 2, 3)", 12 characters long, `inner` is the 7 characters from index 4: "1, 2, 3".
    const QList<QStringView> parts = inner.split(u',');
    if (parts.size() != 3)
        return {};
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int value = parts.at(i).trimmed().toInt(&ok);
        // A channel that is no integer counts as 0, but one outside 0 to 255 rejects the whole
        // color.
        channels[i] = ok ? value : 0;
        if (channels[i] < 0 || channels[i] > 255)
            return {};
    }
    return QColor(channels[0], channels[1], channels[2]);
}

} // namespace Zentrin
