#ifndef ZENTRIN_BARCODESYMBOLOGY_H
#define ZENTRIN_BARCODESYMBOLOGY_H

#include <zentrin/zentrin_export.h>

#include <QMetaType>
#include <QString>

namespace Zentrin {

/*!
    The symbology a barcode of a pass asks for, from Barcode::symbology(). Unlike
    Barcode::format(), it knows the newer one-dimensional symbologies too:

    \code
    if (barcode.symbology() == Zentrin::BarcodeSymbology::EAN13)
        drawLinear(barcode.message());
    \endcode
*/
enum class BarcodeSymbology {
    Unknown, //!< absent or not a known "format" name
    QR, //!< "PKBarcodeFormatQR"
    PDF417, //!< "PKBarcodeFormatPDF417"
    Aztec, //!< "PKBarcodeFormatAztec"
    Code128, //!< "PKBarcodeFormatCode128"
    Code39, //!< "PKBarcodeFormatCode39"
    Codabar, //!< "PKBarcodeFormatCodabar"
    EAN13, //!< "PKBarcodeFormatEAN13"
    ITF, //!< written "PKBarcodeFormatI2of5" (Interleaved 2 of 5)
};

//! The enumerator's name: "QR", "EAN13", "ITF"; "Unknown" for values outside the range.
ZENTRIN_EXPORT QString symbologyName(BarcodeSymbology symbology);

} // namespace Zentrin

Q_DECLARE_METATYPE(Zentrin::BarcodeSymbology)

#endif
