#ifndef ZENTRIN_INFO_SAFETEXT_H
#define ZENTRIN_INFO_SAFETEXT_H

#include <QByteArray>
#include <QString>
#include <QStringView>

// Text from a pass made safe for a terminal: every control character (C0, DEL, C1),
// the bidirectional embeddings, overrides and isolates (U+202A to U+202E, U+2066 to
// U+2069), the line and paragraph separators and unpaired surrogates are written as
// visible escapes: "\x1b" for the ASCII range, "\u202e" beyond it. Line breaks (LF or
// CR LF) are escaped too unless `continuation` is given, in which case each line after
// the first starts with `continuation`, so that a value cannot begin a line of its own.
QString terminalText(QStringView text);
QString terminalText(QStringView text, const QString &continuation);

// A JSON string literal, quotes included, as UTF-8. Besides what JSON requires, DEL,
// the C1 controls, the bidirectional controls listed above, U+2028, U+2029 and
// unpaired surrogates are written as "\uXXXX".
QByteArray jsonString(QStringView text);
// The same literal appended to `out`.
void appendJsonString(QByteArray &out, QStringView text);

#endif
