#include "safetext.h"

namespace {

bool isBidiControl(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Characters that a terminal or a reader of the text could take for something else.
bool needsEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || isBidiControl(c) || c == 0x2028 || c == 0x2029;
}

// The unit at `i` is half of a surrogate pair that is not complete.
bool isUnpairedSurrogate(QStringView text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 == text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

void appendHex(QString &out, char16_t c, int digits)
{
    out += QString::number(c, 16).rightJustified(digits, u'0');
}

QString escapeForTerminal(QStringView text, const QString *continuation)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (continuation && (c == u'\n' || (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n'))) {
            if (c == u'\r')
                ++i;
            out += u'\n';
            out += *continuation;
        } else if (c < 0x80 && needsEscape(c)) {
            out += QLatin1String("\\x");
            appendHex(out, c, 2);
        } else if (needsEscape(c) || isUnpairedSurrogate(text, i)) {
            out += QLatin1String("\\u");
            appendHex(out, c, 4);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

} // namespace

QString terminalText(QStringView text)
{
    return escapeForTerminal(text, nullptr);
}

QString terminalText(QStringView text, const QString &continuation)
{
    return escapeForTerminal(text, &continuation);
}

QByteArray jsonString(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (needsEscape(c) || isUnpairedSurrogate(text, i)) {
                out += QLatin1String("\\u");
                appendHex(out, c, 4);
            } else {
                out += QChar(c);
            }
        }
    }
    out += u'"';
    return out.toUtf8();
}
