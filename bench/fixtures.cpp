/*
 * Builds the pass packages, bundles and files the benchmarks read, with content generated from
 * fixed seeds and counters. Field objects from fields() go into one section object, which feeds
 * both "pass.json" and the string catalogs; these are then packed with the cached pictures by
 * PackageBuilder, or by RawZip where an archive is put together entry by entry. Functions
 * returning a reference build their result in a local static on the first call and hand out the
 * same object afterwards, so that first call belongs before a timed loop. Those taking a serial
 * number or a size build anew on each call.
 */
#include "fixtures.h"

#include "packagebuilder.h"
#include "rawzip.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace Fixtures {

namespace {

// A gradient with a little texture, so that PNG compresses it as it would artwork.
QByteArray picture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Red and green rise across and down the image. Blue changes in steps of 16 per 8-pixel
        // cell, shifted by the seed: x = 16, y = 8, seed = 1 gives (2 + 1) * 16 + 37 = 85.
        // Different seeds thus give different bytes even at equal sizes.
        for (int x = 0; x < width; ++x)
            line[x] = qRgba((x * 255) / width, (y * 255) / height, ((x / 8 + y / 8) * 16 + seed * 37) % 256, 255);
    }
    QByteArray png;
    QBuffer buffer(&png);
    // QImage::save() needs a device it can write to; the buffer writes straight into `png`, which
    // is declared first and so outlives it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QJsonObject field(const QString &key, const QString &label, const QJsonValue &value)
{
    return { { QStringLiteral("key"), key }, { QStringLiteral("label"), label }, { QStringLiteral("value"), value } };
}

// Cycles through three kinds of value by index: a date string, a text of `textLength` extra
// characters, and a number with a currency. With a count of 8, fields 0, 3 and 6 are dates, 1, 4
// and 7 texts, and 2 and 5 the numbers 14.5 and 17.5. The length therefore affects only every
// third field. The section name prefixes each key, which keeps keys distinct between sections.
QJsonArray fields(const QString &section, int count, int textLength)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i) {
        const QString key = section + QString::number(i);
        QJsonObject object
            = field(key, QStringLiteral("label.") + key,
                    i % 3 == 0       ? QJsonValue(QStringLiteral("2024-05-01T18:30:00+02:00"))
                        : i % 3 == 1 ? QJsonValue(QStringLiteral("value.") + key + QString(textLength, u'x'))
                                     : QJsonValue(12.5 + i));
        if (i % 3 == 0) {
            object.insert(QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleMedium"));
            object.insert(QStringLiteral("timeStyle"), QStringLiteral("PKDateStyleShort"));
        }
        if (i % 3 == 2)
            object.insert(QStringLiteral("currencyCode"), QStringLiteral("EUR"));
        // Runs on its own cycle of four, so change messages fall on different kinds: field 0 is a
        // date, field 4 a text, field 8 a number. The explicit QString leaves a single conversion
        // to QJsonValue even where + yields a string builder expression.
        if (i % 4 == 0)
            object.insert(QStringLiteral("changeMessage"), QString(QStringLiteral("change.") + key));
        array.append(object);
    }
    return array;
}

// Adds the top-level members to the object PackageBuilder makes around the given sections. Only
// the serial number and the barcode message made from it differ between two passes with the same
// sections.
QJsonObject passObject(const QJsonObject &eventTicket, const QString &serial)
{
    QJsonObject object = PackageBuilder::passObject("eventTicket", eventTicket);
    object.insert(QStringLiteral("serialNumber"), serial);
    // This text is also the first key catalog() writes, so the two must change together.
    object.insert(QStringLiteral("logoText"), QStringLiteral("logo"));
    object.insert(QStringLiteral("relevantDate"), QStringLiteral("2024-05-01T18:00:00+02:00"));
    object.insert(QStringLiteral("expirationDate"), QStringLiteral("2024-05-02T04:00:00+02:00"));
    object.insert(QStringLiteral("backgroundColor"), QStringLiteral("rgb(20, 30, 60)"));
    object.insert(QStringLiteral("foregroundColor"), QStringLiteral("rgb(255, 255, 255)"));
    object.insert(QStringLiteral("labelColor"), QStringLiteral("rgb(200, 200, 255)"));
    object.insert(QStringLiteral("webServiceURL"), QStringLiteral("https://passes.example.test/service"));
    object.insert(QStringLiteral("authenticationToken"), QStringLiteral("vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc"));
    const QJsonObject barcode { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                { QStringLiteral("message"), QString(QStringLiteral("TICKET-") + serial) },
                                { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") },
                                { QStringLiteral("altText"), QStringLiteral("alt") } };
    object.insert(QStringLiteral("barcode"), barcode);
    // The same barcode appears three times in all: once under the single member and twice in the
    // list.
    object.insert(QStringLiteral("barcodes"), QJsonArray { barcode, barcode });
    QJsonArray locations;
    for (int i = 0; i < 3; ++i)
        locations.append(QJsonObject {
            { QStringLiteral("latitude"), 52.5 + i },
            { QStringLiteral("longitude"), 13.4 - i },
            { QStringLiteral("relevantText"), QString(QStringLiteral("Entrance ") + QString::number(i)) } });
    object.insert(QStringLiteral("locations"), locations);
    return object;
}

// Makes 1 + 2 + 3 + 3 + 8 = 17 fields. The back fields carry the bulk: a text such as
// "value.back1" is 11 characters plus 220 of padding.
QJsonObject typicalTypeObject()
{
    return { { QStringLiteral("headerFields"), fields(QStringLiteral("header"), 1, 4) },
             { QStringLiteral("primaryFields"), fields(QStringLiteral("primary"), 2, 8) },
             { QStringLiteral("secondaryFields"), fields(QStringLiteral("secondary"), 3, 8) },
             { QStringLiteral("auxiliaryFields"), fields(QStringLiteral("auxiliary"), 3, 8) },
             { QStringLiteral("backFields"), fields(QStringLiteral("back"), 8, 220) } };
}

// One entry per text of the pass, so that every lookup is a hit.
QByteArray catalog(const QJsonObject &typeObject, const QString &language)
{
    // Keys and values are written between quotes without escaping, so the generated texts must
    // contain neither quotes nor backslashes.
    QByteArray strings = "/* " + language.toUtf8() + " */\n\"logo\" = \"Logo " + language.toUtf8() + "\";\n";
    for (const QJsonValue &section : typeObject) {
        for (const QJsonValue &value : section.toArray()) {
            const QJsonObject object = value.toObject();
            for (const char *member : { "label", "value", "changeMessage" }) {
                // toString() gives an empty string for a number or an absent member, and the check
                // below then skips it. Amounts and fields without a change message thus add no
                // entry, while date strings do.
                const QString text = object.value(QLatin1String(member)).toString();
                if (!text.isEmpty())
                    strings += "\"" + text.toUtf8() + "\" = \"" + language.toUtf8() + " " + text.toUtf8() + "\";\n";
            }
        }
    }
    return strings;
}

struct Picture
{
    const char *name;
    int width;
    int height;
};

// Point sizes as issuers draw them; each density multiplies them.
constexpr Picture pictures[] = { { "icon", 29, 29 },         { "logo", 160, 50 },   { "strip", 375, 123 },
                                 { "background", 180, 220 }, { "footer", 286, 15 }, { "thumbnail", 90, 90 } };

const QList<QPair<QString, QByteArray>> &pictureMembers()
{
    static const QList<QPair<QString, QByteArray>> members = [] {
        QList<QPair<QString, QByteArray>> list;
        int seed = 0;
        for (const Picture &picture : pictures) {
            for (int ratio = 1; ratio <= 3; ++ratio) {
                const QString name = QLatin1String(picture.name)
                    + (ratio == 1 ? QStringLiteral(".png") : QStringLiteral("@%1x.png").arg(ratio));
                // The loop variable hides the function of the same name, hence the qualified call.
                // The seed grows with each image, from 1 to 18.
                list.append({ name, Fixtures::picture(picture.width * ratio, picture.height * ratio, ++seed) });
            }
        }
        return list;
    }();
    return members;
}

// "pass.json" must stay the first member: the validation benchmark reads the identifiers for its
// signing certificate from there. One section object serves the JSON and both catalogs, which
// keeps their keys matching the fields' texts.
QList<std::pair<QString, QByteArray>> typicalMembers(const QString &serial)
{
    const QJsonObject typeObject = typicalTypeObject();
    QList<std::pair<QString, QByteArray>> members {
        { QStringLiteral("pass.json"), QJsonDocument(passObject(typeObject, serial)).toJson(QJsonDocument::Compact) },
        { QStringLiteral("en.lproj/pass.strings"), catalog(typeObject, QStringLiteral("en")) },
        { QStringLiteral("de.lproj/pass.strings"), catalog(typeObject, QStringLiteral("de")) },
    };
    for (const auto &[name, png] : pictureMembers())
        members.append({ name, png });
    return members;
}

// A package of the members in their order, the pictures stored: PNG data does not
// deflate further.
QByteArray packed(const QList<std::pair<QString, QByteArray>> &members)
{
    PackageBuilder builder;
    for (const auto &[name, bytes] : members) {
        builder.addFile(name, bytes,
                        name.endsWith(QLatin1String(".png")) ? PackageBuilder::Stored : PackageBuilder::Deflated);
    }
    return builder.build();
}

QByteArray typicalPackage(const QString &serial)
{
    return packed(typicalMembers(serial));
}

} // namespace

const QByteArray &typicalPass()
{
    static const QByteArray package = typicalPackage(QStringLiteral("000001"));
    return package;
}

// Packs a whole archive on each call; only the pictures come from the cache.
QByteArray typicalPass(const QString &serialNumber)
{
    return typicalPackage(serialNumber);
}

const QByteArray &photo()
{
    // Noise does not compress: a PNG of about 300 KB, as a real strip photo is.
    static const QByteArray png = [] {
        QImage image(375, 270, QImage::Format_RGB888);
        // A fixed start value gives the same noise in every process. The unsigned arithmetic wraps
        // at 32 bits, and the top byte of each state becomes one colour byte: 375 * 270 * 3 =
        // 303750 bytes before encoding.
        quint32 state = 12345;
        for (int y = 0; y < image.height(); ++y) {
            uchar *line = image.scanLine(y);
            for (int x = 0; x < image.width() * 3; ++x) {
                state = state * 1664525u + 1013904223u;
                line[x] = uchar(state >> 24);
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

QByteArray typicalPassWithPhoto(const QString &serialNumber)
{
    const QString photoName = QStringLiteral("strip@2x.png");
    QList<std::pair<QString, QByteArray>> members = typicalMembers(serialNumber);
    // The drawn picture has to go before the photo is appended, or the archive would hold two
    // members of one name. The photo ends up last in the package.
    members.removeIf([&photoName](const std::pair<QString, QByteArray> &member) { return member.first == photoName; });
    members.append({ photoName, photo() });
    return packed(members);
}

QList<std::pair<QString, QByteArray>> typicalPassMembers()
{
    return typicalMembers(QStringLiteral("000001"));
}

// Five sections of 20 fields each, with an English catalog made from the same sections.
const QByteArray &hundredFieldPass()
{
    static const QByteArray package = [] {
        QJsonObject typeObject;
        for (const char *section :
             { "headerFields", "primaryFields", "secondaryFields", "auxiliaryFields", "backFields" })
            typeObject.insert(QLatin1String(section), fields(QLatin1String(section), 20, 8));
        return PackageBuilder()
            .addPassJson(passObject(typeObject, QStringLiteral("000100")))
            .addFile(QStringLiteral("en.lproj/pass.strings"), catalog(typeObject, QStringLiteral("en")))
            .build();
    }();
    return package;
}

const QByteArray &bundleOf500()
{
    static const QByteArray bundle = [] {
        RawZip zip;
        for (int i = 0; i < 500; ++i) {
            const QString serial = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
            // The entries are stored, as each is already an archive of its own. Serial numbers run
            // from 000000 to 000499.
            zip.add(RawZip::stored(QByteArray("pass-" + serial.toUtf8() + ".pkpass"), typicalPackage(serial)));
        }
        return zip.build();
    }();
    return bundle;
}

QByteArray passWithJsonSize(int bytes)
{
    // The pass's own members take about 900 bytes; back fields of about 300 bytes fill the rest.
    const int padding = std::max(0, (bytes - 900) / 300);
    // A request for 10000 bytes gives (10000 - 900) / 300 = 30 back fields; 1000 gives none. The
    // catalog below is built from the typical sections instead, so it stays the same size whatever
    // is asked for.
    const QJsonObject typeObject { { QStringLiteral("backFields"), fields(QStringLiteral("pad"), padding, 230) } };
    return PackageBuilder()
        .addPassJson(passObject(typeObject, QStringLiteral("000002")))
        .addFile(QStringLiteral("en.lproj/pass.strings"), catalog(typicalTypeObject(), QStringLiteral("en")))
        .build();
}

QByteArray passWithMembers(int count)
{
    RawZip zip;
    zip.add(RawZip::deflated(
        "pass.json",
        QJsonDocument(passObject(typicalTypeObject(), QStringLiteral("000003"))).toJson(QJsonDocument::Compact)));
    // Counting starts at 1 because "pass.json" is the first member; a count of 1 or less leaves it
    // alone in the archive.
    for (int i = 1; i < count; ++i)
        zip.add(RawZip::stored("member-" + QByteArray::number(i) + ".dat", {}));
    return zip.build();
}

QString typicalPassFile()
{
    // Must be declared before the file name, whose initializer uses it. The static lives until the
    // process exits, and its destructor then removes the directory with the file.
    static QTemporaryDir directory;
    static const QString fileName = [] {
        const QString name = directory.filePath(QStringLiteral("typical.pkpass"));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(typicalPass()) != typicalPass().size())
            qFatal("cannot write %s", qPrintable(name));
        return name;
    }();
    return fileName;
}

bool writeAll(const QString &directory)
{
    // Creates the directory with its parents, and succeeds when it already exists.
    const QDir dir(directory);
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    QList<QPair<QString, QByteArray>> files = {
        { QStringLiteral("typical.pkpass"), typicalPass() },
        { QStringLiteral("fields100.pkpass"), hundredFieldPass() },
        { QStringLiteral("bundle500.pkpasses"), bundleOf500() },
    };
    for (int size : { 1000, 10000, 100000, 1000000 })
        files.append({ QStringLiteral("json%1.pkpass").arg(size), passWithJsonSize(size) });
    for (int count : { 10, 1000, 100000 })
        files.append({ QStringLiteral("members%1.pkpass").arg(count), passWithMembers(count) });
    // A wallet of 2000 passes with photos, for the inspector and the viewer over a folder.
    if (!dir.mkpath(QStringLiteral("photos2000")))
        return false;
    // Every package is built and kept in the list before the first one is written, so with a photo
    // in each of these 2000 the list alone takes over 600 MB.
    for (int i = 0; i < 2000; ++i) {
        const QString serial = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        files.append({ QStringLiteral("photos2000/%1.pkpass").arg(serial), typicalPassWithPhoto(serial) });
    }
    for (const auto &[name, bytes] : files) {
        QFile file(dir.filePath(name));
        // A short or failed write ends the run at once; files written before it stay on disk.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

} // namespace Fixtures
