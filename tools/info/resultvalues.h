#ifndef ZENTRIN_INFO_RESULTVALUES_H
#define ZENTRIN_INFO_RESULTVALUES_H

#include <QDateTime>
#include <QJsonValue>
#include <QMetaEnum>
#include <QString>

// JSON values of the verification and update results.

// An enumerator by its name, as in "Verified".
template<typename Enum>
QString enumKey(Enum value)
{
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(int(value)));
}

// A moment in UTC and ISO 8601; null when invalid.
inline QJsonValue timeValue(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue();
}

#endif
