#ifndef ZENTRIN_VIEW_BARCODEMESSAGE_H
#define ZENTRIN_VIEW_BARCODEMESSAGE_H

#include <QByteArray>
#include <QString>

#include <optional>

// No symbol of any format holds more bytes than this; longer messages are not converted.
constexpr qsizetype largestBarcodeMessage = 4096;

// The bytes a barcode holds: the message in the character set named by its IANA name,
// ISO-8859-1 when the name is empty or no IANA name of a character set we convert to.
// None when the message has a character (or a lone surrogate) that the character set
// cannot hold, or when the bytes would exceed largestBarcodeMessage.
std::optional<QByteArray> barcodeMessageBytes(const QString &message, const QString &encodingName);

// Whether the name is the IANA name or alias of a character set we convert to.
bool isCharacterSetName(const QString &encodingName);

#endif
