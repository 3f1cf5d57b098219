/*
 * Reads a barcode's properties from its JSON object on each call, keeping no parsed copy. Only the
 * alternative text needs the pass, for its translations; the other getters work from the JSON
 * alone. A default barcode delegates to the main constructor with an empty object and no pass.
 */
#include "barcode_p.h"

namespace Zentrin {

Barcode::Barcode()
    : Barcode(QJsonObject(), nullptr)
{ }

Barcode::Barcode(const QJsonObject &obj, const Pass *pass)
    : d(new BarcodePrivate(pass, obj))
{ }

// Defaulted here because BarcodePrivate, which d points to, is a complete type in this file.
Barcode::Barcode(const Barcode &other) = default;
Barcode::Barcode(Barcode &&other) noexcept = default;
Barcode &Barcode::operator=(const Barcode &other) = default;
Barcode &Barcode::operator=(Barcode &&other) noexcept = default;
Barcode::~Barcode() = default;

QString Barcode::alternativeText() const
{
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
    // A missing or unknown format name falls back to Invalid.
    return enumFromName(stringMember(d->obj, "format"), names, Invalid);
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
