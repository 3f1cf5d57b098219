#include "safetext.h"

#include <QStringEncoder>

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

QByteArray jsonString(QStringView text)
{
    // Most texts need no escape: they are encoded straight into the result.
    qsizetype plain = 0;
    while (plain < text.size() && text.at(plain) != u'"' && text.at(plain) != u'\\' && !isSpecial(text, plain, false))
        ++plain;
    if (plain == text.size()) {
        QStringEncoder encoder(QStringEncoder::Utf8);
        QByteArray quoted(encoder.requiredSpace(text.size()) + 2, Qt::Uninitialized);
        quoted[0] = '"';
        char *end = encoder.appendToBuffer(quoted.data() + 1, text);
        *end++ = '"';
        quoted.truncate(end - quoted.constData());
        return quoted;
    }
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype run = i;
        while (run < text.size() && text.at(run) != u'"' && text.at(run) != u'\\' && !isSpecial(text, run, false))
            ++run;
        out += text.mid(i, run - i);
        if (run == text.size())
            break;
        const char16_t c = text.at(run).unicode();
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
            out += QLatin1String("\\u");
            appendHex(out, c, 4);
        }
        i = run + 1;
    }
    out += u'"';
    return out.toUtf8();
}
