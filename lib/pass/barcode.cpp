/*
 * Reads a barcode's members from its JSON object on each call. Only the alternative text goes
 * through the pass's message catalog; the message and its encoding are returned untranslated.
 * format() and symbology() map the same JSON name through separate tables, of which the second
 * knows more names.
 */
#include "barcode_p.h"
#include "sharedempty_p.h"

namespace Zentrin {

Barcode::Barcode()
    : d(sharedEmpty<BarcodePrivate>())
{ }

Barcode::Barcode(const QJsonObject &obj, const Pass *pass)
    : d(new BarcodePrivate(pass, obj))
{ }

Barcode::Barcode(const Barcode &other) = default;
// A moved-from value reads as a default-constructed one.
Barcode::Barcode(Barcode &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

Barcode &Barcode::operator=(const Barcode &other) = default;

Barcode &Barcode::operator=(Barcode &&other) noexcept
{
    // Going through a temporary leaves other empty, and keeps the value when a barcode is moved
    // onto itself: the swap brings it back.
    Barcode moved(std::move(other));
    swap(moved);
    return *this;
}
Barcode::~Barcode() = default;

QString Barcode::alternativeText() const
{
    // Without a pass there is no catalog to translate with.
    if (!d->pass)
        return {};
    return PassPrivate::get(d->pass)->localizedMessage(stringMember(d->obj, "altText"));
}

Barcode::Format Barcode::format() const
{
    static constexpr std::pair<const char *, Format> names[] = {
        { "PKBarcodeFormatQR", QR },
        { "PKBarcodeFormatPDF417", PDF417 },
        { "PKBarcodeFormatAztec", Aztec },
        { "PKBarcodeFormatCode128", Code128 },
    };
    // Names outside these four give Invalid, even those symbology() knows: PKBarcodeFormatEAN13 is
    // Invalid here and EAN13 there.
    return enumFromName(stringMember(d->obj, "format"), names, Invalid);
}

BarcodeSymbology Barcode::symbology() const
{
    static constexpr std::pair<const char *, BarcodeSymbology> names[] = {
        { "PKBarcodeFormatQR", BarcodeSymbology::QR },         { "PKBarcodeFormatPDF417", BarcodeSymbology::PDF417 },
        { "PKBarcodeFormatAztec", BarcodeSymbology::Aztec },   { "PKBarcodeFormatCode128", BarcodeSymbology::Code128 },
        { "PKBarcodeFormatCode39", BarcodeSymbology::Code39 }, { "PKBarcodeFormatCodabar", BarcodeSymbology::Codabar },
        { "PKBarcodeFormatEAN13", BarcodeSymbology::EAN13 },   { "PKBarcodeFormatI2of5", BarcodeSymbology::ITF },
    };
    return enumFromName(stringMember(d->obj, "format"), names, BarcodeSymbology::Unknown);
}

QString Barcode::message() const
{
    return stringMember(d->obj, "message");
}

QString Barcode::messageEncoding() const
{
    return stringMember(d->obj, "messageEncoding");
}

} // namespace Zentrin
