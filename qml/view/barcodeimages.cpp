/*
 * Answers questions about a barcode by encoding it when asked; no result is kept between calls.
 */
#include "barcodeimages.h"

#include "barcodeimageprovider.h"
#include "barcodesymbol.h"

bool BarcodeImages::canDraw(const Zentrin::Barcode &barcode) const
{
    return !BarcodeSymbol::encode(barcode).isNull();
}

QSize BarcodeImages::modules(const Zentrin::Barcode &barcode) const
{
    return BarcodeSymbol::encode(barcode).moduleSize();
}

QUrl BarcodeImages::source(const Zentrin::Barcode &barcode, int pixelWidth, int pixelHeight) const
{
    // The size checks come first because canDraw encodes the whole symbol.
    if (pixelWidth <= 0 || pixelHeight <= 0 || !canDraw(barcode))
        return {};
    return BarcodeImageProvider::source(barcode, QSize(pixelWidth, pixelHeight));
}
