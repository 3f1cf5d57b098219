#include "barcode_p.h"

namespace Zentrin {

Barcode::Barcode()
    : Barcode(QJsonObject(), nullptr)
{ }

Barcode::Barcode(const QJsonObject &obj, const Pass *pass)
    : d(new BarcodePrivate(pass, obj))
{ }

Barcode::Barcode(const Barcode &other) = default;
Barcode::Barcode(Barcode &&other) noexcept = default;
Barcode &Barcode::operator=(const Barcode &other) = default;
Barcode &Barcode::operator=(Barcode &&other) noexcept = default;
Barcode::~Barcode() = default;

QString Barcode::alternativeText() const
{
    if (!d->pass)
        return {};
    return PassPrivate::get(d->pass)->localizedMessage(d->obj.value(QLatin1String("altText")).toString());
}

Barcode::Format Barcode::format() const
{
    static constexpr std::pair<const char *, Format> names[] = {
        { "PKBarcodeFormatQR", QR },
        { "PKBarcodeFormatPDF417", PDF417 },
        { "PKBarcodeFormatAztec", Aztec },
        { "PKBarcodeFormatCode128", Code128 },
    };
    const QString value = d->obj.value(QLatin1String("format")).toString();
    for (const auto &[name, format] : names) {
        if (value == QLatin1String(name))
            return format;
    }
    return Invalid;
}

QString Barcode::message() const
{
    return d->obj.value(QLatin1String("message")).toString();
}

QString Barcode::messageEncoding() const
{
    return d->obj.value(QLatin1String("messageEncoding")).toString();
}

} // namespace Zentrin
