#ifndef ZENTRIN_JSONMEMBERS_P_H
#define ZENTRIN_JSONMEMBERS_P_H

#include <zentrin/passcatalog.h>

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <utility>

#include <optional>

namespace Zentrin {

// A member read as text; anything but a JSON string reads as empty.
inline QString stringMember(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

// The enumerator that `table` pairs with `name` (exact, case-sensitive), else `fallback`.
template<typename Enum, size_t size>
Enum enumFromName(const QString &name, const std::pair<const char *, Enum> (&table)[size], Enum fallback)
{
    for (const auto &[candidate, value] : table) {
        if (name == QLatin1String(candidate))
            return value;
    }
    return fallback;
}

// Shared data of a value read from one JSON object that needs no translation.
class JsonData : public QSharedData
{
public:
    explicit JsonData(const QJsonObject &o = {})
        : obj(o)
    { }

    QJsonObject obj;
};

// Shared data of a value that may stand for an absent object of the package.
class PresenceData : public JsonData
{
public:
    explicit PresenceData(const QJsonObject &object = {}, bool p = false)
        : JsonData(object)
        , present(p)
    { }

    bool present;
};

// Shared data of a value read from one JSON object of a pass whose texts are
// translated through the pass's catalog. The catalog is shared, so the texts stay
// translated after the pass is gone.
class CatalogBoundData : public QSharedData
{
public:
    explicit CatalogBoundData(const QJsonObject &o = {}, const PassCatalog &c = {})
        : obj(o)
        , catalog(c)
    { }

    QJsonObject obj;
    PassCatalog catalog;
};

// "rgb(r, g, b)" as issuers write it, otherwise whatever QColor itself reads.
QColor parseColor(const QString &text);

// The string elements of an array member; other elements are skipped.
QStringList stringListMember(const QJsonObject &object, const char *key);
// A JSON true; anything else is false.
bool boolMember(const QJsonObject &object, const char *key);
// Unset unless the member is a JSON boolean.
std::optional<bool> optionalBoolMember(const QJsonObject &object, const char *key);
// The whole-number elements of an array member (App Store identifiers); others are skipped.
QList<qint64> identifierListMember(const QJsonObject &object, const char *key);
// A text member translated through the value's catalog.
QString translatedMember(const CatalogBoundData &data, const char *key);
// The string elements of an array member, each translated.
QStringList translatedListMember(const CatalogBoundData &data, const char *key);
// The objects of an array member made into values of T(object, source), where the
// source is what the values translate through (a catalog, or a pass for Field).
template<typename T, typename Source>
QList<T> objectListMember(const QJsonObject &object, const char *key, const Source &source)
{
    const QJsonArray array = object.value(QLatin1String(key)).toArray();
    QList<T> result;
    for (const QJsonValue &element : array) {
        if (element.isObject())
            result.append(T(element.toObject(), source));
    }
    return result;
}

} // namespace Zentrin

#endif
