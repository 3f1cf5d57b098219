/*
 * Turns dates, colours and addresses into JSON values for the report, with null for a missing one,
 * and dateText() takes the summary text back out of a finished date value.
 */
#include "reportvalues.h"

#include "wording.h"

#include <QJsonObject>
#include <QLocale>

using namespace Qt::StringLiterals;

QJsonValue dateValue(const QDateTime &date)
{
    if (!date.isValid())
        return QJsonValue::Null;
    // As written in "iso"; in the reader's own time zone in "text".
    return QJsonObject { { u"iso"_s, date.toString(Qt::ISODate) },
                         { u"text"_s, QLocale().toString(date.toLocalTime(), QLocale::LongFormat) } };
}

QJsonValue colorValue(const QColor &color)
{
    if (!color.isValid())
        return QJsonValue::Null;
    // Opaque red gives "#ff0000"; with alpha 128 it gives "#80ff0000", alpha first.
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

QJsonValue urlValue(const QUrl &url)
{
    return url.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromUtf8(url.toEncoded()));
}

QString dateText(const QJsonValue &date)
{
    return date.isObject() ? date["text"_L1].toString() : wording("none");
}
