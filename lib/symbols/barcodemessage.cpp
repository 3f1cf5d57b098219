#include "barcodemessage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <memory>

namespace {

struct ConverterCloser
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter for an IANA name or alias only: ICU also knows names of its own
// (and options after a comma) that the pass format does not allow.
Converter converterNamed(const QString &name)
{
    const bool printable
        = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
    if (!printable)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const char *converterName = ucnv_getCanonicalName(name.toLatin1().constData(), "IANA", &status);
    if (U_FAILURE(status) || !converterName)
        return {};
    Converter converter(ucnv_open(converterName, &status));
    if (U_FAILURE(status) || !converter)
        return {};
    // Stop at the first character the character set has no bytes for, instead of
    // writing its substitute.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    return converter;
}

// A name that is no character set's (empty, misspelt, or ICU's own) leaves the
// message in the format's default, as scanners read a symbol without an ECI marker.
Converter converterFor(const QString &encodingName)
{
    if (Converter named = converterNamed(encodingName))
        return named;
    return converterNamed(QStringLiteral("ISO-8859-1"));
}

} // namespace

bool isCharacterSetName(const QString &encodingName)
{
    return converterNamed(encodingName) != nullptr;
}

std::optional<QByteArray> barcodeMessageBytes(const QString &message, const QString &encodingName)
{
    const Converter converter = converterFor(encodingName);
    if (!converter)
        return std::nullopt;
    // Every character set writes at least one byte for each character.
    if (message.size() > 2 * largestBarcodeMessage)
        return std::nullopt;
    static_assert(sizeof(UChar) == sizeof(QChar));
    const auto *source = reinterpret_cast<const UChar *>(message.utf16());
    const auto sourceLength = int32_t(message.size());

    // A first pass measures the bytes without writing them.
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), nullptr, 0, source, sourceLength, &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
        return std::nullopt;
    if (length > largestBarcodeMessage)
        return std::nullopt;

    QByteArray bytes(length, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter.get());
    const int32_t written = ucnv_fromUChars(converter.get(), bytes.data(), length, source, sourceLength, &status);
    if (U_FAILURE(status) || written != length)
        return std::nullopt;
    return bytes;
}
