/*
 * Loads packages with extreme sizes, counts, nesting or wrong headers and checks what Pass and
 * Passes make of them. Data functions build an archive or a single member for each row, and the
 * test functions load the result and compare values and recorded warnings. A pass.json that cannot
 * be used means no pass and a known set of warnings, whereas a bad image or catalog costs only
 * that member. A MessageRecorder has to exist before the load whose warnings it is to catch.
 */
#include <zentrin/pass.h>
#include <zentrin/passes.h>

#include "messagerecorder.h"
#include "packagebuilder.h"
#include "pngchunk.h"
#include "rawzip.h"
#include "testimage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

using namespace Zentrin;

namespace {

QByteArray passJsonBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The tests also rely on values that passObject() fills in: the organization name "Example Org"
// and the serial number "0001".
QJsonObject genericPass()
{
    return PackageBuilder::passObject("generic");
}

// The one warning of a "pass.json" whose member cannot be read.
bool isReadFailure(const QStringList &messages)
{
    // The size is tested first, so at(0) is not reached with an empty list. Only the start of the
    // text is compared, which leaves the reason after it free to vary.
    return messages.size() == 1
        && messages.at(0).startsWith(MessageRecorder::libraryWarning(QStringLiteral("pass.json cannot be read: ")));
}

// The two warnings of a "pass.json" that cannot be parsed, also after the repair.
bool isParseFailure(const QStringList &messages)
{
    return messages.size() == 2
        && messages.at(0).startsWith(MessageRecorder::libraryWarning(QStringLiteral("Error parsing pass.json:")))
        && messages.at(1).startsWith(
            MessageRecorder::libraryWarning(QStringLiteral("JSON syntax workarounds didn't help either:")));
}

// A PNG whose header claims width x height pixels, followed by a few bytes of picture data.
QByteArray pngClaiming(quint32 width, quint32 height, quint8 bitDepth, quint8 colourType)
{
    // The IHDR data must be 13 bytes: 4 for the width, 4 for the height, 1 for the bit depth, 1
    // for the colour type and the last 3 below. PNG stores its integers in big-endian order.
    QByteArray header;
    const quint32 w = qToBigEndian(width);
    const quint32 h = qToBigEndian(height);
    header.append(reinterpret_cast<const char *>(&w), 4);
    header.append(reinterpret_cast<const char *>(&h), 4);
    header.append(char(bitDepth));
    header.append(char(colourType));
    header.append(3, '\0'); // deflate, adaptive filtering, no interlace

    // The picture data is a proper zlib stream, but of only 64 bytes, so the file stays tiny
    // however many pixels the header claims.
    const QByteArray rows(64, '\0');
    QByteArray compressed(int(compressBound(uLong(rows.size()))), Qt::Uninitialized);
    // Passed in as the capacity of the buffer and changed by compress() to the length written. The
    // buffer starts at the worst case from compressBound() and is cut to that length afterwards.
    uLongf compressedSize = uLongf(compressed.size());
    compress(reinterpret_cast<Bytef *>(compressed.data()), &compressedSize,
             reinterpret_cast<const Bytef *>(rows.constData()), uLong(rows.size()));
    compressed.resize(qsizetype(compressedSize));

    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", compressed)
        + pngChunk("IEND", {});
}

// The sizes are signed because a negative BMP height means that the rows run from top to bottom.
// The cast to quint32 below keeps the bits, so -100000 is written as 0xFFFE7960.
QByteArray bmpClaiming(qint32 width, qint32 height)
{
    QByteArray bmp("BM");
    const auto put32 = [&bmp](quint32 value) {
        const quint32 le = qToLittleEndian(value);
        bmp.append(reinterpret_cast<const char *>(&le), 4);
    };
    const auto put16 = [&bmp](quint16 value) {
        const quint16 le = qToLittleEndian(value);
        bmp.append(reinterpret_cast<const char *>(&le), 2);
    };
    // The file size, 118, and the pixel offset, 54, match the bytes really written. Only the
    // dimensions claim more than is there.
    put32(14 + 40 + 64); // file size
    put32(0);
    put32(14 + 40); // pixel data offset
    put32(40); // BITMAPINFOHEADER
    put32(quint32(width));
    put32(quint32(height));
    put16(1);
    // At 24 bits per pixel, 100000 x 100000 pixels would take 30 GB, against the 64 bytes appended
    // below.
    put16(24);
    put32(0); // uncompressed
    put32(0);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    bmp.append(64, '\0');
    return bmp;
}

// 4,194,304,000 bytes just fit in 32 unsigned bits. The u suffix matters, since the same product
// in int would overflow.
constexpr quint32 fourThousandMiB = 4000u * 1024 * 1024;
// Larger than the greatest 32-bit int, 2,147,483,647, so the ratio must stay unsigned all the way
// through the lookup.
constexpr unsigned int hugeRatio = 4000000000u;

} // namespace

// Qt Test runs a slot ending in _data before the test of the same name and then calls that test
// once for each row, so the column names and types must match those fetched.
class tst_Hostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bombedPassJson_data();
    void bombedPassJson();
    void bombedMembers();
    void hugeImageDimensions_data();
    void hugeImageDimensions();
    void manyEntries_data();
    void manyEntries();
    void lyingSizes_data();
    void lyingSizes();
    void lyingSizesOfOtherMembers();
    void deepNesting_data();
    void deepNesting();
    void hostileCatalog_data();
    void hostileCatalog();
};

void tst_Hostile::bombedPassJson_data()
{
    QTest::addColumn<QByteArray>("package");

    const RawZip::Member bomb = RawZip::deflatedZeros("pass.json", fourThousandMiB);
    QTest::addRow("4000 MiB of zeros, declared") << RawZip().add(bomb).build();
    RawZip::Member understated = bomb;
    // The copy keeps the same compressed bytes and changes nothing but the size the headers
    // declare.
    understated.uncompressedSize = 100;
    QTest::addRow("4000 MiB of zeros, declared as 100 bytes") << RawZip().add(understated).build();

    // Past the bound by one byte: the limit is on what comes out, not on what is declared.
    RawZip::Member justOver = RawZip::deflatedZeros("pass.json", 32 * 1024 * 1024 + 1);
    justOver.uncompressedSize = 2;
    QTest::addRow("32 MiB and one byte, declared as 2 bytes") << RawZip().add(justOver).build();
}

void tst_Hostile::bombedPassJson()
{
    QFETCH(QByteArray, package);
    // Deflate shrinks zeros by at most about 1032 to 1, so 4000 MiB come to roughly 4 MiB. A
    // larger package would mean that the builder did not compress as intended.
    QVERIFY2(package.size() < 8 * 1024 * 1024, "the bomb itself should stay small");

    MessageRecorder warnings;
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(!pass);
    // Exactly one warning: going over the bound must not be reported a second time as a read or
    // parse failure. This check also has to come before constFirst(), which needs a list that is
    // not empty.
    QCOMPARE(warnings.messages().size(), 1);
    QVERIFY2(warnings.messages().constFirst().startsWith(
                 MessageRecorder::libraryWarning(QStringLiteral("pass.json is larger than"))),
             qPrintable(warnings.messages().constFirst()));
}

// A bomb anywhere else reads as an unreadable member: no picture, no catalog, no bundle entry.
void tst_Hostile::bombedMembers()
{
    QJsonObject object = genericPass();
    // "logo" is a key that a catalog could translate. As the catalog here cannot be read, the key
    // itself is expected back.
    object.insert(QStringLiteral("logoText"), QStringLiteral("logo"));
    const QByteArray package = RawZip()
                                   .add(RawZip::stored("pass.json", passJsonBytes(object)))
                                   .add(RawZip::deflatedZeros("icon.png", fourThousandMiB))
                                   .add(RawZip::deflatedZeros("en.lproj/pass.strings", fourThousandMiB))
                                   .build();
    {
        MessageRecorder warnings;
        std::unique_ptr<Pass> pass(Pass::fromData(package));
        QVERIFY(pass);
        QCOMPARE(pass->logoText(), QStringLiteral("logo"));
        // hasIcon() is true because the member exists, although icon() gives a null image because
        // its data cannot be read.
        QVERIFY(pass->hasIcon());
        QVERIFY(pass->icon(1).isNull());
        // A ratio of 1 is asked for before and after the huge one, so that a result remembered
        // from either request cannot change the other.
        QVERIFY(pass->icon(hugeRatio).isNull());
        QVERIFY(pass->icon(1).isNull());
        QCOMPARE(pass->rawData(), package);
        // Unreadable side members are passed over without a warning. The block ends the recorder's
        // life here, so it does not see the bundle loaded next.
        QCOMPARE(warnings.messages(), QStringList());
    }

    const QByteArray bundle = RawZip()
                                  .add(RawZip::stored("good.pkpass", PackageBuilder::package(genericPass())))
                                  .add(RawZip::deflatedZeros("bomb.pkpass", fourThousandMiB))
                                  .build();
    std::unique_ptr<Passes> passes(Passes::fromData(bundle));
    QVERIFY(passes);
    // The names are listed in archive order, and the bomb is among them: listing does not depend
    // on being able to unpack a member. Asking for its data gives an empty array.
    QCOMPARE(passes->entries(), QStringList({ QStringLiteral("good.pkpass"), QStringLiteral("bomb.pkpass") }));
    QVERIFY(passes->passData(QStringLiteral("bomb.pkpass")).isEmpty());
    std::unique_ptr<Pass> good(Pass::fromData(passes->passData(QStringLiteral("good.pkpass"))));
    QVERIFY(good);
}

void tst_Hostile::hugeImageDimensions_data()
{
    QTest::addColumn<QByteArray>("image");

    QTest::addRow("PNG of 100000x100000 RGBA pixels") << pngClaiming(100000, 100000, 8, 6);
    // One bit per pixel still makes 12,500 bytes a row and 1.25 GB in total, against 40 GB for the
    // RGBA row above.
    QTest::addRow("PNG of 100000x100000 one-bit grey pixels") << pngClaiming(100000, 100000, 1, 0);
    // 2^31-1 is the largest dimension PNG allows and also the largest int, so multiplying it by
    // the bytes per pixel overflows 32-bit arithmetic.
    QTest::addRow("PNG of 2^31-1 x 2^31-1 pixels") << pngClaiming(0x7FFFFFFF, 0x7FFFFFFF, 8, 6);
    QTest::addRow("BMP of 100000x100000 pixels") << bmpClaiming(100000, 100000);
    QTest::addRow("BMP of 100000x-100000 pixels") << bmpClaiming(100000, -100000);
    // A PPM header is plain text, so it needs no helper. At 3 bytes a pixel it promises 30 GB and
    // brings 64 bytes.
    QTest::addRow("PPM of 100000x100000 pixels") << QByteArray("P6\n100000 100000\n255\n") + QByteArray(64, 'x');
}

void tst_Hostile::hugeImageDimensions()
{
    QFETCH(QByteArray, image);
    const QByteArray package
        = PackageBuilder().addPassJson(genericPass()).addFile(QStringLiteral("icon@2x.png"), image).build();
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(pass);
    // The @2x file alone is enough for hasIcon(), though there is no plain icon.png.
    QVERIFY(pass->hasIcon());
    QVERIFY(pass->icon(2).isNull());
    // The failed decode is cached: neither a repeat nor a fallback from a higher ratio decodes again.
    QVERIFY(pass->icon(3).isNull());
    QVERIFY(pass->icon(hugeRatio).isNull());
    QVERIFY(pass->icon(1).isNull());
}

void tst_Hostile::manyEntries_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<int>("rootEntries");

    const QByteArray icon = filledPng(QSize(4, 4), Qt::red);
    const RawZip::Member passJson = RawZip::stored("pass.json", passJsonBytes(genericPass()));

    {
        RawZip zip;
        zip.add(passJson);
        // The names differ, so all of them count as root entries: 100000 members plus pass.json
        // and icon.png give the 100002 expected. That is also more than the 65,535 a 16-bit entry
        // count can hold.
        for (int i = 0; i < 100000; ++i)
            zip.add(RawZip::stored("member" + QByteArray::number(i), {}));
        zip.add(RawZip::stored("icon.png", icon));
        QTest::addRow("100000 members in the root") << zip.build() << 100002;
    }
    {
        // The name is 60,008 bytes long, which still fits the 16-bit name length of a ZIP header.
        // The root then has three entries: pass.json, the outermost directory "a" and the second
        // icon.png.
        const QByteArray deepName = QByteArray("a/").repeated(30000) + "icon.png";
        QTest::addRow("a member 30000 directories deep")
            << RawZip().add(passJson).add(RawZip::stored(deepName, icon)).add(RawZip::stored("icon.png", icon)).build()
            << 3;
    }
    {
        RawZip zip;
        // Members of the same name count once, so the root has two entries, pass.json and
        // icon.png.
        for (int i = 0; i < 100000; ++i)
            zip.add(passJson);
        zip.add(RawZip::stored("icon.png", icon));
        QTest::addRow("100000 members all named pass.json") << zip.build() << 2;
    }
}

void tst_Hostile::manyEntries()
{
    QFETCH(QByteArray, package);
    QFETCH(int, rootEntries);

    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(pass);
    QCOMPARE(pass->organizationName(), QStringLiteral("Example Org"));
    QVERIFY(pass->hasIcon());
    QVERIFY(!pass->hasLogo());
    // There is only a plain icon.png, so even the huge ratio falls back to it. The image reports
    // the ratio of the file found, 1.0, and not the one asked for.
    const QImage icon = pass->icon(hugeRatio);
    QCOMPARE(icon.size(), QSize(4, 4));
    QCOMPARE(icon.devicePixelRatio(), 1.0);
    QVERIFY(pass->logo(hugeRatio).isNull());

    // The same archive is opened as a bundle too, because entries() shows how the root was listed.
    // The icon was added last in every row and must come out last.
    std::unique_ptr<Passes> bundle(Passes::fromData(package));
    QVERIFY(bundle);
    const QStringList entries = bundle->entries();
    QCOMPARE(entries.size(), rootEntries);
    QCOMPARE(entries.constLast(), QStringLiteral("icon.png"));
    QVERIFY(!bundle->passData(QStringLiteral("icon.png")).isEmpty());
}

void tst_Hostile::lyingSizes_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<bool>("loads");

    const QByteArray json = passJsonBytes(genericPass());
    const auto row = [](const char *name, const RawZip::Member &member, bool loads) {
        // A second member after pass.json, so that a size running long reads into real headers.
        QTest::addRow("%s", name) << RawZip().add(member).add(RawZip::stored("icon.png", QByteArray(200, 'i'))).build()
                                  << loads;
    };

    RawZip::Member member = RawZip::stored("pass.json", json);
    member.compressedSize = member.uncompressedSize = quint32(json.size()) + 100;
    row("stored, both sizes 100 bytes too big", member, false);

    member = RawZip::stored("pass.json", json);
    // Ten bytes short, the data read is a cut-off pass.json that cannot match the checksum of the
    // whole.
    member.compressedSize = member.uncompressedSize = quint32(json.size()) - 10;
    row("stored, both sizes 10 bytes too small", member, false);

    member = RawZip::stored("pass.json", json);
    // This is 4,294,967,280, just below 0xFFFFFFFF, which ZIP reserves to mark a Zip64 size.
    // Adding an offset of 16 or more to it in 32 bits would wrap around to a small number.
    member.compressedSize = member.uncompressedSize = 0xFFFFFFF0u;
    row("stored, both sizes near 4 GiB", member, false);

    member = RawZip::stored("pass.json", json);
    // A stored member is not compressed, so its two sizes have to be equal. Here only one of them
    // is wrong, and the member is still refused.
    member.uncompressedSize = 0xFFFFFFF0u;
    row("stored, uncompressed size near 4 GiB", member, false);

    member = RawZip::deflated("pass.json", json);
    // Without its last four bytes the deflate stream does not reach its end, so the member counts
    // as unreadable.
    member.compressedSize -= 4;
    row("deflated, compressed size cuts the stream", member, false);

    // A deflate stream ends by itself, and its CRC vouches for what came out:
    // a wrong size alone neither loses the member nor reads past it.
    member = RawZip::deflated("pass.json", json);
    member.uncompressedSize = 10;
    row("deflated, uncompressed size too small", member, true);

    member = RawZip::deflated("pass.json", json);
    member.uncompressedSize = 0xFFFFFFF0u;
    row("deflated, uncompressed size near 4 GiB", member, true);

    member = RawZip::deflated("pass.json", json);
    member.compressedSize = 0xFFFFFFF0u;
    row("deflated, compressed size past the end of the archive", member, true);
}

// A member is read only when its bytes agree with its CRC; a pass.json that cannot
// be read is reported as such.
void tst_Hostile::lyingSizes()
{
    QFETCH(QByteArray, package);
    QFETCH(bool, loads);

    MessageRecorder warnings;
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    if (loads) {
        QVERIFY(pass);
        // The serial number shows that the content was really read, and the empty list that a
        // wrong size is tolerated without a warning.
        QCOMPARE(pass->serialNumber(), QStringLiteral("0001"));
        QCOMPARE(warnings.messages(), QStringList());
    } else {
        QVERIFY(!pass);
        QVERIFY2(isReadFailure(warnings.messages()), qPrintable(warnings.messages().join(u'\n')));
    }
}

void tst_Hostile::lyingSizesOfOtherMembers()
{
    const QByteArray png = filledPng(QSize(2, 2), Qt::blue);
    RawZip::Member icon = RawZip::stored("icon.png", png);
    // The sum on the right is taken before either field is written, so both sizes end up 1000
    // above the true one.
    icon.compressedSize = icon.uncompressedSize = icon.uncompressedSize + 1000;
    RawZip::Member catalog = RawZip::stored("en.lproj/pass.strings", "\"logo\" = \"Logo\";");
    catalog.compressedSize = catalog.uncompressedSize = catalog.uncompressedSize + 1000;
    // Added last on purpose: a reader that found members by adding up the sizes before them would
    // miss this one.
    RawZip::Member good = RawZip::stored("good.png", png);

    QJsonObject object = genericPass();
    object.insert(QStringLiteral("logoText"), QStringLiteral("logo"));
    const QByteArray package
        = RawZip().add(RawZip::stored("pass.json", passJsonBytes(object))).add(icon).add(catalog).add(good).build();

    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(pass);
    QCOMPARE(pass->logoText(), QStringLiteral("logo"));
    QVERIFY(pass->hasIcon());
    QVERIFY(pass->icon(1).isNull());
    QCOMPARE(pass->image(QStringLiteral("good"), 1).size(), QSize(2, 2));

    std::unique_ptr<Passes> bundle(Passes::fromData(package));
    QVERIFY(bundle);
    QVERIFY(bundle->passData(QStringLiteral("icon.png")).isEmpty());
    // The damaged icon gives no data, but its undamaged neighbour must come back byte for byte.
    QCOMPARE(bundle->passData(QStringLiteral("good.png")), png);
}

void tst_Hostile::deepNesting_data()
{
    QTest::addColumn<QByteArray>("passJson");

    // Deep, yet below the loader's bound on objects and arrays, so that the parser sees it.
    constexpr int depth = 60000;
    // The brackets balance and the text is valid JSON, so it can only be refused for its depth.
    QTest::addRow("arrays 60000 deep") << "{\"formatVersion\":1,\"generic\":{},\"x\":" + QByteArray(depth, '[')
            + QByteArray(depth, ']') + "}";
    const QByteArray objects = QByteArray("{\"a\":").repeated(depth);
    QTest::addRow("objects 60000 deep") << "{\"formatVersion\":1,\"generic\":" + objects + "1" + QByteArray(depth, '}')
            + "}";
    // The repair turns "}, }" into "}}", so this text only fails deeper in after the first pass.
    QTest::addRow("objects 60000 deep with a stray comma at every level")
        << "{\"formatVersion\":1,\"generic\":" + objects + "{}" + QByteArray("}, ").repeated(depth) + "}";
    // A repair that scanned the whole text again for each comma would need on the order of 10^12
    // steps here.
    QTest::addRow("a million stray commas") << "{\"formatVersion\":1,\"generic\":{}" + QByteArray(1000000, ',') + "}";
}

void tst_Hostile::deepNesting()
{
    QFETCH(QByteArray, passJson);
    // Added as a raw file because the text has to reach the loader exactly as written, including
    // the rows that are not valid JSON.
    const QByteArray package = PackageBuilder().addFile(QStringLiteral("pass.json"), passJson).build();

    MessageRecorder warnings;
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(!pass);
    // Both warnings are expected in every row, so the repair is also tried on text that has
    // nothing to repair and is merely too deep.
    QVERIFY2(isParseFailure(warnings.messages()), qPrintable(warnings.messages().join(u'\n')));
}

void tst_Hostile::hostileCatalog_data()
{
    QTest::addColumn<QByteArray>("strings");
    QTest::addColumn<QString>("logoText");
    QTest::addColumn<QString>("label");

    constexpr int mebi = 1024 * 1024;
    // A text without a usable translation comes back as its own key, so these two values mean that
    // the catalog gave nothing for that key.
    const QString noLabel = QStringLiteral("label");
    const QString noLogo = QStringLiteral("logo");

    // Each repeat writes two backslashes to the file, which stand for one. The 4 MiB of file text
    // therefore become a value of 2 Mi characters.
    const QByteArray backslashPairs = "\"logo\" = \"" + QByteArray("\\\\").repeated(2 * mebi) + "\";";
    QTest::addRow("a value of 2 Mi doubled backslashes") << backslashPairs << QString(2 * mebi, u'\\') << noLabel;

    QTest::addRow("4 MiB of backslashes") << QByteArray(4 * mebi, '\\') << noLogo << noLabel;
    QTest::addRow("4 MiB of quotes") << QByteArray(4 * mebi, '"') << noLogo << noLabel;

    const QByteArray escapedQuotes = QByteArray("\\\"").repeated(2 * mebi);
    QTest::addRow("4 MiB of escaped quotes") << escapedQuotes << noLogo << noLabel;
    // The entry before the broken one still counts, so the label is translated while the logo text
    // keeps its key.
    QTest::addRow("a value of escaped quotes that never closes")
        << "\"label\" = \"Label\";\n\"logo\" = \"" + escapedQuotes << noLogo << QStringLiteral("Label");

    QByteArray manyEntries;
    // The last of several entries with the same key wins, hence "v199999". The label entry after
    // them shows that reading goes on to the end.
    for (int i = 0; i < 200000; ++i)
        manyEntries += "\"logo\" = \"v" + QByteArray::number(i) + "\";\n";
    manyEntries += "\"label\" = \"Label\";";
    QTest::addRow("the same key 200000 times") << manyEntries << QStringLiteral("v199999") << QStringLiteral("Label");

    // Each repeat is three bytes: a quote, a backslash and a quote. Strings keep opening and
    // closing with no equals sign between them, so the label entry at the front is the only one to
    // be found.
    const QByteArray quotePairs = "\"label\" = \"Label\";" + QByteArray("\"\\\"").repeated(mebi);
    QTest::addRow("quote and escaped quote, 1 Mi times") << quotePairs << noLogo << QStringLiteral("Label");
}

void tst_Hostile::hostileCatalog()
{
    QFETCH(QByteArray, strings);
    QFETCH(QString, logoText);
    QFETCH(QString, label);

    // The label and the logo text are looked up in the same catalog under different keys, so one
    // pass shows both which entries were read and which were lost.
    QJsonObject labelled { { QStringLiteral("key"), QStringLiteral("k") },
                           { QStringLiteral("label"), QStringLiteral("label") },
                           { QStringLiteral("value"), QStringLiteral("v") } };
    QJsonObject object
        = PackageBuilder::passObject("generic", { { QStringLiteral("primaryFields"), QJsonArray { labelled } } });
    object.insert(QStringLiteral("logoText"), QStringLiteral("logo"));
    const QByteArray package
        = PackageBuilder().addPassJson(object).addFile(QStringLiteral("en.lproj/pass.strings"), strings).build();

    MessageRecorder warnings;
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(pass);
    QCOMPARE(pass->logoText(), logoText);
    QCOMPARE(pass->field(QStringLiteral("k")).label(), label);
    // A catalog that cannot be understood is no reason for a warning, and the pass loads all the
    // same.
    QCOMPARE(warnings.messages(), QStringList());
}

// A core application is enough, since QImage decodes pictures without a QGuiApplication.
QTEST_GUILESS_MAIN(tst_Hostile)
#include "tst_hostile.moc"
