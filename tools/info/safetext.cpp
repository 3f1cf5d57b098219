#include "safetext.h"

#include <algorithm>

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

// Whether `text[i]` is written as an escape, or, with `breaks`, starts a line break.
bool isSpecial(QStringView text, qsizetype i, bool breaks)
{
    const char16_t c = text.at(i).unicode();
    return needsEscape(c) || isUnpairedSurrogate(text, i) || (breaks && c == u'\n');
}

// The index of the next special character at or after `from`, or the size: the runs
// between them are appended whole.
qsizetype nextSpecial(QStringView text, qsizetype from, bool breaks)
{
    while (from < text.size() && !isSpecial(text, from, breaks))
        ++from;
    return from;
}

QString escapeForTerminal(QStringView text, const QString *continuation)
{
    const bool breaks = continuation != nullptr;
    qsizetype run = nextSpecial(text, 0, breaks);
    if (run == text.size())
        return text.toString();
    QString out;
    out.reserve(text.size() + 16);
    out += text.left(run);
    for (qsizetype i = run; i < text.size(); i = run) {
        const char16_t c = text.at(i).unicode();
        if (breaks && (c == u'\n' || (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n'))) {
            out += u'\n';
            out += *continuation;
            i += c == u'\r' ? 2 : 1;
        } else {
            out += c < 0x80 ? QLatin1String("\\x") : QLatin1String("\\u");
            appendHex(out, c, c < 0x80 ? 2 : 4);
            ++i;
        }
        run = nextSpecial(text, i, breaks);
        out += text.mid(i, run - i);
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

void appendJsonString(QByteArray &out, QStringView text)
{
    // Room for the worst case of a unit, a six-byte "\uXXXX", is made a block at a time
    // and the unused rest cut off, so that a long text takes no allocation per unit.
    constexpr qsizetype unitsPerBlock = 4096;
    constexpr qsizetype bytesPerUnit = 6;
    static const char hexDigits[] = "0123456789abcdef";
    out += '"';
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype blockEnd = std::min(text.size(), i + unitsPerBlock);
        const qsizetype written = out.size();
        out.resize(written + (blockEnd - i) * bytesPerUnit);
        char *to = out.data() + written;
        while (i < blockEnd) {
            const char16_t c = text.at(i).unicode();
            if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
                *to++ = char(c);
                ++i;
                continue;
            }
            if (!isSpecial(text, i, false) && c != u'"' && c != u'\\') {
                char32_t point = c;
                // A complete pair: isSpecial() took every lone half.
                if (QChar::isHighSurrogate(c)) {
                    point = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
                    ++i;
                }
                if (point < 0x800) {
                    *to++ = char(0xC0 | (point >> 6));
                } else if (point < 0x10000) {
                    *to++ = char(0xE0 | (point >> 12));
                    *to++ = char(0x80 | ((point >> 6) & 0x3F));
                } else {
                    *to++ = char(0xF0 | (point >> 18));
                    *to++ = char(0x80 | ((point >> 12) & 0x3F));
                    *to++ = char(0x80 | ((point >> 6) & 0x3F));
                }
                *to++ = char(0x80 | (point & 0x3F));
                ++i;
                continue;
            }
            *to++ = '\\';
            switch (c) {
            case u'"':
            case u'\\':
                *to++ = char(c);
                break;
            case u'\n':
                *to++ = 'n';
                break;
            case u'\r':
                *to++ = 'r';
                break;
            case u'\t':
                *to++ = 't';
                break;
            default:
                *to++ = 'u';
                for (int shift = 12; shift >= 0; shift -= 4)
                    *to++ = hexDigits[(c >> shift) & 0xF];
            }
            ++i;
        }
        out.truncate(to - out.constData());
    }
    out += '"';
}

QByteArray jsonString(QStringView text)
{
    QByteArray quoted;
    quoted.reserve(text.size() + 2);
    appendJsonString(quoted, text);
    return quoted;
}
