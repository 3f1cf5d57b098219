#ifndef ZENTRIN_TESTS_BARCODEREADER_H
#define ZENTRIN_TESTS_BARCODEREADER_H

#include <zentrin/barcodesymbology.h>

#include <ZXing/ReadBarcode.h>

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// What a scanner reads from a barcode in a picture: the symbol's bytes as they are,
// before any character set is applied, whether an ECI marker named one, and the text
// the reader makes of the bytes. Tests that include this define ZX_USE_UTF8.
struct BarcodeReading
{
    QByteArray bytes;
    bool hasEci = false;
    QString text;
};

// The reader's format for a symbology; any format for one we do not draw.
inline ZXing::BarcodeFormats readerFormats(Zentrin::BarcodeSymbology symbology)
{
    using Zentrin::BarcodeSymbology;
    switch (symbology) {
    case BarcodeSymbology::QR:
        return ZXing::BarcodeFormat::QRCode;
    case BarcodeSymbology::PDF417:
        return ZXing::BarcodeFormat::PDF417;
    case BarcodeSymbology::Aztec:
        return ZXing::BarcodeFormat::Aztec;
    case BarcodeSymbology::Code128:
        return ZXing::BarcodeFormat::Code128;
    case BarcodeSymbology::Code39:
        return ZXing::BarcodeFormat::Code39;
    case BarcodeSymbology::Codabar:
        return ZXing::BarcodeFormat::Codabar;
    case BarcodeSymbology::EAN13:
        return ZXing::BarcodeFormat::EAN13;
    case BarcodeSymbology::ITF:
        return ZXing::BarcodeFormat::ITF;
    case BarcodeSymbology::Unknown:
        break;
    }
    return ZXing::BarcodeFormat::Any;
}

// The first barcode of those formats in the picture; none when the reader finds none.
inline std::optional<BarcodeReading> readBarcode(const QImage &picture, ZXing::BarcodeFormats formats,
                                                 ZXing::DecodeHints hints = {})
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints.setFormats(formats));
    if (!result.isValid())
        return std::nullopt;
    const ZXing::ByteArray &bytes = result.bytes();
    return BarcodeReading { QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())),
                            result.hasECI(), QString::fromStdString(result.text()) };
}

// What zbar's command-line reader finds in the picture: the symbol's bytes as they
// are, with only the symbology of that name (zbar's: "code128", "qrcode", "i25", ...)
// looked for. None when it finds nothing or cannot be run.
inline std::optional<QByteArray> readWithZbar(const QImage &picture, const char *symbology)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("scanned.png"));
    if (program.isEmpty() || !dir.isValid() || !picture.save(file, "PNG"))
        return std::nullopt;
    QProcess zbar;
    zbar.start(program,
               { QStringLiteral("--nodbus"), QStringLiteral("--quiet"), QStringLiteral("--raw"),
                 QStringLiteral("-Sbinary"), QStringLiteral("-Sdisable"),
                 QStringLiteral("-S%1.enable").arg(QLatin1String(symbology)), file });
    if (!zbar.waitForFinished(30000) || zbar.exitStatus() != QProcess::NormalExit || zbar.exitCode() != 0)
        return std::nullopt;
    return zbar.readAllStandardOutput();
}

#endif
