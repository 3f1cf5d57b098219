// Writes the starting corpus of each fuzz target: pass packages like the ones the
// tests build, bundles of them, and catalogs in each encoding and with each escape.
//   zentrin_fuzz_seeds <directory>   makes <directory>/pass, /passes, /catalog, /format and /http
#include "packagebuilder.h"
#include "rawzip.h"
#include "realpasses.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringEncoder>

#include <cstdio>

namespace {

// Encodes a square of one colour. The bytes follow the format argument alone, so a caller can
// store them under a name with another suffix, as fullPackage() does with a BMP named
// thumbnail.png.
QByteArray picture(int side, const char *format, QRgb colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// All three keys are written whatever the arguments hold. An empty label, passed as {} below,
// becomes an empty string and not a missing key: the "from" field gets the label "". The value
// keeps its JSON type, so 7 stays a number.
QJsonObject field(const QString &key, const QString &label, const QJsonValue &value)
{
    return { { QStringLiteral("key"), key }, { QStringLiteral("label"), label }, { QStringLiteral("value"), value } };
}

// One set of fields for every type, so transitType is there for a coupon too. Some texts are also
// keys of the catalogs below, so translations have something to match: "when", "moved to %@" and
// "terms" in englishStrings, "seat" in germanStrings.
QJsonObject fullTypeObject()
{
    QJsonObject date
        = field(QStringLiteral("date"), QStringLiteral("when"), QStringLiteral("2024-05-01T18:30:00+02:00"));
    date.insert(QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleMedium"));
    date.insert(QStringLiteral("timeStyle"), QStringLiteral("PKDateStyleShort"));
    date.insert(QStringLiteral("changeMessage"), QStringLiteral("moved to %@"));
    QJsonObject amount = field(QStringLiteral("amount"), QStringLiteral("price"), 12.5);
    amount.insert(QStringLiteral("currencyCode"), QStringLiteral("EUR"));
    amount.insert(QStringLiteral("textAlignment"), QStringLiteral("PKTextAlignmentRight"));
    QJsonObject attributed = field(QStringLiteral("link"), QStringLiteral("web"), QStringLiteral("site"));
    attributed.insert(QStringLiteral("attributedValue"), QStringLiteral("<a href='https://example.test'>site</a>"));
    return {
        { QStringLiteral("headerFields"), QJsonArray { field(QStringLiteral("gate"), QStringLiteral("gate"), 7) } },
        { QStringLiteral("primaryFields"),
          QJsonArray { date, field(QStringLiteral("from"), {}, QStringLiteral("A")) } },
        { QStringLiteral("secondaryFields"), QJsonArray { amount } },
        { QStringLiteral("auxiliaryFields"), QJsonArray { field(QStringLiteral("seat"), QStringLiteral("seat"), 42) } },
        { QStringLiteral("backFields"),
          QJsonArray { attributed, field(QStringLiteral("terms"), {}, QStringLiteral("terms")) } },
        { QStringLiteral("transitType"), QStringLiteral("PKTransitTypeTrain") },
    };
}

// Puts fullTypeObject() under the type, then adds the top-level keys. insert() replaces a key that
// is already there, so these values win over whatever passObject() set.
QJsonObject fullPassObject(const char *type)
{
    QJsonObject object = PackageBuilder::passObject(type, fullTypeObject());
    const QJsonObject barcode { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatPDF417") },
                                { QStringLiteral("message"), QStringLiteral("M1DOE/JOHN") },
                                { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") },
                                { QStringLiteral("altText"), QStringLiteral("alt") } };
    object.insert(QStringLiteral("barcode"), barcode);
    object.insert(
        QStringLiteral("barcodes"),
        QJsonArray { barcode, QJsonObject { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") } } });
    object.insert(QStringLiteral("locations"),
                  QJsonArray { QJsonObject { { QStringLiteral("latitude"), 52.5 },
                                             { QStringLiteral("longitude"), 13.4 },
                                             { QStringLiteral("altitude"), 34 },
                                             { QStringLiteral("relevantText"), QStringLiteral("near") } } });
    object.insert(QStringLiteral("logoText"), QStringLiteral("logo"));
    object.insert(QStringLiteral("groupingIdentifier"), QStringLiteral("group"));
    // The dates take three forms: this one has an offset but no seconds, expirationDate has
    // seconds and Z, and the date field in fullTypeObject() has seconds and an offset.
    object.insert(QStringLiteral("relevantDate"), QStringLiteral("2024-05-01T18:00+02:00"));
    object.insert(QStringLiteral("expirationDate"), QStringLiteral("2025-01-01T00:00:00Z"));
    object.insert(QStringLiteral("voided"), false);
    object.insert(QStringLiteral("maxDistance"), 100);
    object.insert(QStringLiteral("backgroundColor"), QStringLiteral("rgb(10, 20, 30)"));
    object.insert(QStringLiteral("foregroundColor"), QStringLiteral("rgb(250,250,250)"));
    object.insert(QStringLiteral("labelColor"), QStringLiteral("#ff8000"));
    object.insert(QStringLiteral("webServiceURL"), QStringLiteral("https://example.test/passes/"));
    object.insert(QStringLiteral("authenticationToken"), QStringLiteral("0123456789abcdef"));
    return object;
}

// Two levels of escaping meet here: \\n in the literal reaches the catalog as a backslash and an
// n, for its reader to resolve, while \n is a real line break between entries.
const QByteArray englishStrings = "/* English */\n\"logo\" = \"Logo\";\n\"when\" = \"When\";\n"
                                  "\"moved to %@\" = \"Now %@\";\n\"terms\" = \"Line one\\nline \\\"two\\\"\";\n";
// Starts with the UTF-8 byte order mark. A hex escape takes every hex digit after it; here the
// backslash of the quote ends \xBF, but a letter from a to f in its place would be drawn in.
const QByteArray germanStrings = "\xEF\xBB\xBF\"logo\" = \"Logo DE\";\n\"seat\" = \"Sitz\";\n";

// Every member gets the given compression, so the deflated and the stored package of one type hold
// the same contents. Sides of 2, 4 and 6 pixels fit the plain, @2x and @3x icon names. Two members
// contradict their names: strip.png is plain text and thumbnail.png is a BMP. The root has only a
// doubled logo, the plain one is under en.lproj.
QByteArray fullPackage(const char *type, PackageBuilder::Compression compression)
{
    const QByteArray png = picture(2, "PNG", qRgb(200, 30, 30));
    PackageBuilder builder;
    builder.addFile(QStringLiteral("pass.json"), QJsonDocument(fullPassObject(type)).toJson(), compression)
        .addFile(QStringLiteral("en.lproj/pass.strings"), englishStrings, compression)
        .addFile(QStringLiteral("de.lproj/pass.strings"), germanStrings, compression)
        .addFile(QStringLiteral("icon.png"), png, compression)
        .addFile(QStringLiteral("icon@2x.png"), picture(4, "PNG", qRgb(0, 0, 200)), compression)
        .addFile(QStringLiteral("icon@3x.png"), picture(6, "PNG", qRgb(0, 200, 0)), compression)
        .addFile(QStringLiteral("logo@2x.png"), png, compression)
        .addFile(QStringLiteral("strip.png"), QByteArray("not a picture"), compression)
        .addFile(QStringLiteral("thumbnail.png"), picture(3, "BMP", qRgb(1, 2, 3)), compression)
        .addFile(QStringLiteral("en.lproj/logo.png"), png, compression);
    return builder.build();
}

// With the mark the bytes begin FE FF; without it a leading quote comes out as 00 22, and only the
// zero bytes hint at the encoding.
QByteArray utf16BigEndian(const QString &text, bool byteOrderMark)
{
    QStringEncoder encoder(QStringConverter::Utf16BE,
                           byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// WriteOnly truncates, so a repeated run replaces the file. QFile::write() returns the count taken
// or -1, and a short count fails the comparison as an error does.
bool write(const QDir &directory, const QString &name, const QByteArray &bytes)
{
    QFile file(directory.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    QDir root(QString::fromLocal8Bit(argv[1]));
    // mkpath() also creates missing parents and accepts a directory that exists, so the root need
    // not be there. The names must match those passed to filePath() below.
    for (const char *corpus : { "pass", "passes", "catalog", "format", "http" }) {
        if (!root.mkpath(QLatin1String(corpus)))
            return 1;
    }
    const QDir passes(root.filePath(QStringLiteral("pass")));
    const QDir bundles(root.filePath(QStringLiteral("passes")));
    const QDir catalogs(root.filePath(QStringLiteral("catalog")));

    // The order matters, as the bundles below pick packages by index. Each turn of the loop
    // appends two: 0 and 1 are boardingPass deflated and minimal, 2 and 3 coupon deflated and
    // minimal. New packages belong after the loop, or these positions shift.
    QList<QPair<QString, QByteArray>> packages;
    for (const char *type : { "boardingPass", "coupon", "eventTicket", "generic", "storeCard" }) {
        packages.append(
            { QLatin1String(type) + QLatin1String("-deflated.pkpass"), fullPackage(type, PackageBuilder::Deflated) });
        packages.append({ QLatin1String(type) + QLatin1String("-minimal.pkpass"),
                          PackageBuilder::package(PackageBuilder::passObject(type)) });
    }
    packages.append({ QStringLiteral("generic-stored.pkpass"), fullPackage("generic", PackageBuilder::Stored) });
    // Written as text because QJsonDocument cannot produce the commas after the last array element
    // and the last member, which JSON does not allow.
    packages.append(
        { QStringLiteral("trailing-comma.pkpass"),
          PackageBuilder()
              .addFile(QStringLiteral("pass.json"),
                       "{\"formatVersion\":1,\"generic\":{\"primaryFields\":[{\"key\":\"a\",\"value\":1},]},}")
              .build() });
    packages.append({ QStringLiteral("raw-stored.pkpass"),
                      RawZip()
                          .add(RawZip::stored(
                              "pass.json", QJsonDocument(fullPassObject("eventTicket")).toJson(QJsonDocument::Compact)))
                          .add(RawZip::stored("en.lproj/pass.strings", englishStrings))
                          .add(RawZip::stored("icon.png", picture(1, "PNG", qRgb(9, 9, 9))))
                          .build() });
    // The catalog is the text of englishStrings, decoded from UTF-8 and encoded again with a byte
    // order mark, so it holds the same keys.
    packages.append(
        { QStringLiteral("utf16-catalog.pkpass"),
          PackageBuilder()
              .addPassJson(fullPassObject("coupon"))
              .addDirectory(QStringLiteral("en.lproj"))
              .addFile(QStringLiteral("en.lproj/pass.strings"), utf16BigEndian(QString::fromUtf8(englishStrings), true))
              .addUnreadableFile(QStringLiteral("logo.png"), picture(2, "PNG", qRgb(5, 5, 5)))
              .build() });
    packages.append({ QStringLiteral("boarding-current.pkpass"),
                      PackageBuilder().addFile(QStringLiteral("pass.json"), boardingPassJson()).build() });
    packages.append({ QStringLiteral("event-current.pkpass"),
                      PackageBuilder()
                          .addFile(QStringLiteral("pass.json"), eventTicketJson())
                          .addFile(QStringLiteral("de-CH.lproj/logo.png"), picture(2, "PNG", qRgb(1, 2, 3)))
                          .addFile(QStringLiteral("personalization.json"), R"({"description":"d"})")
                          .build() });
    for (const auto &[name, bytes] : packages) {
        if (!write(passes, name, bytes))
            return 1;
    }

    // Entries 0 and 2 are deflated and entry 1 is stored, so one bundle holds nested packages in
    // both forms, beside a directory and an unreadable member made from coupon-minimal, index 3.
    PackageBuilder bundle;
    for (int i = 0; i < 3; ++i)
        bundle.addFile(packages.at(i).first, packages.at(i).second,
                       i == 1 ? PackageBuilder::Stored : PackageBuilder::Deflated);
    bundle.addDirectory(QStringLiteral("extra"));
    bundle.addUnreadableFile(QStringLiteral("broken.pkpass"), packages.at(3).second);
    // The second file wraps boardingPass-minimal alone as a stored member; it is not tried when
    // the first write fails.
    if (!write(bundles, QStringLiteral("bundle.pkpasses"), bundle.build())
        || !write(bundles, QStringLiteral("single.pkpasses"),
                  RawZip().add(RawZip::stored("one.pkpass", packages.at(1).second)).build()))
        return 1;

    // Among the syntax cases, comment-quote has a quoted word inside a comment before the real
    // entries, empty-key has an entry after the empty key, and the last value of unterminated has
    // no closing quote.
    const QList<QPair<QString, QByteArray>> strings = {
        { QStringLiteral("english.strings"), englishStrings },
        { QStringLiteral("bom.strings"), germanStrings },
        { QStringLiteral("utf16be-bom.strings"), utf16BigEndian(QString::fromUtf8(englishStrings), true) },
        { QStringLiteral("utf16be.strings"), utf16BigEndian(QStringLiteral("\"label\" = \"L\";"), false) },
        { QStringLiteral("escapes.strings"),
          "\"label\" = \"a\\\\b\\nc\\rd\\\"e\\%f\\\";\n\"value\" = \"\";\n\"change %@\" = \"was %@\";" },
        { QStringLiteral("comment-quote.strings"), "/* \"label\" */ \"value\" = \"V\";\n\"alt\" = \"A\";" },
        { QStringLiteral("empty-key.strings"), "\"label\" = \"L\";\n\"\" = \"x\";\n\"logo\" = \"never\";" },
        { QStringLiteral("unterminated.strings"), "\"logo\" = \"L\";\n\"terms\" = \"open" },
    };
    for (const auto &[name, bytes] : strings) {
        if (!write(catalogs, name, bytes))
            return 1;
    }

    // Field values for the formatter: a first byte that picks the keys, then the text.
    const QDir values(root.filePath(QStringLiteral("format")));
    // The first byte is joined at run time because in a single literal the digits of the text
    // would be read into the hex escape, as in \x1b2024. The amount passes its length, 8, since a
    // QByteArray made from a plain literal ends at the first zero byte.
    const QList<QPair<QString, QByteArray>> fieldValues = {
        { QStringLiteral("date-styles.txt"), QByteArray("\x1b") + "2024-07-03T08:00:00.5-07:00" },
        { QStringLiteral("relative.txt"), QByteArray("\x4b") + "2024-07-04T18:00Z" },
        { QStringLiteral("wall-clock.txt"), QByteArray("\x2b") + "2024-07-03 08:00" },
        { QStringLiteral("markup.txt"),
          QByteArray("\x44") + "<a href='https://example.com/?a=1&amp;b'>x</a> <b>&#x1F600;</b><br>call 030 1234567" },
        { QStringLiteral("detectors.txt"), QByteArray("\x10") + "www.example.com, info@example.de, +1 650-253-0000" },
        { QStringLiteral("amount.txt"), QByteArray("\x8c") + QByteArray("\x00\x00\x00\x00\x00\x00\x29\x40", 8) },
    };
    for (const auto &[name, bytes] : fieldValues) {
        if (!write(values, name, bytes))
            return 1;
    }

    // Server answers for the updater: a first byte that picks the piece size, a second
    // the body bound and HEAD, then the bytes.
    const QDir answers(root.filePath(QStringLiteral("http")));
    // The bodies end in different ways. Content-Length: 5 covers PK and three dots. The chunked
    // answer follows an interim 100 and has a chunk of 2 bytes with an extension, the closing 0
    // chunk and a trailer. The HTTP/1.0 answer gives no length, so its body lasts until the
    // connection closes; its lines end in a bare line feed and one header line is folded. The
    // redirect has no body.
    const QList<QPair<QString, QByteArray>> responses = {
        { QStringLiteral("length.http"),
          QByteArray("\x10\x08")
              + "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nLast-Modified: Wed, 21 Oct 2026 07:28:00 GMT\r\n\r\nPK..." },
        { QStringLiteral("chunked.http"),
          QByteArray("\x03\x08")
              + "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                "2;x=y\r\nPK\r\n0\r\nX-Trailer: t\r\n\r\n" },
        { QStringLiteral("until-close.http"),
          QByteArray("\xff\x09") + "HTTP/1.0 200 OK\nConnection: close\n Folded: on\n\nbody" },
        { QStringLiteral("redirect.http"),
          QByteArray("\x01\x02") + "HTTP/1.1 302 Found\r\nLocation: /moved\r\nContent-Length: 0\r\n\r\n" },
    };
    for (const auto &[name, bytes] : responses) {
        if (!write(answers, name, bytes))
            return 1;
    }
    return 0;
}
