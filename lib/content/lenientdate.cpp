/*
 * Parses date texts in two passes: Qt's ISO parser first, then a pattern that takes a loosely
 * written zone apart so that it can be rebuilt as a sign, hh:mm and parsed again.
 */
#include "lenientdate_p.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace Zentrin {

namespace {

// Longer texts are no date; the bound keeps the pattern's work small.
constexpr qsizetype maximumDateLength = 64;

} // namespace

QDateTime parseLenientDate(const QString &text)
{
    if (text.size() > maximumDateLength)
        return {};
    const QDateTime strict = QDateTime::fromString(text, Qt::ISODate);
    if (strict.isValid())
        return strict;

    static const QRegularExpression lenientZone(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(?::\\d{2}(?:[.,]\\d+)?)?)([+-])(\\d{1,2})(?::?(\\d{2}))?$"));
    const QRegularExpressionMatch match = lenientZone.match(text);
    if (!match.hasMatch())
        return {};
    // "2024-05-01T10:00-7" captures hour "7" and no minutes, so the zone becomes "-07:00".
    const QString hours = match.captured(3).rightJustified(2, u'0');
    const QString minutes = match.hasCaptured(4) ? match.captured(4) : QStringLiteral("00");
    // The pattern checks only digit counts; Qt still rejects a month 13 here.
    return QDateTime::fromString(match.captured(1) + match.captured(2) + hours + u':' + minutes, Qt::ISODate);
}

QDateTime lenientDateMember(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? parseLenientDate(value.toString()) : QDateTime();
}

} // namespace Zentrin
