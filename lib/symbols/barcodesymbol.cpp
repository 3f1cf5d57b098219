#include "barcodesymbol.h"

#include "barcodemessage.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

namespace {

// ZXing's writers take no more for Code 128, Code 39 and ITF; Codabar is held to the same.
constexpr qsizetype longestLinearContent = 80;
// Below these lengths scanners, ZXing's reader among them, take a Codabar or ITF symbol
// for noise and read nothing.
constexpr qsizetype shortestCodabarData = 2;
constexpr qsizetype shortestItf = 6;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allOf(QByteArrayView bytes, bool (*predicate)(char))
{
    return std::all_of(bytes.cbegin(), bytes.cend(), predicate);
}

// A 2D symbol holds any bytes.
bool anyBytes(QByteArrayView bytes)
{
    return !bytes.isEmpty();
}

// Code 128 has codes for ASCII only. ZXing takes U+00F1 to U+00F4 for the function
// codes, so those bytes must not reach it as characters.
bool code128Content(QByteArrayView bytes)
{
    return allOf(bytes, [](char c) { return uchar(c) < 0x80; });
}

// The 43 characters of Code 39. Lower case and other ASCII exist only in its "full
// ASCII" reading, which a scanner may or may not apply: "+A" is read as "a" by one and
// as "+A" by another, so such content is not drawn.
bool code39Content(QByteArrayView bytes)
{
    return allOf(bytes,
                 [](char c) { return isDigit(c) || (c >= 'A' && c <= 'Z') || QByteArrayView(" -.$/+%").contains(c); });
}

bool isCodabarGuard(char c)
{
    return c >= 'A' && c <= 'D';
}

bool isCodabarData(char c)
{
    return isDigit(c) || QByteArrayView("-$:/.+").contains(c);
}

// Codabar data between the start and stop characters A to D, which the message either
// names both or leaves to the writer (which uses A for both; scanners drop them).
bool codabarContent(QByteArrayView bytes)
{
    QByteArrayView data = bytes;
    if (!bytes.isEmpty() && isCodabarGuard(bytes.front())) {
        if (bytes.size() < 2 || !isCodabarGuard(bytes.back()))
            return false;
        data = bytes.sliced(1, bytes.size() - 2);
    }
    return data.size() >= shortestCodabarData && allOf(data, isCodabarData);
}

// Thirteen digits of which the last is the check digit of the others: a shorter
// message would be drawn with a digit it does not have.
bool ean13Content(QByteArrayView bytes)
{
    if (bytes.size() != 13 || !allOf(bytes, isDigit))
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (bytes.at(i) - '0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10 == bytes.at(12) - '0';
}

// Interleaved 2 of 5 writes digits in pairs.
bool itfContent(QByteArrayView bytes)
{
    return bytes.size() >= shortestItf && bytes.size() % 2 == 0 && allOf(bytes, isDigit);
}

struct FormatTraits
{
    ZXing::BarcodeFormat format;
    int quietZone; // in modules on each side, as the symbology requires
    bool linear;
    bool (*holds)(QByteArrayView bytes);
};

std::optional<FormatTraits> traitsOf(Zentrin::BarcodeSymbology symbology)
{
    using Zentrin::BarcodeSymbology;
    switch (symbology) {
    case BarcodeSymbology::QR:
        return FormatTraits { ZXing::BarcodeFormat::QRCode, 4, false, anyBytes };
    case BarcodeSymbology::PDF417:
        return FormatTraits { ZXing::BarcodeFormat::PDF417, 2, false, anyBytes };
    case BarcodeSymbology::Aztec:
        return FormatTraits { ZXing::BarcodeFormat::Aztec, 2, false, anyBytes };
    case BarcodeSymbology::Code128:
        return FormatTraits { ZXing::BarcodeFormat::Code128, 10, true, code128Content };
    case BarcodeSymbology::Code39:
        return FormatTraits { ZXing::BarcodeFormat::Code39, 10, true, code39Content };
    case BarcodeSymbology::Codabar:
        return FormatTraits { ZXing::BarcodeFormat::Codabar, 10, true, codabarContent };
    case BarcodeSymbology::EAN13:
        // The left quiet zone of EAN-13 is 11 modules, the right one 7.
        return FormatTraits { ZXing::BarcodeFormat::EAN13, 11, true, ean13Content };
    case BarcodeSymbology::ITF:
        return FormatTraits { ZXing::BarcodeFormat::ITF, 10, true, itfContent };
    case BarcodeSymbology::Unknown:
        break;
    }
    return std::nullopt;
}

// The writers turn text into bytes of a character set and, for any set but their
// default, put an ECI marker before them. Handed the bytes as Latin-1 code units and no
// character set, they write exactly these bytes and no marker.
std::wstring asLatin1CodeUnits(QByteArrayView bytes)
{
    std::wstring units(bytes.size(), L'\0');
    std::transform(bytes.cbegin(), bytes.cend(), units.begin(), [](char c) { return wchar_t(uchar(c)); });
    return units;
}

} // namespace

BarcodeSymbol BarcodeSymbol::encode(const Zentrin::Barcode &barcode)
{
    return encode(barcode.symbology(), barcode.messageEncoding(), barcode.message());
}

BarcodeSymbol BarcodeSymbol::encode(Zentrin::BarcodeSymbology symbology, const QString &messageEncoding,
                                    const QString &message)
{
    const auto traits = traitsOf(symbology);
    if (!traits)
        return {};
    const auto bytes = barcodeMessageBytes(message, messageEncoding);
    if (!bytes || !traits->holds(*bytes) || (traits->linear && bytes->size() > longestLinearContent))
        return {};

    ZXing::BitMatrix matrix;
    try {
        matrix = ZXing::MultiFormatWriter(traits->format).setMargin(0).encode(asLatin1CodeUnits(*bytes), 0, 0);
    } catch (const std::exception &) {
        // More than the largest symbol holds.
        return {};
    }
    if (matrix.width() <= 0 || matrix.height() <= 0)
        return {};

    const int quiet = traits->quietZone;
    const int rows = traits->linear ? 1 : matrix.height();
    QImage modules(matrix.width() + 2 * quiet, rows + (traits->linear ? 0 : 2 * quiet), QImage::Format_Grayscale8);
    modules.fill(0xff);
    const int top = traits->linear ? 0 : quiet;
    for (int y = 0; y < rows; ++y) {
        uchar *line = modules.scanLine(y + top);
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y))
                line[x + quiet] = 0;
        }
    }
    BarcodeSymbol symbol;
    symbol.m_modules = modules;
    symbol.m_linear = traits->linear;
    return symbol;
}

QImage BarcodeSymbol::render(QSize pixelSize) const
{
    if (isNull())
        return {};
    const int width = m_modules.width();
    const int height = m_modules.height();
    const int scaleX = std::max(1, pixelSize.width() / width);
    const int scaleY = m_linear ? 1 : std::max(1, pixelSize.height() / height);
    const int scale = m_linear ? scaleX : std::min(scaleX, scaleY);
    const int barHeight = m_linear ? std::max(1, pixelSize.height()) : height * scale;

    QImage image(std::max(pixelSize.width(), width * scale), std::max(pixelSize.height(), barHeight),
                 QImage::Format_Grayscale8);
    image.fill(0xff);
    const int left = (image.width() - width * scale) / 2;
    const int top = (image.height() - barHeight) / 2;
    for (int y = 0; y < barHeight; ++y) {
        const uchar *source = m_modules.constScanLine(m_linear ? 0 : y / scale);
        uchar *line = image.scanLine(top + y);
        for (int x = 0; x < width * scale; ++x)
            line[left + x] = source[x / scale];
    }
    return image;
}
