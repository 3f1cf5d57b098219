/*
 * Finds the texts of a pass in its message catalog. loadMessageCatalog() tries the language
 * folders in order and keeps the first catalog that has entries; parseMessageCatalog() builds one
 * from a folder's pass.strings by guessing the encoding, locating quoted strings with findQuote()
 * and resolving escapes with unescape(). localizedMessage() looks up the result, so texts come
 * back untranslated until a catalog is loaded. Malformed input ends the parsing, and the entries
 * read before it are kept.
 */
#include "pass_p.h"

#include <QStringDecoder>

namespace Zentrin {

namespace {

// Reads the first three bytes without a size check, so the caller must rule out shorter input, as
// parseMessageCatalog() does.
QStringDecoder::Encoding catalogEncoding(const QByteArray &bytes)
{
    // The cast matters where char is signed: there the byte 0xEF would read as -17 and match none
    // of the constants.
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

bool startsComment(QStringView text, qsizetype i)
{
    return text.at(i) == u'/' && i + 1 < text.size() && (text.at(i + 1) == u'*' || text.at(i + 1) == u'/');
}

// Index of the next double quote at or after `from`; a backslash hides the character after it.
// Outside quoted text, comments are passed over as a whole. -1 when there is none.
qsizetype findQuote(QStringView text, qsizetype from, bool outsideQuotes)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            return i;
        if (c == u'\\') {
            ++i;
        } else if (outsideQuotes && startsComment(text, i)) {
            if (text.at(i + 1) == u'*') {
                // The search starts behind both opening characters, so that their star cannot also
                // serve as the closing one.
                const qsizetype end = text.indexOf(u"*/", i + 2);
                if (end < 0)
                    return -1;
                i = end + 1;
            } else {
                const qsizetype end = text.indexOf(u'\n', i + 2);
                if (end < 0)
                    return -1;
                i = end;
            }
        }
    }
    return -1;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// "\\", "\"", "\n", "\r", "\t" and "\UXXXX" are replaced; any other backslash stays as written.
QString unescape(QStringView text)
{
    if (!text.contains(u'\\'))
        return text.toString();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == text.size()) {
            result.append(c);
            continue;
        }
        const QChar next = text.at(i + 1);
        switch (next.unicode()) {
        case u'\\':
        case u'"':
            result.append(next);
            // The second character is consumed too, so an escaped backslash followed by n gives a
            // backslash and an n, not a line feed.
            ++i;
            continue;
        case u'n':
            result.append(u'\n');
            ++i;
            continue;
        case u'r':
            result.append(u'\r');
            ++i;
            continue;
        case u't':
            result.append(u'\t');
            ++i;
            continue;
        case u'U':
            // The sequence spans six characters, i to i + 5; when fewer are left or one is no hex
            // digit, it stays as written. The digits 00E9 give 14 * 16 + 9 = 233, the letter é.
            if (i + 5 < text.size()) {
                int code = 0;
                bool valid = true;
                for (qsizetype k = i + 2; valid && k <= i + 5; ++k) {
                    const int digit = hexValue(text.at(k));
                    valid = digit >= 0;
                    code = code * 16 + digit;
                }
                if (valid) {
                    // Surrogate halves are appended as they come, so a pair combines.
                    result.append(QChar(char16_t(code)));
                    i += 5;
                    continue;
                }
            }
            break;
        default:
            break;
        }
        result.append(c);
        result.append(next);
        ++i;
    }
    return result;
}

} // namespace

void PassPrivate::loadMessageCatalog(const QStringList &languages)
{
    if (!archive)
        return;
    // Qualified, because the member of the same name hides the function.
    languageFolders = Zentrin::languageFolders(archive->directory(), languages);
    // A folder whose catalog has no entries is passed over, as if it were absent.
    for (const LanguageFolder &folder : std::as_const(languageFolders)) {
        // Each attempt replaces messages, so nothing of a passed-over folder remains;
        // catalogLanguage is set only for the catalog that is kept.
        messages = parseMessageCatalog(folder.directory);
        if (!messages.isEmpty()) {
            catalogLanguage = folder.language;
            return;
        }
    }
}

QHash<QString, QString> PassPrivate::parseMessageCatalog(const ZipDirectory *folder)
{
    QHash<QString, QString> messages;
    const ZipEntry *stringsFile = folder->file(QStringLiteral("pass.strings"));
    if (!stringsFile)
        return messages;

    QByteArray bytes;
    if (std::unique_ptr<QIODevice> member = stringsFile->createDevice())
        bytes = member->readAll();
    // Covers a member that could not be opened as well, and keeps catalogEncoding() within the
    // bytes.
    if (bytes.size() < 4)
        return messages;

    QStringDecoder decoder(catalogEncoding(bytes));
    // Must outlive view, which points into it.
    const QString text = decoder.decode(bytes);
    const QStringView view(text);

    qsizetype position = 0;
    // One entry per round. For "a" = "b"; the key's quotes are at 0 and 2, the value is searched
    // from 4, its quotes are at 6 and 8, and the next round starts at the semicolon, which
    // findQuote() passes over.
    while (position < view.size()) {
        const qsizetype keyOpen = findQuote(view, position, true);
        if (keyOpen < 0)
            break;
        const qsizetype keyClose = findQuote(view, keyOpen + 1, false);
        // An empty key ends the parsing like a missing quote does; an empty value is accepted
        // below.
        if (keyClose < 0 || keyClose == keyOpen + 1)
            break;
        // The character after a key is a separator; it is skipped unexamined unless a comment starts there.
        qsizetype valueSearch = keyClose + 1;
        if (valueSearch < view.size() && !startsComment(view, valueSearch))
            ++valueSearch;
        const qsizetype valueOpen = findQuote(view, valueSearch, true);
        if (valueOpen < 0)
            break;
        const qsizetype valueClose = findQuote(view, valueOpen + 1, false);
        if (valueClose < 0)
            break;
        // Escapes are resolved only after the closing quotes are found, since an unescaped quote
        // would end the string early. A repeated key keeps its last value.
        messages.insert(unescape(view.mid(keyOpen + 1, keyClose - keyOpen - 1)),
                        unescape(view.mid(valueOpen + 1, valueClose - valueOpen - 1)));
        position = valueClose + 1;
    }
    return messages;
}

QString PassPrivate::localizedMessage(const QString &key) const
{
    const auto it = messages.constFind(key);
    return it != messages.constEnd() ? it.value() : key;
}

} // namespace Zentrin
