#ifndef ZENTRIN_LENIENTDATE_P_H
#define ZENTRIN_LENIENTDATE_P_H

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace Zentrin {

// An ISO 8601 date and time as Qt reads it, or one whose zone is written with a one-
// digit hour or without the colon ("-7:00", "+0100", "+01"); invalid otherwise.
QDateTime parseLenientDate(const QString &text);
// The same for a JSON member; anything but a string is invalid.
QDateTime lenientDateMember(const QJsonObject &object, const char *key);

} // namespace Zentrin

#endif
