#ifndef ZENTRIN_FORMAT_FIELDFORMATTER_P_H
#define ZENTRIN_FORMAT_FIELDFORMATTER_P_H

#include <zentrin/fieldformatter.h>

#include "datadetectors_p.h"
#include "localeformats_p.h"
#include "textspans_p.h"

#include <QJsonValue>

#include <memory>

namespace Zentrin {

// What a value is and how its field asks for it to be shown, in plain terms.
struct ValueRequest
{
    // A string (translated, as written) or a number; anything else shows as nothing.
    QJsonValue value;
    // The value is an "attributedValue", read as markup.
    bool markup = false;
    bool isDate = false;
    DatePart date = DatePart::None;
    DatePart time = DatePart::None;
    bool relative = false;
    bool ignoresTimeZone = false;
    NumberKind numberKind = NumberKind::Plain;
    QString currencyCode;
    DataDetection detection;
};

class FieldFormatterPrivate
{
public:
    explicit FieldFormatterPrivate(const QLocale &locale)
        : formats(std::make_unique<LocaleFormats>(locale))
    { }

    TextSpans spans(const ValueRequest &request);
    ValueRequest request(const Field &field, FieldFormatter::Side side, bool forRichText) const;

    std::unique_ptr<LocaleFormats> formats;
    LinkDetector detector;
    QTimeZone zone;
    QDateTime referenceTime;
};

} // namespace Zentrin

#endif
