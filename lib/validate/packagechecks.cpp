/*
 * Checks the files of a pass package beside its pass.json: the PNG pictures and the pass.strings
 * catalogs of the language folders. checkPictures walks the whole directory tree, verifies the
 * chunks of a PNG, compares its pixel size with a table of recommended sizes, and finally looks
 * for densities missing at the root. checkCatalogs parses the catalogs, joins their keys and
 * reports what each one lacks, with keys that pass.json uses reported one by one. Both only append
 * to Findings and neither depends on the other having run. The directory tree must outlive the
 * calls, since entries are held as plain pointers.
 */
#include "checks_p.h"

#include "ziparchive_p.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QtEndian>

#include <zlib.h>

#include <optional>

namespace Zentrin {

namespace {

struct PictureSize
{
    const char *base;
    int width;
    int height;
    // The recommended size is a bound rather than the size.
    bool atMost;
    // A second size that another source gives.
    int otherWidth = 0;
    // Zero means there is no second size. The defaults let most rows leave both numbers out, and
    // checkPictureSize tests otherWidth before it uses the pair.
    int otherHeight = 0;
};

// Points at 1x. Unconfirmed: the sources disagree on several, and the sizes are layout
// hints, not rules, so every difference is a warning.
constexpr PictureSize pictureSizes[] = {
    { "icon", 38, 38, false },
    { "logo", 160, 50, true },
    { "strip", 375, 144, false },
    { "thumbnail", 90, 90, false },
    { "background", 180, 220, false, 345, 505 },
    { "footer", 286, 15, true },
    { "artwork", 358, 448, false },
    { "primaryLogo", 126, 30, true },
    { "secondaryLogo", 135, 12, true },
    { "personalizationLogo", 150, 40, false },
};

// Null for a name that is not in the table, which callers take as nothing to compare. Otherwise
// the pointer refers to the constant table and stays valid.
const PictureSize *pictureSize(const QString &base)
{
    for (const PictureSize &size : pictureSizes) {
        if (base == QLatin1String(size.base))
            return &size;
    }
    return nullptr;
}

// Every member file with its path from the root, walked without recursion.
QList<std::pair<QString, const ZipEntry *>> memberFiles(const ZipDirectory *root)
{
    QList<std::pair<QString, const ZipEntry *>> files;
    // Directories still to visit, with the path that leads to them. The root has an empty prefix
    // and deeper ones end in a slash, so "en.lproj/" plus "icon.png" gives the full path.
    QList<std::pair<QString, const ZipDirectory *>> pending { { QString(), root } };
    while (!pending.isEmpty()) {
        // Taking from the end makes this a stack. The pair is copied out, so appending
        // subdirectories to pending inside the loop does not disturb prefix or directory.
        const auto [prefix, directory] = pending.takeLast();
        for (const ZipEntry *entry : directory->entries()) {
            if (entry->isDirectory())
                pending.append({ prefix + entry->name() + u'/', entry->directory() });
            else if (entry->isFile())
                files.append({ prefix + entry->name(), entry });
        }
    }
    return files;
}

// The size of a PNG whose structure holds, without inflating its pixels (which would cost
// a hundred times a load): the signature, then chunks that stay inside the data and match
// their CRCs, IHDR first and IEND last, and a header the image reader accepts. An invalid
// size otherwise.
QSize pngSize(const QByteArray &bytes)
{
    static constexpr char signature[] = "\x89PNG\r\n\x1a\n";
    // The explicit 8 leaves out the NUL that ends the literal and is no part of the signature.
    if (!bytes.startsWith(QByteArrayView(signature, 8)))
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype at = 8;
    // A chunk takes at least 12 bytes: 4 of length, 4 of type and 4 of CRC around its data. With
    // fewer left there is no further chunk to read.
    while (bytes.size() - at >= 12) {
        const quint32 length = qFromBigEndian<quint32>(data + at);
        const QByteArrayView type(bytes.constData() + at + 4, 4);
        // The first comparison rejects both a file that does not start with IHDR and a second IHDR
        // later on. The length is compared with what remains after the 12 fixed bytes, rather than
        // added to at, so a huge value cannot wrap around and pass.
        if ((at == 8) != (type == "IHDR") || length > quint64(bytes.size() - at - 12))
            return {};
        // The CRC covers the type and the data but not the length field, hence the start at at + 4
        // and the count of length + 4. The inner call yields zlib's starting value.
        const uLong crc = crc32(crc32(0, nullptr, 0), data + at + 4, uInt(length + 4));
        if (crc != qFromBigEndian<quint32>(data + at + 8 + length))
            return {};
        // Steps over the fixed bytes and the data: an IHDR of 13 data bytes at offset 8 puts the
        // next chunk at 8 + 12 + 13 = 33.
        at += 12 + qsizetype(length);
        if (type == "IEND") {
            QByteArray copy = bytes;
            // This QBuffer constructor wants a non-const array, hence the copy, which shares its
            // data with bytes. Asking the reader for size() needs the header, not the pixels.
            QBuffer buffer(&copy);
            buffer.open(QIODevice::ReadOnly);
            return QImageReader(&buffer, "png").size();
        }
    }
    // The data ended before an IEND chunk, as in a truncated file.
    return {};
}

bool matchesSize(QSize size, int width, int height, int scale)
{
    return size == QSize(width * scale, height * scale);
}

void checkPictureSize(const QString &place, const QString &base, int scale, QSize size, Findings &findings)
{
    const PictureSize *expected = pictureSize(base);
    if (!expected)
        return;
    QString wanted;
    if (expected->atMost) {
        // The bound is inclusive and holds for each side by itself.
        if (size.width() <= expected->width * scale && size.height() <= expected->height * scale)
            return;
        wanted = QStringLiteral("at most %1\u00d7%2").arg(expected->width * scale).arg(expected->height * scale);
    } else {
        // A size must match one pair as a whole. The background at 2x may be 360×440 or 690×1010,
        // but 360×1010 is reported.
        if (matchesSize(size, expected->width, expected->height, scale)
            || (expected->otherWidth && matchesSize(size, expected->otherWidth, expected->otherHeight, scale)))
            return;
        wanted = QStringLiteral("%1\u00d7%2").arg(expected->width * scale).arg(expected->height * scale);
        if (expected->otherWidth)
            wanted += QStringLiteral(" or %1\u00d7%2")
                          .arg(expected->otherWidth * scale)
                          .arg(expected->otherHeight * scale);
    }
    findings.add(Rules::ImageSize, place,
                 QStringLiteral("%1 is %2\u00d7%3 pixels; %4 pixels are recommended at %5x")
                     .arg(place)
                     .arg(size.width())
                     .arg(size.height())
                     .arg(wanted)
                     .arg(scale));
}

// A "pass.strings" entry list: `"key" = "value";` with comments between, the line of the
// first thing that is not that in *errorLine.
std::optional<QSet<QString>> parseStrings(const QByteArray &bytes, int *errorLine, QString *problem)
{
    // A byte order mark decides if there is one. Otherwise a zero byte gives UTF-16 away, because
    // a catalog normally opens with an ASCII character: a quote is 00 22 in big endian and 22 00
    // in little endian. UTF-8 is what remains.
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (const auto detected = QStringConverter::encodingForData(bytes))
        encoding = *detected;
    else if (bytes.size() >= 2 && bytes.at(0) == 0)
        encoding = QStringConverter::Utf16BE;
    else if (bytes.size() >= 2 && bytes.at(1) == 0)
        encoding = QStringConverter::Utf16LE;
    QStringDecoder decoder(encoding);
    // Decoding happens when the result is turned into a QString, so hasError() tells something
    // only after this line.
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        *errorLine = 1;
        *problem = QStringLiteral("it is neither UTF-8 nor UTF-16");
        return std::nullopt;
    }

    QSet<QString> keys;
    qsizetype at = text.startsWith(QChar(0xfeff)) ? 1 : 0;
    int line = 1;
    const auto fail = [&](const QString &what) {
        *errorLine = line;
        *problem = what;
        return std::nullopt;
    };
    // False only for a block comment that is never closed. Reaching the end of the text counts as
    // success, so callers test at against the size before they read a character.
    const auto skipBlank = [&]() -> bool {
        while (at < text.size()) {
            const QChar c = text.at(at);
            // Must come before isSpace(), which is also true for a line feed; otherwise lines
            // would go uncounted and errors would name the wrong one.
            if (c == u'\n') {
                ++line;
                ++at;
            } else if (c.isSpace()) {
                ++at;
            } else if (text.mid(at, 2) == u"/*") {
                const qsizetype end = text.indexOf(QLatin1String("*/"), at + 2);
                if (end < 0)
                    return false;
                line += int(QStringView(text).mid(at, end - at).count(u'\n'));
                at = end + 2;
            } else if (text.mid(at, 2) == u"//") {
                // Stops in front of the line feed and leaves it to the next round of the loop,
                // which counts it.
                while (at < text.size() && text.at(at) != u'\n')
                    ++at;
            } else {
                break;
            }
        }
        return true;
    };
    const auto readQuoted = [&](QString *out) -> bool {
        if (at >= text.size() || text.at(at) != u'"')
            return false;
        ++at;
        while (at < text.size() && text.at(at) != u'"') {
            if (text.at(at) == u'\n')
                ++line;
            // The backslash is dropped and the character after it is taken as it stands, so an
            // escaped quote does not end the string: a\"b is read as a"b.
            if (text.at(at) == u'\\')
                ++at;
            if (at < text.size())
                out->append(text.at(at));
            ++at;
        }
        // The text ran out before the closing quote. A lone backslash at the very end moves at
        // beyond the size, which is why the test is >= rather than ==.
        if (at >= text.size())
            return false;
        ++at;
        return true;
    };

    while (true) {
        if (!skipBlank())
            return fail(QStringLiteral("a comment is not closed"));
        // The end is accepted only here, between entries. An empty file or one with nothing but
        // comments therefore gives an empty set, not an error.
        if (at >= text.size())
            return keys;
        QString key;
        QString value;
        if (!readQuoted(&key))
            return fail(QStringLiteral("a quoted key is expected"));
        if (!skipBlank() || at >= text.size() || text.at(at) != u'=')
            return fail(QStringLiteral("\"=\" is expected after the key"));
        ++at;
        if (!skipBlank() || !readQuoted(&value))
            return fail(QStringLiteral("a quoted value is expected after \"=\""));
        if (!skipBlank() || at >= text.size() || text.at(at) != u';')
            return fail(QStringLiteral("\";\" is expected after the value"));
        ++at;
        // Only the key is kept, and only once the semicolon has been seen; the value is read for
        // its syntax alone. A key given twice collapses into one.
        keys.insert(key);
    }
}

// The texts of "pass.json" that a catalog may translate.
QSet<QString> localizableTexts(const QJsonObject &pass)
{
    QSet<QString> texts;
    for (const char *key : { "description", "organizationName", "logoText", "eventLogoText" })
        texts.insert(pass.value(QLatin1String(key)).toString());
    for (const char *style : { "boardingPass", "coupon", "eventTicket", "generic", "storeCard", "posterGeneric" }) {
        const QJsonObject sections = pass.value(QLatin1String(style)).toObject();
        // Goes through whatever sections the style has. A member that is not an array, such as a
        // string, converts to an empty array and adds nothing.
        for (auto section = sections.constBegin(); section != sections.constEnd(); ++section) {
            for (const QJsonValue &field : section.value().toArray()) {
                for (const char *key : { "label", "value", "attributedValue", "changeMessage" })
                    texts.insert(field.toObject().value(QLatin1String(key)).toString());
            }
        }
    }
    // Absent keys and values that are not strings, such as a numeric field value, were inserted
    // above as empty strings. Removing that one entry clears them together.
    texts.remove(QString());
    return texts;
}

} // namespace

void checkPictures(const ZipDirectory *root, Findings &findings)
{
    static const QRegularExpression pictureName(QStringLiteral(R"(^(?:[^/]+\.lproj/)?([A-Za-z]+)(?:@([23])x)?\.png$)"));
    QMap<QString, QSet<int>> rootScales;
    bool hasIcon = false;
    for (const auto &[path, entry] : memberFiles(root)) {
        if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
            continue;
        const QRegularExpressionMatch match = pictureName.match(path);
        const QString base = match.captured(1);
        const int scale = match.capturedLength(2) ? match.capturedView(2).toInt() : 1;
        // Noted before the file is decoded, so a damaged icon is reported as undecodable and not
        // as missing too.
        hasIcon = hasIcon || base == u"icon";
        // Localized pictures stay out of this map, so the density check further down concerns
        // files at the root alone.
        if (match.hasMatch() && !path.contains(u'/'))
            rootScales[base].insert(scale);

        ZipEntry::ReadError error = ZipEntry::ReadError::None;
        const QByteArray bytes = entry->read(&error);
        // A failed read yields an invalid size and so ends in the same finding as a broken PNG.
        const QSize size = error == ZipEntry::ReadError::None ? pngSize(bytes) : QSize();
        if (!size.isValid() || size.isEmpty()) {
            findings.add(Rules::ImageUndecodable, path,
                         QStringLiteral("%1 is not a PNG image that can be read: its structure or checksums "
                                        "do not hold")
                             .arg(path));
            continue;
        }
        // A PNG whose name does not fit the pattern still had to decode, but has no recommended
        // size to be held against.
        if (match.hasMatch())
            checkPictureSize(path, base, scale, size, findings);
    }
    if (!hasIcon) {
        findings.add(Rules::IconMissing, QStringLiteral("icon.png"),
                     QStringLiteral("the package has no icon.png, which every pass needs"));
    }
    for (auto it = rootScales.cbegin(); it != rootScales.cend(); ++it) {
        if (!pictureSize(it.key()))
            continue;
        for (int scale : { 2, 3 }) {
            if (!it.value().contains(scale)) {
                const QString name = it.key() + QStringLiteral("@%1x.png").arg(scale);
                findings.add(Rules::ImageDensityMissing, name,
                             QStringLiteral("%1 is missing; screens of %2x density scale a smaller picture up")
                                 .arg(name)
                                 .arg(scale));
            }
        }
    }
}

void checkCatalogs(const ZipDirectory *root, const PassJson &pass, Findings &findings)
{
    QMap<QString, QSet<QString>> catalogs;
    for (const ZipEntry *entry : root->entries()) {
        if (!entry->isDirectory() || !entry->name().endsWith(QLatin1String(".lproj")))
            continue;
        const ZipEntry *strings = entry->directory()->file(QStringLiteral("pass.strings"));
        if (!strings)
            continue;
        const QString place = entry->name() + QStringLiteral("/pass.strings");
        ZipEntry::ReadError error = ZipEntry::ReadError::None;
        const QByteArray bytes = strings->read(&error);
        int line = 0;
        QString problem;
        // A failed read leaves problem empty, and the message below uses that to tell an
        // unreadable entry from a syntax error.
        const std::optional<QSet<QString>> keys
            = error == ZipEntry::ReadError::None ? parseStrings(bytes, &line, &problem) : std::nullopt;
        if (!keys) {
            findings.add(Rules::StringsSyntax, place,
                         problem.isEmpty()
                             ? QStringLiteral("%1 cannot be read from the archive").arg(place)
                             : QStringLiteral("%1 does not parse at line %2: %3").arg(place).arg(line).arg(problem));
            // A catalog that did not parse stays out of the comparison, which would otherwise
            // report its keys as missing.
            continue;
        }
        catalogs.insert(place, *keys);
    }
    // Keys are compared between languages, so a single catalog has nothing to be measured against.
    if (catalogs.size() < 2)
        return;

    QSet<QString> allKeys;
    for (const QSet<QString> &keys : std::as_const(catalogs))
        allKeys.unite(keys);
    const QSet<QString> used = localizableTexts(pass.object);
    // With keys A, B and C in one catalog, only A in another, and B used by pass.json, the second
    // gets a finding for B and a summary for C. The first lacks nothing and gets none.
    for (auto it = catalogs.cbegin(); it != catalogs.cend(); ++it) {
        QStringList missingUsed;
        QStringList missingOther;
        for (const QString &key : std::as_const(allKeys)) {
            if (!it.value().contains(key))
                (used.contains(key) ? missingUsed : missingOther).append(key);
        }
        // QSet has no dependable iteration order; sorting keeps the findings, and the example key
        // in the summary, the same from run to run.
        missingUsed.sort();
        missingOther.sort();
        for (const QString &key : std::as_const(missingUsed)) {
            findings.add(Rules::StringsKeyMissing, it.key(),
                         QStringLiteral("%1 lacks the key %2, which pass.json uses and another language translates")
                             .arg(it.key(), quoted(key)));
        }
        if (!missingOther.isEmpty()) {
            findings.add(Rules::StringsKeysDiffer, it.key(),
                         QStringLiteral("%1 lacks %2 keys that another language has, such as %3")
                             .arg(it.key())
                             .arg(missingOther.size())
                             .arg(quoted(missingOther.first())));
        }
    }
}

} // namespace Zentrin
