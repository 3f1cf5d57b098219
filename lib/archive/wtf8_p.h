#ifndef ZENTRIN_WTF8_P_H
#define ZENTRIN_WTF8_P_H

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <cstring>

// Texts held as bytes are UTF-8, except that a lone surrogate half (which a QString may hold
// and UTF-8 cannot) is written as its own three-byte sequence, as WTF-8 does. So every QString
// has exactly one byte form, and equal strings compare equal byte by byte.
namespace Zentrin::Wtf8 {

// Room that encode() needs at most for `text`.
constexpr qsizetype maximumSize(QStringView text)
{
    return text.size() * 3;
}

inline char *appendThreeBytes(char *out, char16_t unit)
{
    *out++ = char(0xE0 | (unit >> 12));
    *out++ = char(0x80 | ((unit >> 6) & 0x3F));
    *out++ = char(0x80 | (unit & 0x3F));
    return out;
}

// Whether the four units at `units` are all ASCII.
inline bool areAscii(const char16_t *units)
{
    quint64 word;
    std::memcpy(&word, units, sizeof word);
    return (word & 0xFF80FF80FF80FF80ULL) == 0;
}

// Writes `text` to `out`, which has room for maximumSize(text) bytes; returns the end.
inline char *encode(QStringView text, char *out)
{
    const char16_t *unit = text.utf16();
    const char16_t *const end = unit + text.size();
    while (unit != end) {
        // Texts are mostly ASCII: four units at a time while they are.
        while (end - unit >= 4 && areAscii(unit)) {
            for (int i = 0; i < 4; ++i)
                *out++ = char(*unit++);
        }
        if (unit == end)
            break;
        const char16_t u = *unit++;
        if (u < 0x80) {
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && unit != end && QChar::isLowSurrogate(*unit)) {
            const char32_t code = QChar::surrogateToUcs4(u, *unit++);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            out = appendThreeBytes(out, u); // any other three-byte unit, paired or not
        }
    }
    return out;
}

// The byte form of `text`, on the stack for the usual short texts.
class Encoded
{
public:
    explicit Encoded(QStringView text)
        : m_bytes(maximumSize(text))
    {
        m_bytes.resize(encode(text, m_bytes.data()) - m_bytes.data());
    }

    const char *data() const { return m_bytes.constData(); }
    qsizetype size() const { return m_bytes.size(); }

private:
    QVarLengthArray<char, 256> m_bytes;
};

// The surrogate half that the three bytes at `bytes` encode, or 0.
inline char16_t surrogateAt(const char *bytes, qsizetype available)
{
    if (available < 3 || uchar(bytes[0]) != 0xED || uchar(bytes[1]) < 0xA0)
        return 0;
    return char16_t(0xD000 | ((uchar(bytes[1]) & 0x3F) << 6) | (uchar(bytes[2]) & 0x3F));
}

// The QString whose byte form is `bytes`.
inline QString decode(const char *bytes, qsizetype size, bool mayHoldSurrogates)
{
    if (!mayHoldSurrogates)
        return QString::fromUtf8(bytes, size);
    QString text;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size;) {
        if (const char16_t half = surrogateAt(bytes + i, size - i)) {
            text += QString::fromUtf8(bytes + runStart, i - runStart);
            text += QChar(half);
            i += 3;
            runStart = i;
        } else {
            ++i;
        }
    }
    text += QString::fromUtf8(bytes + runStart, size - runStart);
    return text;
}

} // namespace Zentrin::Wtf8

#endif
