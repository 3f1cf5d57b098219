/*
 * Turns a barcode into a small grey image with one pixel per module, then enlarges that image on
 * request. Encoding first settles the format and the character set, refuses a message that fits
 * neither, and copies the writer's matrix onto white with the quiet zone added. A failure on the
 * way ends in a default-constructed symbol, whose null image is what isNull() reports, so callers
 * need not catch exceptions. Rendering reads only the stored image and the linear flag and never
 * encodes again.
 */
#include "barcodesymbol.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QStringConverter>
#include <QStringEncoder>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

struct FormatTraits
{
    ZXing::BarcodeFormat format;
    int quietZone; // in modules, as the symbologies ask for
    // Bars only, without vertical structure: one row of modules holds the whole symbol.
    bool linear;
};

// An invalid format leaves the switch and gives nullopt, which encode() turns into a null symbol.
std::optional<FormatTraits> traits(Zentrin::Barcode::Format format)
{
    switch (format) {
    case Zentrin::Barcode::QR:
        return FormatTraits { ZXing::BarcodeFormat::QRCode, 4, false };
    case Zentrin::Barcode::PDF417:
        return FormatTraits { ZXing::BarcodeFormat::PDF417, 2, false };
    case Zentrin::Barcode::Aztec:
        return FormatTraits { ZXing::BarcodeFormat::Aztec, 2, false };
    case Zentrin::Barcode::Code128:
        return FormatTraits { ZXing::BarcodeFormat::Code128, 10, true };
    case Zentrin::Barcode::Invalid:
        break;
    }
    return std::nullopt;
}

// The pass format's default is ISO-8859-1; of the names Qt knows, only the two
// encodings every scanner reads are accepted.
std::optional<QStringConverter::Encoding> textEncoding(const QString &name)
{
    if (name.isEmpty())
        return QStringConverter::Latin1;
    // An unknown name gives nullopt, which equals neither encoding below and so is refused.
    const auto encoding = QStringConverter::encodingForName(name.toLatin1().constData());
    if (encoding == QStringConverter::Latin1 || encoding == QStringConverter::Utf8)
        return encoding;
    return std::nullopt;
}

// Whether every character of the message has bytes in the encoding; a Latin-1
// encoder would silently write "?" for the others.
bool isEncodable(const QString &message, QStringConverter::Encoding encoding)
{
    if (encoding == QStringConverter::Latin1)
        return std::all_of(message.cbegin(), message.cend(), [](QChar c) { return c.unicode() <= 0xff; });
    // encode() returns a lazy proxy; storing it in a QByteArray runs the conversion, and
    // hasError() knows the outcome only after that.
    QStringEncoder encoder(encoding);
    const QByteArray bytes = encoder.encode(message);
    return !encoder.hasError();
}

} // namespace

BarcodeSymbol BarcodeSymbol::encode(const Zentrin::Barcode &barcode)
{
    return encode(barcode.format(), barcode.messageEncoding(), barcode.message());
}

BarcodeSymbol BarcodeSymbol::encode(Zentrin::Barcode::Format format, const QString &messageEncoding,
                                    const QString &message)
{
    const auto symbology = traits(format);
    const auto encoding = textEncoding(messageEncoding);
    if (!symbology || !encoding || message.isEmpty() || !isEncodable(message, *encoding))
        return {};

    // The writer turns the characters into bytes of the character set it is given,
    // which we checked above can hold all of them.
    const auto characterSet
        = *encoding == QStringConverter::Latin1 ? ZXing::CharacterSet::ISO8859_1 : ZXing::CharacterSet::UTF8;
    ZXing::BitMatrix matrix;
    try {
        // The margin is 0 because the quiet zone is added below; a margin here would be counted
        // twice.
        matrix = ZXing::MultiFormatWriter(symbology->format)
                     .setEncoding(characterSet)
                     .setMargin(0)
                     .encode(message.toStdWString(), 0, 0);
    } catch (const std::exception &) {
        // Too long for the symbology, or characters it has no code for.
        return {};
    }
    if (matrix.width() <= 0 || matrix.height() <= 0)
        return {};

    const int quiet = symbology->quietZone;
    const int rows = symbology->linear ? 1 : matrix.height();
    // A QR matrix of 21 by 21 with a quiet zone of 4 becomes 29 by 29. A linear matrix 68 wide
    // with a quiet zone of 10 becomes 88 by 1, with no white above or below.
    QImage modules(matrix.width() + 2 * quiet, rows + (symbology->linear ? 0 : 2 * quiet), QImage::Format_Grayscale8);
    // A new QImage holds uninitialised pixels; the fill also makes the quiet zone, as the loop
    // writes only black modules.
    modules.fill(0xff);
    const int top = symbology->linear ? 0 : quiet;
    for (int y = 0; y < rows; ++y) {
        uchar *line = modules.scanLine(y + top);
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y))
                line[x + quiet] = 0;
        }
    }
    BarcodeSymbol symbol;
    symbol.m_modules = modules;
    symbol.m_linear = symbology->linear;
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
