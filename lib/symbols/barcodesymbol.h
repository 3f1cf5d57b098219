#ifndef ZENTRIN_VIEW_BARCODESYMBOL_H
#define ZENTRIN_VIEW_BARCODESYMBOL_H

#include <zentrin/barcode.h>

#include <QImage>
#include <QSize>
#include <QString>

// One barcode encoded into modules, with the quiet zone its format needs. The symbol
// holds exactly the message's bytes in its encoding, with no ECI marker: scanners get
// the bytes the issuer wrote. Encoding happens once; rendering at any size only scales.
class BarcodeSymbol
{
public:
    // Null when the symbology is not one we draw or the message cannot be written in its
    // encoding (ISO-8859-1 for a name of none we know) or format (show it as text).
    static BarcodeSymbol encode(Zentrin::BarcodeSymbology symbology, const QString &messageEncoding,
                                const QString &message);
    static BarcodeSymbol encode(const Zentrin::Barcode &barcode);

    bool isNull() const { return m_modules.isNull(); }
    // Modules per side, the quiet zone included.
    QSize moduleSize() const { return m_modules.size(); }
    // Black modules on white, scaled by a whole factor and centred in an image of the
    // given size, so that every module keeps the same width. A linear symbol fills the
    // height. An image too small for one pixel per module grows to fit the symbol.
    QImage render(QSize pixelSize) const;

private:
    QImage m_modules; // one pixel per module, 8-bit grey
    bool m_linear = false;
};

#endif
