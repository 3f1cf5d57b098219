/*
 * Checks that a pass refuses to decode pictures above a pixel limit and that its cache of decoded
 * images stays within a byte limit. The tests build packages in memory around PNGs that are huge
 * in pixels but small in bytes, load them with Pass::fromData() and ask for the pictures by base
 * name and ratio. The limits come from PassPrivate, so most sizes here move with them. The cache
 * test also looks into the private cache to add up what it holds.
 */
#include <zentrin/pass.h>

#include "messagerecorder.h"
#include "packagebuilder.h"
#include "pngchunk.h"
#include "pass_p.h"

#include <QSet>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

using namespace Zentrin;
using namespace Qt::StringLiterals;

namespace {

// A valid PNG of that size, all pixels zero, that deflates to a few kilobytes:
// one bit of grey per pixel, or eight bits each of red, green, blue and alpha.
QByteArray blankPng(quint32 width, quint32 height, bool rgba)
{
    // IHDR data is 13 bytes: width and height in big-endian order, bit depth, colour type, then
    // three zero bytes for compression, filter and interlace method.
    QByteArray header;
    const quint32 w = qToBigEndian(width);
    const quint32 h = qToBigEndian(height);
    header.append(reinterpret_cast<const char *>(&w), 4);
    header.append(reinterpret_cast<const char *>(&h), 4);
    header.append(char(rgba ? 8 : 1));
    header.append(char(rgba ? 6 : 0));
    header.append(3, '\0');
    // Each row starts with a filter byte, and one-bit rows round up to whole bytes: 5600 pixels
    // give 1 + 700 = 701 bytes, 2048 RGBA pixels give 1 + 8192.
    const qsizetype rowBytes = 1 + (rgba ? qsizetype(width) * 4 : (qsizetype(width) + 7) / 8);
    const QByteArray rows(rowBytes * qsizetype(height), '\0');
    QByteArray compressed(qsizetype(compressBound(uLong(rows.size()))), Qt::Uninitialized);
    // In and out value: compress2() reads the room available here and writes back the length used,
    // which the buffer is then cut to.
    uLongf compressedSize = uLongf(compressed.size());
    compress2(reinterpret_cast<Bytef *>(compressed.data()), &compressedSize,
              reinterpret_cast<const Bytef *>(rows.constData()), uLong(rows.size()), Z_BEST_COMPRESSION);
    compressed.resize(qsizetype(compressedSize));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", compressed)
        + pngChunk("IEND", {});
}

// The decoded bytes of the distinct images the pass keeps.
qint64 cachedBytes(const Pass &pass)
{
    QSet<qint64> seen;
    qint64 bytes = 0;
    for (const auto &[key, image] : PassPrivate::get(&pass)->imageCache) {
        // One decoded image can sit under several ratios; the copies share a cacheKey(), so their
        // bytes count once.
        if (!seen.contains(image.cacheKey()))
            bytes += image.sizeInBytes();
        seen.insert(image.cacheKey());
    }
    return bytes;
}

} // namespace

class tst_ImageBounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureSize_data();
    void pictureSize();
    void cacheBound();
};

void tst_ImageBounds::pictureSize_data()
{
    QTest::addColumn<QString>("memberName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<uint>("ratio"); // asked for
    QTest::addColumn<bool>("decoded");

    const int points = PassPrivate::maximumPicturePoints;
    // The fixed 5600 rows must stay above the bound at their ratio, so raising
    // maximumPicturePoints far enough breaks them.
    QTest::addRow("5600 x 5600 icon at 1x") << u"icon.png"_s << QSize(5600, 5600) << 1u << false;
    QTest::addRow("5600 x 5600 icon at 3x") << u"icon@3x.png"_s << QSize(5600, 5600) << 3u << false;
    QTest::addRow("5600 x 5600 icon at 1x asked for at 100x") << u"icon.png"_s << QSize(5600, 5600) << 100u << false;
    QTest::addRow("at the bound at 1x") << u"logo.png"_s << QSize(points, points) << 1u << true;
    QTest::addRow("one pixel wider at 1x") << u"logo.png"_s << QSize(points + 1, 10) << 1u << false;
    QTest::addRow("one pixel taller at 1x") << u"logo.png"_s << QSize(10, points + 1) << 1u << false;
    QTest::addRow("three times the bound at 3x") << u"strip@3x.png"_s << QSize(3 * points, 20) << 3u << true;
    // The bound follows the ratio asked for, not the density in the file name.
    QTest::addRow("a 1x file asked for at 2x has the 2x bound")
        << u"strip.png"_s << QSize(2 * points, 20) << 2u << true;
    // At 8x an uncapped bound would be 8 * points and let this width through; refusing 4 * points
    // + 1 shows that the factor stops growing by 4.
    QTest::addRow("ratios above the highest count as it")
        << u"strip@8x.png"_s << QSize(4 * points + 1, 20) << 8u << false;
}

void tst_ImageBounds::pictureSize()
{
    QFETCH(QString, memberName);
    QFETCH(QSize, size);
    QFETCH(uint, ratio);
    QFETCH(bool, decoded);

    const QByteArray png = blankPng(quint32(size.width()), quint32(size.height()), false);
    QVERIFY(png.size() < 16 * 1024);
    std::unique_ptr<Pass> pass(Pass::fromData(
        PackageBuilder().addPassJson(PackageBuilder::passObject("generic")).addFile(memberName, png).build()));
    QVERIFY(pass);
    const QString baseName = memberName.section(u'.', 0, 0).section(u'@', 0, 0);
    MessageRecorder recorder;
    const QImage image = pass->image(baseName, ratio);
    QCOMPARE(image.isNull(), !decoded);
    if (decoded)
        QCOMPARE(image.size(), size);
    // Presence does not depend on the size: a refused picture still counts as there, and refusing
    // it prints no message.
    QVERIFY(pass->hasImage(baseName));
    QCOMPARE(recorder.messages(), QStringList());
}

void tst_ImageBounds::cacheBound()
{
    // Ten pictures of 16 MiB each once decoded, 20 KB each in the package.
    const QByteArray png = blankPng(2048, 2048, true);
    QVERIFY(png.size() < 128 * 1024);
    PackageBuilder builder;
    builder.addPassJson(PackageBuilder::passObject("generic"));
    QStringList names;
    for (int i = 0; i < 10; ++i) {
        names.append(u"picture%1"_s.arg(i));
        builder.addFile(names.constLast() + u"@2x.png"_s, png, PackageBuilder::Stored);
    }
    std::unique_ptr<Pass> pass(Pass::fromData(builder.build()));
    QVERIFY(pass);

    MessageRecorder recorder;
    QList<qint64> keys;
    for (const QString &name : std::as_const(names)) {
        const QImage image = pass->image(name, 2);
        QCOMPARE(image.size(), QSize(2048, 2048));
        QCOMPARE(image.devicePixelRatio(), 2.0);
        keys.append(image.cacheKey());
        // Checked after each request, so the limit has to hold while the cache fills and not just
        // at the end.
        QVERIFY(cachedBytes(*pass) <= PassPrivate::maximumImageCacheBytes);
    }
    QCOMPARE(recorder.messages(), QStringList());

    // Those that fitted are the cached images; the others are decoded anew, equal.
    const qint64 pictureBytes = 2048 * 2048 * 4;
    // Whole pictures only: a limit of 40 MiB, for example, would keep two and leave 8 MiB unused.
    const qsizetype kept = qsizetype(PassPrivate::maximumImageCacheBytes / pictureBytes);
    QCOMPARE(cachedBytes(*pass), kept * pictureBytes);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QImage again = pass->image(names.at(i), 2);
        // The earliest pictures stay and later ones do not push them out, so a key is unchanged
        // exactly for the indexes below kept.
        QCOMPARE(again.cacheKey() == keys.at(i), i < kept);
        QCOMPARE(again.size(), QSize(2048, 2048));
    }
}

QTEST_GUILESS_MAIN(tst_ImageBounds)
#include "tst_imagebounds.moc"
