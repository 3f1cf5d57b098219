/*
 * Tests how a pass finds, decodes and caches its pictures, and how PictureReader reads them at a
 * drawn size. Fixtures are packages built in memory whose members differ in size and colour by
 * position, so that a loaded image shows which file it came from. Most tests load such a package,
 * ask for a base name at some ratio and compare the result with the expected member and its
 * density. The rule behind most expectations is that the densest file not above the requested
 * ratio wins, first in the root and then in a language folder. A few tests look into the private
 * cache or overwrite the package on disk to tell cached answers from fresh ones.
 */
#include <zentrin/pass.h>
#include <zentrin/passloader.h>
#include <zentrin/picturereader.h>

#include "packagebuilder.h"
#include "pass_p.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <climits>
#include <optional>

using namespace Zentrin;

namespace {

// Distinct opaque colours, one per member of a fixture, so a loaded image tells which file it came from.
const QRgb palette[] = {
    qRgb(220, 20, 60), qRgb(30, 144, 255), qRgb(50, 205, 50), qRgb(255, 215, 0),   qRgb(148, 0, 211),
    qRgb(255, 140, 0), qRgb(0, 206, 209),  qRgb(139, 69, 19), qRgb(255, 105, 180), qRgb(105, 105, 105),
};

// The buffer writes straight into bytes. A failed encoding ends the whole program, since no test
// could mean anything with a broken fixture.
QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        qFatal("encoding a %s fixture failed", format);
    return bytes;
}

QByteArray pngBytes(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encode(image, "PNG");
}

// Member number `index` of a fixture: its own size and colour.
QSize memberSize(qsizetype index)
{
    // Index 0 gives 4 by 3, index 1 gives 5 by 5, index 8 gives 12 by 19. No two indexes share a
    // size.
    return QSize(4 + int(index), 3 + 2 * int(index));
}

// The index must stay below the ten palette entries. The longest member list in the tests has nine
// names; extend the palette before going past ten.
QByteArray memberPng(qsizetype index)
{
    return pngBytes(memberSize(index), palette[index]);
}

// The CRC-32 that PNG chunks use, bit by bit with the reflected polynomial: start from all ones,
// complement at the end.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) {
        // The cast to quint8 matters: a negative char would otherwise be sign-extended and flip
        // the upper bits of crc.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header is rewritten to claim the given dimensions, with a valid checksum.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray bytes = pngBytes(QSize(1, 1), palette[0]);
    constexpr qsizetype headerType = 12; // signature (8), then the IHDR chunk's length (4)
    if (bytes.mid(headerType, 4) != "IHDR")
        qFatal("unexpected PNG layout");
    // Width lies at offset 16 and height at 20, right behind the chunk type. Both must be written
    // before the checksum is taken.
    qToBigEndian(width, bytes.data() + headerType + 4);
    qToBigEndian(height, bytes.data() + headerType + 8);
    // The checksum covers the 4 type bytes and 13 data bytes but not the length, and is stored
    // behind them at offset 29.
    qToBigEndian(crc32(bytes.mid(headerType, 4 + 13)), bytes.data() + headerType + 4 + 13);
    return bytes;
}

// A generic pass holding the given members: real PNGs coloured by position, and
// directories for names that end in "/".
QByteArray packageWith(const QStringList &members)
{
    PackageBuilder builder;
    builder.addPassJson(PackageBuilder::passObject("generic"));
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (members.at(i).endsWith(u'/'))
            builder.addDirectory(members.at(i).chopped(1));
        else
            builder.addFile(members.at(i), memberPng(i));
    }
    return builder.build();
}

// Takes ownership of the raw pointer from Pass::fromData() and never returns null, so callers can
// use the result unchecked. Tests that must see a failed load call fromData() themselves.
std::unique_ptr<Pass> load(const QByteArray &package)
{
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    if (!pass)
        qFatal("fixture package failed to load");
    return pass;
}

bool isMember(const QImage &image, qsizetype index, unsigned int ratio)
{
    return !image.isNull() && image.size() == memberSize(index) && image.pixel(0, 0) == palette[index]
        && image.devicePixelRatio() == qreal(ratio);
}

// Ties a base name to the Pass methods that test for and load it, so that tests can loop over
// them. A pointer to member carries no default argument, so load needs an explicit ratio.
struct NamedPicture
{
    const char *baseName;
    bool (Pass::*has)() const;
    QImage (Pass::*load)(unsigned int) const;
};

const NamedPicture namedPictures[] = {
    { "icon", &Pass::hasIcon, &Pass::icon },       { "logo", &Pass::hasLogo, &Pass::logo },
    { "strip", &Pass::hasStrip, &Pass::strip },    { "background", &Pass::hasBackground, &Pass::background },
    { "footer", &Pass::hasFooter, &Pass::footer }, { "thumbnail", &Pass::hasThumbnail, &Pass::thumbnail },
};

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a matching _data function
// once per row. The class has no fields: each test builds its own pass, so no cache carries over
// from one to the next.
class tst_Images : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presence_data();
    void presence();
    void localizedPictures_data();
    void localizedPictures();
    void picturesFollowTheLoadersLanguages();
    void namedPictures_data();
    void namedPictures();
    void posterAndSignUpPictures_data();
    void posterAndSignUpPictures();
    void density_data();
    void density();
    void sameResultsInAnyRequestOrder();
    void repeatedRequestsShareImageData();
    void cachedImagesOutliveTheArchiveBytes();
    void cacheEntries();
    void undecodableMember_data();
    void undecodableMember();
    void contentDecidesTheFormat();
    void enormousDimensionsGiveNull();
    void passWithoutPackage();
    void readAtDrawnSize_data();
    void readAtDrawnSize();
    void readKeepsNothing();
    void readRefusesWhatImageRefuses();
};

// Rows for the search through language folders. expectedMember is an index into members, and its
// position also fixes the size and colour that isMember() looks for. A null result has no density,
// so those rows give 0 for expectedRatio, which is not read.
void tst_Images::localizedPictures_data()
{
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<unsigned int>("ratio");
    QTest::addColumn<int>("expectedMember"); // -1: null
    QTest::addColumn<unsigned int>("expectedRatio");

    // The test runs with American English as the interface language.
    QTest::addRow("a root picture wins over the localized one")
        << QStringList { QStringLiteral("en.lproj/icon.png"), QStringLiteral("icon.png") } << 1u << 1 << 1u;
    // Any icon file in the root settles where to look, even one too dense for the request. The
    // search does not go on to en.lproj, although its icon.png would fit ratio 1.
    QTest::addRow("the root's 2x wins, so ratio 1 finds nothing")
        << QStringList { QStringLiteral("en.lproj/icon.png"), QStringLiteral("icon@2x.png") } << 1u << -1 << 0u;
    // Inside the folder the density rule is the same as in the root: 3 is not there, so 2 answers.
    QTest::addRow("density fallback inside the folder")
        << QStringList { QStringLiteral("en.lproj/icon.png"), QStringLiteral("en.lproj/icon@2x.png") } << 3u << 1 << 2u;
    QTest::addRow("en-US.lproj before en.lproj")
        << QStringList { QStringLiteral("en.lproj/icon.png"), QStringLiteral("en-US.lproj/icon.png") } << 1u << 1 << 1u;
    QTest::addRow("an underscore folder name")
        << QStringList { QStringLiteral("en_US.lproj/icon@2x.png") } << 2u << 0 << 2u;
    // The folder is chosen per picture: en-US.lproj fits the language better but has no icon, so
    // en.lproj supplies it.
    QTest::addRow("a better folder without the picture is passed over")
        << QStringList { QStringLiteral("en-US.lproj/logo.png"), QStringLiteral("en.lproj/icon.png") } << 1u << 1 << 1u;
    QTest::addRow("a folder of another language is not used")
        << QStringList { QStringLiteral("de.lproj/icon.png") } << 1u << -1 << 0u;
}

void tst_Images::localizedPictures()
{
    QFETCH(QStringList, members);
    QFETCH(unsigned int, ratio);
    QFETCH(int, expectedMember);
    QFETCH(unsigned int, expectedRatio);

    const std::unique_ptr<Pass> pass = load(packageWith(members));
    const QImage icon = pass->icon(ratio);
    if (expectedMember < 0)
        QVERIFY(icon.isNull());
    else
        QVERIFY(isMember(icon, expectedMember, expectedRatio));
    // Presence agrees with what some ratio loads.
    bool loadsAtSomeRatio = false;
    // Ratios 1 to 3 are enough here because no row has a file denser than 2x. A row with a denser
    // file would need a higher end to this loop.
    for (unsigned int r = 1; r <= 3; ++r)
        loadsAtSomeRatio = loadsAtSomeRatio || !pass->icon(r).isNull();
    QCOMPARE(pass->hasIcon(), loadsAtSomeRatio);
}

void tst_Images::picturesFollowTheLoadersLanguages()
{
    const QByteArray package = packageWith(
        { QStringLiteral("en.lproj/logo@2x.png"), QStringLiteral("de.lproj/logo@2x.png"), QStringLiteral("icon.png") });
    PassLoader loader;
    // The languages are set before loading. Both passes come from the same bytes, so only this
    // setting can make their logos differ.
    loader.setLanguages({ QStringLiteral("de-DE") });
    const std::unique_ptr<Pass> german(loader.fromData(package));
    QVERIFY(german);
    QVERIFY(german->hasLogo());
    QVERIFY(isMember(german->logo(2), 1, 2));
    // The German folder has just a 2x logo, and a denser file does not answer a lower ratio.
    QVERIFY(german->logo(1).isNull());
    loader.setLanguages({ QStringLiteral("fr-FR") });
    const std::unique_ptr<Pass> french(loader.fromData(package));
    // There is no French folder, so the English one is used: member 0, whose 2x file also answers
    // the request for 3.
    QVERIFY(isMember(french->logo(3), 0, 2));
}

void tst_Images::presence_data()
{
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("loadsAtRatio1");

    QTest::addRow("icon.png") << QStringList { QStringLiteral("icon.png") } << true << true;
    QTest::addRow("no images") << QStringList {} << false << false;
    QTest::addRow("Icon.png differs in case") << QStringList { QStringLiteral("Icon.png") } << false << false;
    QTest::addRow("icon2.png has another base name") << QStringList { QStringLiteral("icon2.png") } << false << false;
    QTest::addRow("iconic.png has another base name") << QStringList { QStringLiteral("iconic.png") } << false << false;
    QTest::addRow("icon@2x.PNG has the wrong suffix case")
        << QStringList { QStringLiteral("icon@2x.PNG") } << false << false;
    QTest::addRow("icon.png only inside the English folder, the last resort")
        << QStringList { QStringLiteral("en.lproj/icon.png") } << true << true;
    QTest::addRow("icon.png only inside a folder of a language not asked for")
        << QStringList { QStringLiteral("fr.lproj/icon.png") } << false << false;
    QTest::addRow("icon.old.png is never loaded, so it is no icon")
        << QStringList { QStringLiteral("icon.old.png") } << false << false;
    QTest::addRow("icon@big.png is never loaded, so it is no icon")
        << QStringList { QStringLiteral("icon@big.png") } << false << false;
    // The trailing slash makes packageWith() add a directory instead of a file.
    QTest::addRow("a directory named icon.png is no icon")
        << QStringList { QStringLiteral("icon.png/") } << false << false;
    QTest::addRow("only icon@2x.png") << QStringList { QStringLiteral("icon@2x.png") } << true << false;
}

void tst_Images::presence()
{
    QFETCH(QStringList, members);
    QFETCH(bool, present);
    QFETCH(bool, loadsAtRatio1);

    const std::unique_ptr<Pass> pass = load(packageWith(members));
    QCOMPARE(pass->hasIcon(), present);
    QCOMPARE(pass->hasImage(QStringLiteral("icon")), present);
    QCOMPARE(!pass->icon(1).isNull(), loadsAtRatio1);
    // Every row that loads has a single member, so the index is 0.
    if (loadsAtRatio1)
        QVERIFY(isMember(pass->icon(1), 0, 1));
}

void tst_Images::namedPictures_data()
{
    QTest::addColumn<int>("picture");
    // The leading :: reaches the table above; inside the class, plain namedPictures would mean the
    // test slot of that name.
    for (int i = 0; i < int(std::size(::namedPictures)); ++i)
        QTest::addRow("%s", ::namedPictures[i].baseName) << i;
}

// Each named test and loader reads its own base name, and no other.
void tst_Images::namedPictures()
{
    QFETCH(int, picture);
    const QString baseName = QLatin1String(::namedPictures[picture].baseName);

    // Both densities belong to one base name, so every other named picture has to be absent.
    const std::unique_ptr<Pass> pass
        = load(packageWith({ baseName + QLatin1String(".png"), baseName + QLatin1String("@2x.png") }));
    for (int i = 0; i < int(std::size(::namedPictures)); ++i) {
        const NamedPicture &named = ::namedPictures[i];
        const bool expected = i == picture;
        // The parentheses are needed because a call binds tighter than ->*, and get() because
        // unique_ptr has no ->* operator. The base name is the message, which tells which entry of
        // the table failed.
        QVERIFY2((pass.get()->*named.has)() == expected, named.baseName);
        QVERIFY2(!(pass.get()->*named.load)(1).isNull() == expected, named.baseName);
    }
    const NamedPicture &named = ::namedPictures[picture];
    QVERIFY(isMember((pass.get()->*named.load)(1), 0, 1));
    QVERIFY(isMember((pass.get()->*named.load)(2), 1, 2));
    // Ratios 3 and 7 have no file of their own and fall back to 2x. The last check goes through
    // image() to show that the general call follows the same rule.
    QVERIFY(isMember((pass.get()->*named.load)(3), 1, 2));
    QVERIFY(isMember(pass->image(baseName, 7), 1, 2));
}

void tst_Images::posterAndSignUpPictures_data()
{
    QTest::addColumn<QString>("baseName");
    for (const char *name : { "artwork", "primaryLogo", "secondaryLogo", "personalizationLogo" })
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

// The pictures of poster layouts and of the sign-up sheet, read by name as the classic ones.
void tst_Images::posterAndSignUpPictures()
{
    QFETCH(QString, baseName);
    const std::unique_ptr<Pass> pass = load(packageWith(
        { baseName + QLatin1String(".png"), baseName + QLatin1String("@2x.png"), QStringLiteral("icon@3x.png") }));
    QVERIFY(pass->hasImage(baseName));
    QVERIFY(isMember(pass->image(baseName, 1), 0, 1));
    QVERIFY(isMember(pass->image(baseName, 2), 1, 2));
    // Denser than the package has: the densest below.
    QVERIFY(isMember(pass->image(baseName, 3), 1, 2));
    // No classic picture reads them: "primaryLogo" is not the logo.
    for (const NamedPicture &named : ::namedPictures)
        QVERIFY2((pass.get()->*named.has)() == (QLatin1String(named.baseName) == QLatin1String("icon")),
                 named.baseName);
    QVERIFY(!pass->hasLogo());

    // From the language folder, when the root has none.
    const std::unique_ptr<Pass> localized
        = load(packageWith({ QStringLiteral("en.lproj/") + baseName + QLatin1String("@2x.png") }));
    // A single 2x file in the folder: 3 falls back to it, 1 finds nothing.
    QVERIFY(isMember(localized->image(baseName, 3), 0, 2));
    QVERIFY(localized->image(baseName, 1).isNull());
}

// Rows for the choice of density: members, the ratio asked for, the member that must answer and
// that member's own density. An absent exact match falls back downwards, never upwards.
void tst_Images::density_data()
{
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<uint>("requested");
    QTest::addColumn<int>("expectedMember"); // index into members, -1 for a null image
    QTest::addColumn<uint>("expectedRatio");

    const QStringList three { QStringLiteral("icon.png"), QStringLiteral("icon@2x.png"),
                              QStringLiteral("icon@3x.png") };
    QTest::addRow("1 of 1, 2, 3") << three << 1u << 0 << 1u;
    QTest::addRow("2 of 1, 2, 3") << three << 2u << 1 << 2u;
    QTest::addRow("3 of 1, 2, 3") << three << 3u << 2 << 3u;
    // Zero is not taken as 1: it is no valid ratio and gives null.
    QTest::addRow("0 gives null though icon.png exists") << three << 0u << -1 << 0u;

    const QStringList oneTwo { QStringLiteral("icon.png"), QStringLiteral("icon@2x.png") };
    QTest::addRow("3 falls back to 2, unscaled") << oneTwo << 3u << 1 << 2u;

    const QStringList onlyTwo { QStringLiteral("icon@2x.png") };
    QTest::addRow("1 of only 2x is null") << onlyTwo << 1u << -1 << 0u;
    QTest::addRow("2 of only 2x") << onlyTwo << 2u << 0 << 2u;
    QTest::addRow("5 of only 2x") << onlyTwo << 5u << 0 << 2u;

    QTest::addRow("3 of only 1x tries down to icon.png") << QStringList { QStringLiteral("icon.png") } << 3u << 0 << 1u;

    // Two-digit densities must be read as numbers: 10 finds the file, 9 has to go all the way down
    // to icon.png.
    const QStringList tenAndOne { QStringLiteral("icon.png"), QStringLiteral("icon@10x.png") };
    QTest::addRow("10 finds icon@10x.png") << tenAndOne << 10u << 1 << 10u;
    QTest::addRow("9 skips icon@10x.png") << tenAndOne << 9u << 0 << 1u;

    const QStringList around16 { QStringLiteral("icon.png"), QStringLiteral("icon@16x.png"),
                                 QStringLiteral("icon@17x.png") };
    QTest::addRow("16 of 1, 16, 17") << around16 << 16u << 1 << 16u;
    QTest::addRow("17 of 1, 16, 17") << around16 << 17u << 2 << 17u;
    QTest::addRow("18 of 1, 16, 17") << around16 << 18u << 2 << 17u;

    const QStringList twoTwenty { QStringLiteral("icon@20x.png"), QStringLiteral("icon@2x.png") };
    QTest::addRow("19 of 2, 20") << twoTwenty << 19u << 1 << 2u;
    QTest::addRow("25 of 2, 20") << twoTwenty << 25u << 0 << 20u;
    QTest::addRow("1000 of 2, 20") << twoTwenty << 1000u << 0 << 20u;

    // 4000000000 is what -294967296 becomes as a 32-bit unsigned value. Stepping down from there
    // one ratio at a time would try billions of names before reaching 2.
    QTest::addRow("a negative ratio turned unsigned falls back to 2") << oneTwo << 4000000000u << 1 << 2u;
    QTest::addRow("UINT_MAX falls back to 2") << oneTwo << uint(UINT_MAX) << 1 << 2u;
    QTest::addRow("UINT_MAX with nothing") << QStringList { QStringLiteral("logo.png") } << uint(UINT_MAX) << -1 << 0u;

    const QStringList huge { QStringLiteral("icon.png"), QStringLiteral("icon@4000000000x.png"),
                             QStringLiteral("icon@4294967295x.png") };
    // 4294967295 is UINT_MAX with 32-bit integers, the highest density a request can name. One
    // less than UINT_MAX skips that file and takes 4000000000, and one less than that density
    // leaves just icon.png.
    QTest::addRow("UINT_MAX finds icon@4294967295x.png") << huge << uint(UINT_MAX) << 2 << uint(UINT_MAX);
    QTest::addRow("UINT_MAX - 1 finds icon@4000000000x.png") << huge << uint(UINT_MAX - 1) << 1 << 4000000000u;
    QTest::addRow("3999999999 falls back to icon.png") << huge << 3999999999u << 0 << 1u;

    // Names that no ratio composes: no canonical decimal, out of range, "@1x".
    const QStringList decoys {
        QStringLiteral("icon@02x.png"), QStringLiteral("icon@1x.png"),      QStringLiteral("icon@4294967296x.png"),
        QStringLiteral("icon@+3x.png"), QStringLiteral("icon@3X.png"),      QStringLiteral("icon@\u0663x.png"),
        QStringLiteral("icon@x.png"),   QStringLiteral("icon@20x.png.png"), QStringLiteral("icon.png")
    };
    // Index 8 is the plain icon.png. A lenient number parser would accept "02", "+3" or the
    // Arabic-Indic digit three at this ratio, and one that ignored case would accept "3X".
    QTest::addRow("decoys are skipped at 3") << decoys << 3u << 8 << 1u;
    QTest::addRow("decoys are skipped at 30") << decoys << 30u << 8 << 1u;
    // 4294967296 is one more than UINT_MAX and would wrap to 0 if the overflow went unnoticed.
    QTest::addRow("decoys are skipped at UINT_MAX") << decoys << uint(UINT_MAX) << 8 << 1u;
    QTest::addRow("decoys alone give null at UINT_MAX") << decoys.mid(0, 8) << uint(UINT_MAX) << -1 << 0u;

    const QStringList directory { QStringLiteral("icon.png"), QStringLiteral("icon@2x.png/"),
                                  QStringLiteral("icon@40x.png/") };
    // The directories would be exact matches at 2 and 40 if their names alone counted, so the
    // search has to pass over them and go down to icon.png.
    QTest::addRow("a directory is no member at 2") << directory << 2u << 0 << 1u;
    QTest::addRow("a directory is no member at 40") << directory << 40u << 0 << 1u;

    const QStringList otherBase { QStringLiteral("logo@2x.png"), QStringLiteral("icon.png"),
                                  QStringLiteral("logo@30x.png") };
    QTest::addRow("other base names are ignored at 2") << otherBase << 2u << 1 << 1u;
    QTest::addRow("other base names are ignored at 40") << otherBase << 40u << 1 << 1u;
}

// Runs one density row through icon(). Apart from the right member it checks that repeated
// requests return the same decoded image.
void tst_Images::density()
{
    QFETCH(QStringList, members);
    QFETCH(uint, requested);
    QFETCH(int, expectedMember);
    QFETCH(uint, expectedRatio);

    const std::unique_ptr<Pass> pass = load(packageWith(members));
    const QImage image = pass->icon(requested);
    if (expectedMember < 0) {
        QVERIFY(image.isNull());
        // Nothing was stored: asking again searches again and still finds nothing.
        QVERIFY(pass->icon(requested).isNull());
        // A null image has no member to compare, and its expectedRatio of 0 is no ratio to ask for
        // again.
        return;
    }
    QVERIFY(isMember(image, expectedMember, expectedRatio));
    QCOMPARE(pass->icon(requested).cacheKey(), image.cacheKey());
    // The image is also kept under the density of its file: after 3 fell back to 2x, asking for 2
    // gives the same image and no second decoding.
    QCOMPARE(pass->icon(expectedRatio).cacheKey(), image.cacheKey());
}

// The cache only ever answers what the archive would: every request order gives the
// densest member not above the request.
void tst_Images::sameResultsInAnyRequestOrder()
{
    // Must start with 1 and ascend: the loop that works out the expected member starts at index 0
    // and stops at the first ratio above the request.
    const QList<unsigned int> ratios { 1, 2, 5, 17, 40 };
    QStringList members;
    for (unsigned int ratio : ratios)
        members << (ratio == 1 ? QStringLiteral("icon.png") : QStringLiteral("icon@%1x.png").arg(ratio));
    const QByteArray package = packageWith(members);

    QList<unsigned int> requests;
    for (unsigned int ratio = 1; ratio <= 64; ++ratio)
        requests << ratio;
    // Behind 1 to 64, which pass the densest file at 40, come far larger values to take in the end
    // of the range.
    requests << 1000u << 4000000000u << uint(UINT_MAX);
    QList<unsigned int> descending(requests.crbegin(), requests.crend());
    QList<unsigned int> interleaved;
    // Even positions first, then odd ones: 1, 3, ... 63, 1000, UINT_MAX, then 2, 4, ... 64,
    // 4000000000. The second half thus asks for ratios lying between ones already answered.
    for (qsizetype i = 0; i < requests.size(); i += 2)
        interleaved << requests.at(i);
    for (qsizetype i = 1; i < requests.size(); i += 2)
        interleaved << requests.at(i);

    for (const QList<unsigned int> &order : { requests, descending, interleaved }) {
        // A fresh pass for each order, so that the cache starts empty and its content depends on
        // this order alone.
        const std::unique_ptr<Pass> pass = load(package);
        for (unsigned int requested : order) {
            qsizetype expected = 0;
            while (expected + 1 < ratios.size() && ratios.at(expected + 1) <= requested)
                ++expected;
            QVERIFY2(isMember(pass->icon(requested), expected, ratios.at(expected)),
                     qPrintable(QStringLiteral("ratio %1").arg(requested)));
        }
    }
}

void tst_Images::repeatedRequestsShareImageData()
{
    const std::unique_ptr<Pass> pass = load(packageWith({ QStringLiteral("icon.png"), QStringLiteral("icon@2x.png") }));
    const QImage first = pass->icon(1);
    QVERIFY(isMember(first, 0, 1));
    // Three ways to ask for the same thing: a ratio of 1, the default argument, and the general
    // call by base name.
    for (const QImage &again : { pass->icon(1), pass->icon(), pass->image(QStringLiteral("icon"), 1) }) {
        QCOMPARE(again.cacheKey(), first.cacheKey());
        QCOMPARE(again.constBits(), first.constBits());
    }

    const QImage fallback = pass->icon(3);
    // The request for 3 was answered by the 2x file, so asking for 2 afterwards has to return that
    // very image.
    QCOMPARE(pass->icon(2).cacheKey(), fallback.cacheKey());
    QCOMPARE(pass->icon(3).constBits(), fallback.constBits());

    // A caller's change stays its own.
    QImage changed = pass->icon(1);
    // QImage shares its data implicitly, so fill() first detaches this copy. The cached pixels
    // stay as they are, as the next two checks show.
    changed.fill(Qt::black);
    QVERIFY(isMember(pass->icon(1), 0, 1));
    QCOMPARE(pass->icon(1).cacheKey(), first.cacheKey());
}

// Destroys the package bytes on disk after the first requests: whatever still loads
// came from the cache, and a request the cache cannot answer fails.
void tst_Images::cachedImagesOutliveTheArchiveBytes()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString fileName = directory.filePath(QStringLiteral("cached.pkpass"));
    const QByteArray package = packageWith({ QStringLiteral("icon.png"), QStringLiteral("icon@2x.png") });
    {
        // The inner block closes the file, which flushes the bytes before Pass::fromFile() opens
        // it.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(package), package.size());
    }
    // The pass has to come from a file here: with fromData() there would be no bytes on disk to
    // overwrite later.
    const std::unique_ptr<Pass> pass(Pass::fromFile(fileName));
    QVERIFY(pass);
    const QImage fallback = pass->icon(3);
    QVERIFY(isMember(fallback, 1, 2));

    {
        QFile file(fileName);
        // ReadWrite does not truncate, so the bytes are replaced in place and the file keeps its
        // length.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(QByteArray(package.size(), '\xaa')), package.size());
    }

    // 3 was asked for before and 2 is the density of the file that answered. 4, 1000 and UINT_MAX
    // are new requests: they have to lead to the cached 2x image without reading the member again.
    for (unsigned int ratio : { 3u, 2u, 4u, 1000u, uint(UINT_MAX) }) {
        const QImage cached = pass->icon(ratio);
        QVERIFY2(isMember(cached, 1, 2), qPrintable(QString::number(ratio)));
        QCOMPARE(cached.cacheKey(), fallback.cacheKey());
    }
    // The counter-check: icon.png was never decoded, so this request needs the overwritten bytes
    // and fails. Had it succeeded, the loop above would prove nothing about the cache.
    QVERIFY(pass->icon(1).isNull());
}

// What the cache holds is not visible through the public interface, where an entry
// only spares work; this looks at it directly.
void tst_Images::cacheEntries()
{
    PackageBuilder builder;
    builder.addPassJson(PackageBuilder::passObject("generic"))
        .addFile(QStringLiteral("icon.png"), memberPng(0))
        .addFile(QStringLiteral("icon@2x.png"), memberPng(1))
        .addFile(QStringLiteral("strip.png"), "not a picture");
    const std::unique_ptr<Pass> pass = load(builder.build());
    // A reference, not a copy, so the sizes checked below follow the pass as requests come in.
    const auto &cache = PassPrivate::get(pass.get())->imageCache;
    // Tells two cases apart: an empty optional means no entry, while an optional holding a null
    // image means a decoding failure that was remembered.
    const auto cached = [&](const char *name, unsigned int ratio) {
        const auto entry = cache.find({ QLatin1String(name), ratio });
        return entry == cache.end() ? std::optional<QImage>() : std::optional<QImage>(entry->second);
    };

    // A ratio of 0 and a picture without any file leave no entry behind, so such requests cannot
    // make the cache grow.
    QVERIFY(pass->icon(0).isNull());
    QVERIFY(pass->logo(3).isNull());
    QVERIFY(pass->logo(4000000000u).isNull());
    QVERIFY(cache.empty());

    const QImage fallback = pass->icon(3);
    // One request, two entries: one under the ratio asked for, 3, and one under the density of the
    // file, 2. Both share the same pixels.
    QCOMPARE(cache.size(), size_t(2));
    QVERIFY(cached("icon", 2) && cached("icon", 3));
    QCOMPARE(cached("icon", 2)->constBits(), fallback.constBits());
    QCOMPARE(cached("icon", 3)->constBits(), fallback.constBits());

    QVERIFY(pass->icon(2).cacheKey() == fallback.cacheKey());
    QCOMPARE(cache.size(), size_t(2));

    // An answer from the cache adds nothing, even from below the request.
    QVERIFY(pass->icon(4000000000u).cacheKey() == fallback.cacheKey());
    QVERIFY(pass->icon(20).cacheKey() == fallback.cacheKey());
    QCOMPARE(cache.size(), size_t(2));

    QVERIFY(pass->strip(1).isNull());
    // The failed decoding is stored as a null image under the file's density, 1.
    QVERIFY(cached("strip", 1) && cached("strip", 1)->isNull());
    QVERIFY(pass->strip(5).isNull());
    // The request for 5 leads to the remembered failure of strip.png and adds nothing. The three
    // entries are icon at 2, icon at 3 and strip at 1.
    QCOMPARE(cache.size(), size_t(3));
}

// Members that exist but give no picture. In the last row the bytes are a good PNG and the member
// is added with addUnreadableFile(), so the failure lies in reading the member and not in decoding
// it.
void tst_Images::undecodableMember_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("unreadable");

    QTest::addRow("text") << QByteArray("this is not a picture") << false;
    QTest::addRow("empty member") << QByteArray() << false;
    // 40 bytes hold the signature (8), the whole IHDR chunk (25) and 7 bytes of the next chunk:
    // the dimensions can still be read, but no pixels.
    QTest::addRow("truncated PNG") << memberPng(0).left(40) << false;
    QTest::addRow("unreadable PNG") << memberPng(0) << true;
}

void tst_Images::undecodableMember()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, unreadable);
    // Adds the row's bytes in the way the row asks for and returns the builder, so that build()
    // can be chained.
    const auto addStrip = [&](PackageBuilder &builder, const QString &name) -> PackageBuilder & {
        return unreadable ? builder.addUnreadableFile(name, bytes) : builder.addFile(name, bytes);
    };

    {
        PackageBuilder builder;
        builder.addPassJson(PackageBuilder::passObject("generic"));
        const std::unique_ptr<Pass> pass = load(addStrip(builder, QStringLiteral("strip.png")).build());
        // Presence goes by the name, so an undecodable picture still counts as there.
        QVERIFY(pass->hasStrip());
        QVERIFY(pass->strip(1).isNull());
        // Asked twice on purpose: the second request meets whatever the first one left in the
        // cache and must give null as well.
        QVERIFY(pass->strip(1).isNull());
        QVERIFY(pass->strip(2).isNull());
        QVERIFY(pass->strip(100).isNull());
    }

    // A bad denser member ends the search: the good lower one is not used instead.
    PackageBuilder builder;
    builder.addPassJson(PackageBuilder::passObject("generic")).addFile(QStringLiteral("strip.png"), memberPng(0));
    const std::unique_ptr<Pass> pass = load(addStrip(builder, QStringLiteral("strip@2x.png")).build());
    QVERIFY(pass->strip(2).isNull());
    QVERIFY(pass->strip(3).isNull());
    QVERIFY(pass->strip(50).isNull());
    QVERIFY(pass->strip(4000000000u).isNull());
    // Asked last, after four failures: the bad 2x file must not affect the request that the good
    // 1x file answers.
    QVERIFY(isMember(pass->strip(1), 0, 1));
}

void tst_Images::contentDecidesTheFormat()
{
    // JPEG support in Qt is a plugin and may be absent, so the test is skipped then and does not
    // fail.
    if (!QImageReader::supportedImageFormats().contains("jpeg"))
        QSKIP("Qt's JPEG plugin is not installed");
    QImage picture(QSize(12, 8), QImage::Format_RGB32);
    picture.fill(palette[0]);
    const QByteArray jpeg = encode(picture, "JPEG");
    QVERIFY(!jpeg.startsWith("\x89PNG"));

    PackageBuilder builder;
    // The member is named .png but holds JPEG data. It loads only if the decoder goes by the
    // content, not the extension.
    builder.addPassJson(PackageBuilder::passObject("generic")).addFile(QStringLiteral("thumbnail@2x.png"), jpeg);
    const std::unique_ptr<Pass> pass = load(builder.build());
    const QImage image = pass->thumbnail(2);
    QCOMPARE(image.size(), QSize(12, 8));
    QCOMPARE(image.devicePixelRatio(), 2.0);
    // JPEG is lossy, so the centre pixel is compared with a tolerance of less than 16 per channel
    // and not for equality.
    const QColor centre = image.pixelColor(6, 4);
    const QColor expected(palette[0]);
    QVERIFY2(qAbs(centre.red() - expected.red()) < 16 && qAbs(centre.green() - expected.green()) < 16
                 && qAbs(centre.blue() - expected.blue()) < 16,
             qPrintable(centre.name()));
}

void tst_Images::enormousDimensionsGiveNull()
{
    // At four bytes a pixel this would take 40 GB once decoded, while the file itself holds the
    // data of a single pixel.
    const QByteArray claim = pngClaiming(100000, 100000);
    {
        // The fixture really claims those dimensions.
        QBuffer buffer;
        buffer.setData(claim);
        buffer.open(QIODevice::ReadOnly);
        // QImageReader::size() gets the dimensions from the header here, so nothing of that size
        // is allocated.
        QCOMPARE(QImageReader(&buffer).size(), QSize(100000, 100000));
    }
    PackageBuilder builder;
    builder.addPassJson(PackageBuilder::passObject("generic")).addFile(QStringLiteral("background.png"), claim);
    const std::unique_ptr<Pass> pass = load(builder.build());
    // The claimed size does not matter for presence. Both requests below fail, the one for 3
    // because it falls back to the same file.
    QVERIFY(pass->hasBackground());
    QVERIFY(pass->background(1).isNull());
    QVERIFY(pass->background(3).isNull());
}

void tst_Images::passWithoutPackage()
{
    // Constructed directly and not loaded, so there is no archive to search. Requests have to come
    // back as absent or null, even with UINT_MAX as the ratio.
    Pass pass(Pass::Generic);
    BoardingPass boardingPass;
    // The casts give both pointers one type, as the braced list in the loop requires.
    for (const Pass *bare : { static_cast<const Pass *>(&pass), static_cast<const Pass *>(&boardingPass) }) {
        for (const NamedPicture &named : ::namedPictures) {
            QVERIFY2(!(bare->*named.has)(), named.baseName);
            QVERIFY2((bare->*named.load)(1).isNull(), named.baseName);
        }
        QVERIFY(!bare->hasImage(QStringLiteral("icon")));
        QVERIFY(bare->image(QStringLiteral("icon"), 2).isNull());
        QVERIFY(bare->image(QStringLiteral("icon"), UINT_MAX).isNull());
    }
}

// A picture whose left half is one colour and right half another, so that a scaled
// copy shows whether it kept its content and its orientation.
QByteArray halvesPng(QSize size, QColor left, QColor right, QImage::Format format)
{
    QImage image(size, format);
    // Filled with the right colour first, then the left half is painted over: columns 0 to 49 of a
    // picture 100 wide. With an odd width the middle column belongs to the right half.
    image.fill(right);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixelColor(x, y, left);
    }
    return encode(image, "PNG");
}

// Allows a difference of 2 per channel for rounding. Premultiplying red 200 with alpha 128 gives
// 100, which converts back to 199.
bool near(QColor actual, QColor expected)
{
    return qAbs(actual.red() - expected.red()) <= 2 && qAbs(actual.green() - expected.green()) <= 2
        && qAbs(actual.blue() - expected.blue()) <= 2 && qAbs(actual.alpha() - expected.alpha()) <= 2;
}

// Rows for reading at a drawn size in pixels. The expected ratio is the density of the file times
// the scale factor, so that the picture keeps its size in points however few pixels are left.
void tst_Images::readAtDrawnSize_data()
{
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<uint>("ratio");
    QTest::addColumn<QSize>("drawnSize");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<QSize>("expectedSize");
    QTest::addColumn<qreal>("expectedRatio");

    // Each member is 100 by 40 pixels, whatever its density.
    const QStringList oneTwo { QStringLiteral("strip.png"), QStringLiteral("strip@2x.png") };
    QTest::addRow("no drawn size: the file as it is") << oneTwo << 2u << QSize() << false << QSize(100, 40) << 2.0;
    // Covering a 30 by 30 box takes the larger of 30 / 100 and 30 / 40. The factor 0.75 gives 75
    // by 30 pixels, and the ratio drops from 2 to 1.5.
    QTest::addRow("a box is covered, the aspect kept")
        << oneTwo << 2u << QSize(30, 30) << false << QSize(75, 30) << 1.5;
    // A side of zero or less sets no limit. The width of 25 gives a factor of 0.25 here; in the
    // next row the height of 20 gives 0.5.
    QTest::addRow("a width alone") << oneTwo << 1u << QSize(25, 0) << false << QSize(25, 10) << 0.25;
    QTest::addRow("a height alone") << oneTwo << 2u << QSize(-1, 20) << false << QSize(50, 20) << 1.0;
    // Covering 400 by 90 would take a factor of 4, but the factor stops at 1, so file size and
    // ratio stay as they are.
    QTest::addRow("never scaled up") << oneTwo << 2u << QSize(400, 90) << false << QSize(100, 40) << 2.0;
    QTest::addRow("translucent, premultiplied") << oneTwo << 1u << QSize(50, 20) << true << QSize(50, 20) << 0.5;
    // 5 falls back to the 2x file, so the ratio is 2 * 0.1 = 0.2 and is not worked out from the 5
    // asked for.
    QTest::addRow("the file Pass::image() falls back to")
        << oneTwo << 5u << QSize(10, 4) << false << QSize(10, 4) << 0.2;
    QTest::addRow("a localized file") << QStringList { QStringLiteral("en.lproj/strip@3x.png") } << 3u << QSize(20, 8)
                                      << false << QSize(20, 8) << 0.6;
}

void tst_Images::readAtDrawnSize()
{
    QFETCH(QStringList, members);
    QFETCH(uint, ratio);
    QFETCH(QSize, drawnSize);
    QFETCH(bool, translucent);
    QFETCH(QSize, expectedSize);
    QFETCH(qreal, expectedRatio);
    const QColor left = translucent ? QColor(200, 0, 0, 128) : QColor(200, 0, 0);
    const QColor right = translucent ? QColor(0, 0, 220, 128) : QColor(0, 0, 220);
    PackageBuilder builder;
    builder.addPassJson(PackageBuilder::passObject("generic"));
    // Every member gets the same picture, so here the density of the file used shows in the ratio
    // alone.
    for (const QString &member : members)
        builder.addFile(
            member, halvesPng(QSize(100, 40), left, right, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32));
    const std::unique_ptr<Pass> pass = load(builder.build());

    const QImage image = PictureReader::read(*pass, QStringLiteral("strip"), ratio, drawnSize);
    QCOMPARE(image.size(), expectedSize);
    // The format depends on transparency: opaque pictures come as RGB32, translucent ones with
    // premultiplied alpha.
    QCOMPARE(image.format(), translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QCOMPARE(image.devicePixelRatio(), expectedRatio);
    // Its size in points is the file's.
    const QImage whole = pass->image(QStringLiteral("strip"), ratio);
    // For the covered box, 75 by 30 at 1.5 and 100 by 40 at 2 are both 50 by 20 points. QSizeF
    // compares with a tolerance, which absorbs the rounding of ratios such as 0.6.
    QCOMPARE(image.deviceIndependentSize(), whole.deviceIndependentSize());
    // The same picture: each half keeps its colour away from the edge between them.
    const int y = image.height() / 2;
    // Sampled an eighth of the width from each side, where scaling does not blend the halves: at a
    // width of 75 these are columns 9 and 65, with the edge near 37. A mirrored picture would fail
    // both checks.
    QVERIFY2(near(image.pixelColor(image.width() / 8, y), left), qPrintable(image.pixelColor(0, y).name()));
    QVERIFY2(near(image.pixelColor(image.width() - 1 - image.width() / 8, y), right),
             qPrintable(image.pixelColor(image.width() - 1, y).name()));
    // Read from the pass's cache, now that image() filled it, it comes out the same.
    const QImage fromCache = PictureReader::read(*pass, QStringLiteral("strip"), ratio, drawnSize);
    // The cached image is the whole file at its full size, so read() has to scale it just as it
    // scales a newly decoded one.
    QCOMPARE(fromCache.size(), expectedSize);
    QCOMPARE(fromCache.format(), image.format());
    QCOMPARE(fromCache.devicePixelRatio(), expectedRatio);
    QVERIFY(near(fromCache.pixelColor(fromCache.width() / 8, y), left));
}

void tst_Images::readKeepsNothing()
{
    const std::unique_ptr<Pass> pass = load(packageWith({ QStringLiteral("icon.png"), QStringLiteral("icon@2x.png") }));
    const auto &cache = PassPrivate::get(pass.get())->imageCache;
    const QImage first = PictureReader::read(*pass, QStringLiteral("icon"), 3);
    QCOMPARE(first.size(), memberSize(1));
    QCOMPARE(QColor(first.pixel(0, 0)), QColor(palette[1]));
    // Unlike Pass::image(), read() leaves no entry in the pass's cache, so the caller alone
    // decides how long the pixels live.
    QVERIFY(cache.empty());
    // Each read decodes anew: the caller's copy is the only one.
    const QImage second = PictureReader::read(*pass, QStringLiteral("icon"), 3);
    // Both images are still alive here, so different addresses really mean separate pixel data.
    QVERIFY(first.constBits() != second.constBits());
    QVERIFY(cache.empty());
}

// PictureReader must turn down what Pass::image() turns down: a picture that claims too many
// pixels, data that is no picture, a name the package does not have, and a ratio of 0. A drawn
// size of 10 by 10 does not get the enormous picture through, although the result would be small.
void tst_Images::readRefusesWhatImageRefuses()
{
    PackageBuilder builder;
    builder.addPassJson(PackageBuilder::passObject("generic"))
        .addFile(QStringLiteral("background.png"), pngClaiming(100000, 100000))
        .addFile(QStringLiteral("strip.png"), "not a picture")
        .addFile(QStringLiteral("icon.png"), memberPng(0));
    const std::unique_ptr<Pass> pass = load(builder.build());
    const QSize drawn(10, 10);
    QVERIFY(PictureReader::read(*pass, QStringLiteral("background"), 1, drawn).isNull());
    QVERIFY(PictureReader::read(*pass, QStringLiteral("strip"), 1, drawn).isNull());
    QVERIFY(PictureReader::read(*pass, QStringLiteral("logo"), 1, drawn).isNull());
    QVERIFY(PictureReader::read(*pass, QStringLiteral("icon"), 0, drawn).isNull());
    // The control: the same package and drawn size work for a good picture, so the nulls above
    // come from their own causes.
    QVERIFY(!PictureReader::read(*pass, QStringLiteral("icon"), 1, drawn).isNull());
    Pass bare(Pass::Generic);
    // A pass that was not loaded from a package gives null here too, as it does with image().
    QVERIFY(PictureReader::read(bare, QStringLiteral("icon"), 1).isNull());
}

// Runs on QCoreApplication without a GUI, which is enough for QImage and the image readers. The
// .moc file has to be included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Images)
#include "tst_images.moc"
