#ifndef ZENTRIN_INFO_REPORTVALUES_H
#define ZENTRIN_INFO_REPORTVALUES_H

#include <QColor>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUrl>

// How the report writes values of these kinds in JSON, and in the summary.

// {"iso": ..., "text": ...} in the default locale; null when invalid.
QJsonValue dateValue(const QDateTime &date);
// "#rrggbb" (or "#aarrggbb"); null when invalid.
QJsonValue colorValue(const QColor &color);
// The encoded address; null when empty.
QJsonValue urlValue(const QUrl &url);
// The summary text of a dateValue(): its "text", or "none".
QString dateText(const QJsonValue &date);

#endif
