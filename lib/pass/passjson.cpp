#include "passjson_p.h"

#include <QJsonDocument>

namespace Zentrin {

namespace {

// The text without each comma that only white space separates from a closing "}" or
// "]"; string literals are copied unchanged.
QString withoutTrailingCommas(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    forEachOutsideStrings(text, [&](qsizetype i) {
        if (text.at(i) != u',')
            return;
        const qsizetype next = nextNonWhitespace(text, i + 1);
        if (next < text.size() && (text.at(next) == u'}' || text.at(next) == u']')) {
            result.append(QStringView(text).mid(copied, i - copied));
            copied = i + 1;
        }
    });
    result.append(QStringView(text).mid(copied));
    return result;
}

} // namespace

QJsonObject readPassJson(const QByteArray &bytes, QJsonParseError *strictError, QJsonParseError *error)
{
    QJsonObject object = QJsonDocument::fromJson(bytes, strictError).object();
    if (strictError->error == QJsonParseError::NoError) {
        *error = *strictError;
        return object;
    }
    return QJsonDocument::fromJson(withoutTrailingCommas(QString::fromUtf8(bytes)).toUtf8(), error).object();
}

} // namespace Zentrin
