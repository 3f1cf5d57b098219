/*
 * Carries a barcode through an image URL and draws it again on request. source writes size,
 * symbology, encoding and message into the path; requestImage splits the same four parts, checks
 * the numbers and leaves encoding and drawing to BarcodeSymbol. Both sides depend on the same
 * order of parts and the same Base64 options.
 */
#include "barcodeimageprovider.h"

#include "barcodesymbol.h"

#include <QStringList>

namespace {

// Base64 keeps every message byte intact through the URL; "/" separates the parts.
constexpr auto transport = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QString pack(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64(transport));
}

QString unpack(const QString &text)
{
    return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1(), transport));
}

} // namespace

const QString BarcodeImageProvider::providerId = QStringLiteral("zentrin-barcode");

BarcodeImageProvider::BarcodeImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

QUrl BarcodeImageProvider::source(const Zentrin::Barcode &barcode, QSize pixelSize)
{
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(providerId);
    url.setPath(QLatin1Char('/') + QString::number(pixelSize.width()) + QLatin1Char('x')
                + QString::number(pixelSize.height()) + QLatin1Char('/') + QString::number(int(barcode.symbology()))
                + QLatin1Char('/') + pack(barcode.messageEncoding()) + QLatin1Char('/') + pack(barcode.message()));
    return url;
}

QImage BarcodeImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    // An empty encoding packs to an empty part, which split keeps, so a URL from source still has
    // four parts.
    if (parts.size() != 4)
        return {};
    const QStringList dimensions = parts.at(0).split(QLatin1Char('x'));
    bool widthOk = false;
    bool heightOk = false;
    bool symbologyOk = false;
    // value() gives an empty string for a missing part, and toInt refuses that: "200" without an
    // "x" fails on its height.
    const QSize pixelSize(dimensions.value(0).toInt(&widthOk), dimensions.value(1).toInt(&heightOk));
    const int symbology = parts.at(1).toInt(&symbologyOk);
    // A URL written by hand must not make us allocate without bound.
    constexpr int largest = 4096;
    if (!widthOk || !heightOk || !symbologyOk || pixelSize.isEmpty() || pixelSize.width() > largest
        || pixelSize.height() > largest)
        return {};

    const BarcodeSymbol symbol
        = BarcodeSymbol::encode(Zentrin::BarcodeSymbology(symbology), unpack(parts.at(2)), unpack(parts.at(3)));
    const QImage image = symbol.render(pixelSize);
    // Reports the size drawn, not the size asked for: a module takes at least one pixel, so a
    // symbol 29 modules wide asked for at 20 pixels comes out 29 wide.
    if (size)
        *size = image.size();
    return image;
}
