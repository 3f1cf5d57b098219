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

struct FormatTraits
{
    ZXing::BarcodeFormat format;
    int quietZone; // in modules on each side, as the symbology's specification asks
    bool linear;
    bool (*holds)(QByteArrayView bytes);
};

std::optional<FormatTraits> traitsOf(Zentrin::Barcode::Format format)
{
    switch (format) {
    case Zentrin::Barcode::QR:
        return FormatTraits { ZXing::BarcodeFormat::QRCode, 4, false, anyBytes };
    case Zentrin::Barcode::PDF417:
        return FormatTraits { ZXing::BarcodeFormat::PDF417, 2, false, anyBytes };
    case Zentrin::Barcode::Aztec:
        return FormatTraits { ZXing::BarcodeFormat::Aztec, 2, false, anyBytes };
    case Zentrin::Barcode::Code128:
        return FormatTraits { ZXing::BarcodeFormat::Code128, 10, true, code128Content };
    case Zentrin::Barcode::Invalid:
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
    return encode(barcode.format(), barcode.messageEncoding(), barcode.message());
}

BarcodeSymbol BarcodeSymbol::encode(Zentrin::Barcode::Format format, const QString &messageEncoding,
                                    const QString &message)
{
    const auto traits = traitsOf(format);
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
    // Whole division rounds down: 29 modules in 100 pixels give scale 3, so the symbol takes 87
    // pixels and starts at 6. In 20 pixels the division gives 0, which is raised to 1, and the
    // image grows to 29.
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
        // Scale 3 reads module row 0 for y 0 to 2, row 1 for 3 to 5; a linear symbol repeats its
        // single row.
        const uchar *source = m_modules.constScanLine(m_linear ? 0 : y / scale);
        uchar *line = image.scanLine(top + y);
        for (int x = 0; x < width * scale; ++x)
            line[left + x] = source[x / scale];
    }
    return image;
}
