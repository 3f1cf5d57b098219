#include "stringstable_p.h"

#include "wtf8_p.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace Zentrin {

namespace {

QStringDecoder::Encoding catalogEncoding(const QByteArray &bytes)
{
    const auto byte = [&bytes](int i) { return static_cast<unsigned char>(bytes.at(i)); };
    if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return QStringDecoder::Utf8;
    if (byte(0) == 0xFE && byte(1) == 0xFF)
        return QStringDecoder::Utf16BE;
    if (byte(0) == 0xFF && byte(1) == 0xFE)
        return QStringDecoder::Utf16LE;
    // Without a byte-order mark, UTF-16 shows itself by the zero half of an ASCII character.
    if (byte(0) == 0)
        return QStringDecoder::Utf16BE;
    if (byte(1) == 0)
        return QStringDecoder::Utf16LE;
    return QStringDecoder::Utf8;
}

// The catalog's characters as bytes. Valid UTF-8 is used as it is (without a byte-order
// mark); anything else is decoded as a QString would be, invalid sequences replaced.
QByteArray catalogBytes(const QByteArray &bytes, bool *holdsLoneSurrogates)
{
    const QStringDecoder::Encoding encoding = catalogEncoding(bytes);
    if (encoding == QStringDecoder::Utf8) {
        const bool byteOrderMark = bytes.startsWith("\xEF\xBB\xBF");
        const QByteArrayView text = QByteArrayView(bytes).sliced(byteOrderMark ? 3 : 0);
        if (text.isValidUtf8())
            return byteOrderMark ? text.toByteArray() : bytes;
    }
    QStringDecoder decoder(encoding);
    const QString text = decoder.decode(bytes);
    *holdsLoneSurrogates = !text.isValidUtf16();
    QByteArray encoded(Wtf8::maximumSize(text), Qt::Uninitialized);
    encoded.truncate(Wtf8::encode(text, encoded.data()) - encoded.data());
    return encoded;
}

class Text
{
public:
    explicit Text(const QByteArray &bytes)
        : m_data(bytes.constData())
        , m_size(bytes.size())
    { }

    qsizetype size() const { return m_size; }
    const char *data() const { return m_data; }

    bool startsComment(qsizetype i) const
    {
        return m_data[i] == '/' && i + 1 < m_size && (m_data[i + 1] == '*' || m_data[i + 1] == '/');
    }

    // Index of the next double quote at or after `from`; a backslash hides the character after
    // it. Outside quoted text, comments are passed over as a whole. -1 when there is none.
    qsizetype findQuote(qsizetype from, bool outsideQuotes) const
    {
        if (!outsideQuotes)
            return findClosingQuote(from);
        for (qsizetype i = from; i < m_size; ++i) {
            const char c = m_data[i];
            if (c == '"')
                return i;
            if (c == '\\') {
                ++i;
            } else if (startsComment(i)) {
                const QByteArrayView rest(m_data + i + 2, m_size - i - 2);
                const qsizetype end = m_data[i + 1] == '*' ? rest.indexOf("*/") : rest.indexOf('\n');
                if (end < 0)
                    return -1;
                i += 2 + end + (m_data[i + 1] == '*' ? 1 : 0);
            }
        }
        return -1;
    }

    // Index of the first character at or after `from` that is neither white space nor in a
    // comment; size() when there is none, or when a comment there is not closed.
    qsizetype skipSpaceAndComments(qsizetype from) const
    {
        qsizetype i = from;
        while (i < m_size) {
            const char c = m_data[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++i;
            } else if (startsComment(i)) {
                const QByteArrayView rest(m_data + i + 2, m_size - i - 2);
                const bool block = m_data[i + 1] == '*';
                const qsizetype end = block ? rest.indexOf("*/") : rest.indexOf('\n');
                if (end < 0)
                    return m_size;
                i += 2 + end + (block ? 2 : 1);
            } else {
                break;
            }
        }
        return i;
    }

    // Index after the first line feed or semicolon at or after `from`; size() when there is none.
    qsizetype afterLineOrSemicolon(qsizetype from) const
    {
        for (qsizetype i = from; i < m_size; ++i) {
            if (m_data[i] == '\n' || m_data[i] == ';')
                return i + 1;
        }
        return m_size;
    }

private:
    // Inside quoted text only quotes and backslashes count, so memchr finds them. The next
    // quote is looked for again only once a backslash has hidden it, so the search stays linear.
    qsizetype findClosingQuote(qsizetype from) const
    {
        qsizetype quote = -1;
        while (from < m_size) {
            if (quote < from) {
                const void *found = std::memchr(m_data + from, '"', size_t(m_size - from));
                quote = found ? static_cast<const char *>(found) - m_data : m_size;
            }
            const void *slash = std::memchr(m_data + from, '\\', size_t(quote - from));
            if (!slash)
                return quote < m_size ? quote : -1;
            from = static_cast<const char *>(slash) - m_data + 2;
        }
        return -1;
    }

    const char *m_data;
    qsizetype m_size;
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// What "\\" and `next` stand for, or 0 when the pair is not one of the one-letter escapes.
char simpleEscape(char next)
{
    switch (next) {
    case '\\':
    case '"':
        return next;
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return 0;
    }
}

bool isHighSurrogateAt(const char *bytes)
{
    return uchar(bytes[0]) == 0xED && uchar(bytes[1]) >= 0xA0 && uchar(bytes[1]) < 0xB0;
}

// Writes the unescaped form of one quoted text; a text's output never outgrows its input.
class Unescaper
{
public:
    explicit Unescaper(char *out)
        : m_out(out)
    { }

    char *end() const { return m_out; }
    // Whether a code point escape wrote a surrogate half, paired or not.
    bool wroteSurrogate() const { return m_wroteSurrogate; }

    // "\\", "\"", "\n", "\r", "\t" and "\UXXXX" are replaced; any other backslash stays as written.
    void append(const char *text, qsizetype size)
    {
        m_begin = m_out;
        qsizetype i = 0;
        while (i < size) {
            const void *slash = std::memchr(text + i, '\\', size_t(size - i));
            const qsizetype runEnd = slash ? static_cast<const char *>(slash) - text : size;
            appendLiteral(text + i, runEnd - i);
            i = runEnd;
            if (i == size)
                break;
            if (i + 1 == size) {
                *m_out++ = '\\';
                break;
            }
            const char next = text[i + 1];
            if (const char replacement = simpleEscape(next)) {
                *m_out++ = replacement;
                i += 2;
                continue;
            }
            if (next == 'U' && i + 5 < size) {
                int code = 0;
                bool valid = true;
                for (qsizetype k = i + 2; valid && k <= i + 5; ++k) {
                    const int digit = hexValue(text[k]);
                    valid = digit >= 0;
                    code = code * 16 + digit;
                }
                if (valid) {
                    appendUnit(char16_t(code));
                    i += 6;
                    continue;
                }
            }
            *m_out++ = '\\';
            *m_out++ = next;
            i += 2;
        }
    }

private:
    // Surrogate halves are written as they come; one that completes the half before it
    // in the same text forms a pair with it, as in a QString.
    bool pairsWithPrevious(char16_t low) const
    {
        return QChar::isLowSurrogate(low) && m_out - m_begin >= 3 && isHighSurrogateAt(m_out - 3);
    }

    void appendPair(char16_t low)
    {
        const char16_t high = Wtf8::surrogateAt(m_out - 3, 3);
        m_out -= 3;
        const QChar pair[2] = { QChar(high), QChar(low) };
        m_out = Wtf8::encode(QStringView(pair, 2), m_out);
    }

    void appendUnit(char16_t unit)
    {
        m_wroteSurrogate = m_wroteSurrogate || QChar::isSurrogate(unit);
        if (pairsWithPrevious(unit)) {
            appendPair(unit);
            return;
        }
        const QChar character(unit);
        m_out = Wtf8::encode(QStringView(&character, 1), m_out);
    }

    void appendLiteral(const char *text, qsizetype size)
    {
        if (size >= 3) {
            if (const char16_t half = Wtf8::surrogateAt(text, size); half && pairsWithPrevious(half)) {
                appendPair(half);
                text += 3;
                size -= 3;
            }
        }
        std::memcpy(m_out, text, size_t(size));
        m_out += size;
    }

    char *m_out;
    char *m_begin = nullptr;
    bool m_wroteSurrogate = false;
};

} // namespace

class StringsTableBuilder
{
public:
    using Entry = StringsTable::Entry;

    // Indexes the entries, the last of equal keys winning, and drops the texts of those
    // that lost, so that no bytes are held for them.
    static void index(StringsTable &table)
    {
        // A table lives as long as its pass, so the index may fill up to three quarters.
        qsizetype slotCount = 2;
        while (slotCount * 3 < table.m_entries.size() * 4)
            slotCount *= 2;
        table.m_slots.fill(0, slotCount);
        qsizetype used = 0;
        for (qsizetype i = 0; i < table.m_entries.size(); ++i) {
            const Entry &entry = table.m_entries.at(i);
            const char *key = table.m_text.constData() + entry.offset;
            quint32 &slot = table.m_slots[table.slotOf(key, entry.keySize)];
            if (slot == 0)
                ++used;
            slot = quint32(i + 1);
        }
        if (used < table.m_entries.size())
            dropReplaced(table);
    }

private:
    static void dropReplaced(StringsTable &table)
    {
        // Each entry's number among those kept, plus one; zero for one that was replaced.
        QVarLengthArray<quint32, 256> renumbered(table.m_entries.size());
        std::fill(renumbered.begin(), renumbered.end(), 0);
        for (quint32 slot : std::as_const(table.m_slots)) {
            if (slot != 0)
                renumbered[slot - 1] = 1;
        }
        // Entries and texts move down in place, in order.
        Entry *entries = table.m_entries.data();
        char *text = table.m_text.data();
        quint32 kept = 0;
        quint32 end = 0;
        for (qsizetype i = 0; i < table.m_entries.size(); ++i) {
            if (renumbered[i] == 0)
                continue;
            Entry entry = entries[i];
            const quint32 size = entry.keySize + entry.valueSize;
            std::memmove(text + end, text + entry.offset, size);
            entry.offset = end;
            end += size;
            entries[kept++] = entry;
            renumbered[i] = kept;
        }
        table.m_entries.resize(kept);
        table.m_text.truncate(end);
        for (quint32 &slot : table.m_slots) {
            if (slot != 0)
                slot = renumbered[slot - 1];
        }
    }
};

StringsTable StringsTable::parse(const QByteArray &bytes)
{
    StringsTable table;
    // Too short for a single entry, and for telling the encoding.
    if (bytes.size() < 4)
        return table;
    const QByteArray source = catalogBytes(bytes, &table.m_holdsLoneSurrogates);
    const Text text(source);

    table.m_text.resize(source.size());
    // An entry takes some 30 bytes or more in the usual catalog; the list is squeezed after.
    table.m_entries.reserve(source.size() / 32 + 1);
    Unescaper unescaper(table.m_text.data());
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype keyOpen = text.findQuote(position, true);
        if (keyOpen < 0)
            break;
        const qsizetype keyClose = text.findQuote(keyOpen + 1, false);
        if (keyClose < 0 || keyClose == keyOpen + 1)
            break;
        // The character after a key is a separator; it is skipped unexamined unless a comment starts there.
        qsizetype valueSearch = keyClose + 1;
        if (valueSearch < text.size() && !text.startsComment(valueSearch))
            ++valueSearch;
        const qsizetype valueOpen = text.findQuote(valueSearch, true);
        if (valueOpen < 0)
            break;
        const qsizetype valueClose = text.findQuote(valueOpen + 1, false);
        if (valueClose < 0)
            break;
        // A value ends before a semicolon, the next key or the end. Anything else means a
        // quote inside it that was not escaped, as in "Sag "Hallo" zu Wallet": that entry
        // is dropped, and reading goes on after its line (or its semicolon).
        const qsizetype next = text.skipSpaceAndComments(valueClose + 1);
        if (next < text.size() && text.data()[next] != ';' && text.data()[next] != '"') {
            position = text.afterLineOrSemicolon(next);
            continue;
        }

        Entry entry;
        entry.offset = quint32(unescaper.end() - table.m_text.constData());
        unescaper.append(text.data() + keyOpen + 1, keyClose - keyOpen - 1);
        entry.keySize = quint32(unescaper.end() - table.m_text.constData()) - entry.offset;
        unescaper.append(text.data() + valueOpen + 1, valueClose - valueOpen - 1);
        entry.valueSize = quint32(unescaper.end() - table.m_text.constData()) - entry.offset - entry.keySize;
        table.m_entries.append(entry);
        position = valueClose + 1;
    }
    table.m_text.truncate(unescaper.end() - table.m_text.constData());
    table.m_holdsLoneSurrogates = table.m_holdsLoneSurrogates || unescaper.wroteSurrogate();
    if (table.m_entries.isEmpty())
        return StringsTable();
    StringsTableBuilder::index(table);
    table.m_text.squeeze();
    table.m_entries.squeeze();
    return table;
}

qsizetype StringsTable::slotOf(const char *key, qsizetype keySize) const
{
    const size_t mask = size_t(m_slots.size()) - 1;
    for (size_t i = qHash(QByteArrayView(key, keySize), QHashSeed::globalSeed()) & mask;; i = (i + 1) & mask) {
        const quint32 slot = m_slots.at(qsizetype(i));
        if (slot == 0)
            return qsizetype(i);
        const Entry &entry = m_entries.at(slot - 1);
        if (entry.keySize == quint32(keySize)
            && std::memcmp(m_text.constData() + entry.offset, key, size_t(keySize)) == 0)
            return qsizetype(i);
    }
}

QString StringsTable::value(const QString &key, const QString &fallback) const
{
    if (m_entries.isEmpty())
        return fallback;
    const Wtf8::Encoded encoded(key);
    const quint32 slot = m_slots.at(slotOf(encoded.data(), encoded.size()));
    if (slot == 0)
        return fallback;
    const Entry &entry = m_entries.at(slot - 1);
    return decode(entry.offset + entry.keySize, entry.valueSize);
}

} // namespace Zentrin
