#ifndef ZENTRIN_PASSJSON_P_H
#define ZENTRIN_PASSJSON_P_H

#include <QByteArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

namespace Zentrin {

// For a QChar or a UTF-8 byte.
template<typename Char>
bool isJsonWhitespace(Char c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Calls visit(i) for the index of each character of the JSON text outside its string
// literals (quotes included). Works on UTF-8 bytes as on QString: a quote or backslash
// byte in UTF-8 is always that character.
template<typename Text, typename Visit>
void forEachOutsideStrings(const Text &text, Visit visit)
{
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = text.at(i);
        if (inString) {
            if (c == u'\\')
                ++i;
            else
                inString = c != u'"';
        } else if (c == u'"') {
            inString = true;
        } else {
            visit(i);
        }
    }
}

template<typename Text>
qsizetype nextNonWhitespace(const Text &text, qsizetype from)
{
    while (from < text.size() && isJsonWhitespace(text.at(from)))
        ++from;
    return from;
}

// pass.json as every part of the project reads it: as JSON, or when that fails, once
// more without each comma that only white space separates from a closing "}" or "]"
// (outside strings), as issuers' generators leave them. `strictError` gets the error
// of the first parse, `error` that of the last (NoError when the object was read).
QJsonObject readPassJson(const QByteArray &bytes, QJsonParseError *strictError, QJsonParseError *error);

} // namespace Zentrin

#endif
