#ifndef ZENTRIN_INFO_RESULTVALUES_H
#define ZENTRIN_INFO_RESULTVALUES_H

#include <QDateTime>
#include <QJsonValue>
#include <QMetaEnum>
#include <QString>

// JSON values the reports share: enumerators, and the times of the verification and
// update results.

// An enumerator by its name, as in "Verified".
template<typename Enum>
QString enumKey(Enum value)
{
    // Found by name in the meta-object once, not for every value.
    static const QMetaEnum enumerator = QMetaEnum::fromType<Enum>();
    return QString::fromLatin1(enumerator.valueToKey(int(value)));
}

// A moment in UTC and ISO 8601; null when invalid.
inline QJsonValue timeValue(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue();
}

#endif
