/*
 * Checks the barcode objects of a pass: the "barcodes" array first, then the single "barcode"
 * object, which allows fewer formats. Both go through one routine that works from the format name
 * to the text members, the character set, the message bytes and last a trial encoding of the
 * symbol. The text steps build on each other, so the routine returns at the first of them that
 * fails, while a bad format is reported without ending the checks.
 */
#include "checks_p.h"

#include "barcodemessage.h"
#include "barcodesymbol.h"

#include <zentrin/barcode.h>

#include <QJsonArray>

namespace Zentrin {

namespace {

using Type = QJsonValue::Type;

// What each linear symbology holds, for the message when a symbol cannot be made.
QString symbologyContent(BarcodeSymbology symbology)
{
    switch (symbology) {
    case BarcodeSymbology::Code128:
        return QStringLiteral("Code 128 holds ASCII characters only");
    case BarcodeSymbology::Code39:
        return QStringLiteral("Code 39 holds digits, capital letters, space and - . $ / + % only");
    case BarcodeSymbology::Codabar:
        return QStringLiteral("Codabar holds digits and - $ : / . + only");
    case BarcodeSymbology::EAN13:
        return QStringLiteral("EAN-13 holds 12 or 13 digits with a correct check digit");
    case BarcodeSymbology::ITF:
        return QStringLiteral("Interleaved 2 of 5 holds an even number of digits");
    // Symbologies without a case above get a reason of size, not of allowed characters.
    default:
        break;
    }
    return QStringLiteral("the message does not fit the largest symbol");
}

void checkBarcode(const QJsonObject &object, const QString &path, bool legacy, Findings &findings)
{
    const Barcode barcode(object, nullptr);
    const QString formatPlace = memberPath(path, QStringLiteral("format"));
    if (expectType(object, path, QStringLiteral("format"), Type::String, true, findings)) {
        const QString format = object.value(QLatin1String("format")).toString();
        // The finding quotes the JSON text itself, not what the Barcode made of it.
        if (barcode.symbology() == BarcodeSymbology::Unknown) {
            findings.add(Rules::BarcodeFormatUnknown, formatPlace,
                         QStringLiteral("%1 is %2, not a barcode format such as PKBarcodeFormatQR")
                             .arg(formatPlace, quoted(format)));
        } else if (legacy && (barcode.format() == Barcode::Invalid || barcode.format() == Barcode::Code128)) {
            // Reached only with a known symbology, so an Invalid format() here still belongs to a
            // recognised name; the legacy key refuses it just as it refuses Code128.
            findings.add(Rules::BarcodeLegacyFormat, formatPlace,
                         QStringLiteral("%1 is %2, but the legacy barcode key takes only PKBarcodeFormatQR, "
                                        "PKBarcodeFormatPDF417 and PKBarcodeFormatAztec")
                             .arg(formatPlace, quoted(format)));
        }
    }
    // Both calls run before either result is tested, so a barcode that lacks both members gets two
    // findings. Joining them with && would hide the second.
    const bool hasMessage = expectType(object, path, QStringLiteral("message"), Type::String, true, findings);
    const bool hasEncoding = expectType(object, path, QStringLiteral("messageEncoding"), Type::String, true, findings);
    expectType(object, path, QStringLiteral("altText"), Type::String, false, findings);
    if (!hasMessage || !hasEncoding)
        return;

    const QString encodingPlace = memberPath(path, QStringLiteral("messageEncoding"));
    // An empty name is caught here, since expectType accepts any string. Without a known character
    // set the message cannot be turned into bytes, hence the return.
    if (barcode.messageEncoding().isEmpty() || !isCharacterSetName(barcode.messageEncoding())) {
        findings.add(Rules::BarcodeEncodingUnknown, encodingPlace,
                     QStringLiteral("%1 is %2, not the IANA name of a character set such as iso-8859-1 or utf-8")
                         .arg(encodingPlace, quoted(barcode.messageEncoding())));
        return;
    }
    const QString messagePlace = memberPath(path, QStringLiteral("message"));
    // The result does not say why there are no bytes, so the one finding names both causes:
    // characters outside the set and too great a length.
    if (!barcodeMessageBytes(barcode.message(), barcode.messageEncoding())) {
        // What Wallet does with characters the set cannot hold is not documented.
        findings.add(Rules::BarcodeUnencodable, messagePlace,
                     QStringLiteral("%1 has characters that %2 cannot hold, or is longer than %3 bytes in it")
                         .arg(messagePlace, quoted(barcode.messageEncoding()))
                         .arg(largestBarcodeMessage));
        return;
    }
    // The symbol is made only to see whether it can be, then discarded. An unknown symbology is
    // skipped because the format was already reported above.
    if (barcode.symbology() != BarcodeSymbology::Unknown && BarcodeSymbol::encode(barcode).isNull()) {
        // One arg() call with four texts fills the markers in a single pass, so a "%1" inside the
        // pass's own message stays as it is.
        findings.add(Rules::BarcodeSymbologyContent, messagePlace,
                     QStringLiteral("%1 is %2, which cannot be drawn as %3: %4")
                         .arg(messagePlace, quoted(barcode.message()), symbologyName(barcode.symbology()),
                              symbologyContent(barcode.symbology())));
    }
}

} // namespace

void checkBarcodes(const PassJson &pass, Findings &findings)
{
    const QString barcodesKey = QStringLiteral("barcodes");
    // A missing key or another type gives an empty array and no finding here; checkKnownKeys
    // reports the wrong type.
    const QJsonArray barcodes = pass.object.value(barcodesKey).toArray();
    for (qsizetype i = 0; i < barcodes.size(); ++i) {
        const QString path = elementPath(barcodesKey, i);
        if (barcodes.at(i).isObject())
            checkBarcode(barcodes.at(i).toObject(), path, false, findings);
        else
            findings.add(Rules::ValueType, path,
                         QStringLiteral("%1 must be an object, not %2").arg(path, jsonTypeName(barcodes.at(i))));
    }
    // Checked even when "barcodes" is present, so a fault repeated in both is reported at both
    // places.
    const QJsonValue legacy = pass.object.value(QLatin1String("barcode"));
    if (legacy.isObject())
        checkBarcode(legacy.toObject(), QStringLiteral("barcode"), true, findings);
}

} // namespace Zentrin
