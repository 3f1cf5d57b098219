/*
 * Turns a symbology into its name by table index, so the table must follow the enumerators' order;
 * values beyond it give "Unknown".
 */
#include <zentrin/barcodesymbology.h>

#include <iterator>

namespace Zentrin {

QString symbologyName(BarcodeSymbology symbology)
{
    static const char *const names[]
        = { "Unknown", "QR", "PDF417", "Aztec", "Code128", "Code39", "Codabar", "EAN13", "ITF" };
    const size_t index = size_t(symbology);
    return QLatin1String(index < std::size(names) ? names[index] : names[0]);
}

} // namespace Zentrin
