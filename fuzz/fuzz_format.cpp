// Reads the input as one field for the formatter: its first byte picks the keys
// (value or attributedValue, date, time and number styles, relative dates, the
// time zone rule, a currency, detectors), the rest is the value's text in UTF-8, or
// for numbers the first eight bytes of a double. Each result must stay in its bounds.
#include <zentrin/field.h>
#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>

#include "fuzzsupport.h"
#include "packagebuilder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <cmath>
#include <cstring>
#include <memory>

using namespace Zentrin;

namespace {

const Pass &fieldOwner()
{
    static const std::unique_ptr<Pass> pass(
        Pass::fromData(PackageBuilder::package(PackageBuilder::passObject("generic"))));
    return *pass;
}

QJsonObject fieldFor(uint8_t keys, const QByteArray &rest)
{
    static const char *const styles[]
        = { "PKDateStyleNone", "PKDateStyleShort", "PKDateStyleMedium", "PKDateStyleFull" };
    static const char *const numberStyles[]
        = { "PKNumberStyleDecimal", "PKNumberStylePercent", "PKNumberStyleScientific", "PKNumberStyleSpellOut" };
    QJsonObject field { { QStringLiteral("key"), QStringLiteral("f") } };
    QJsonValue value = QString::fromUtf8(rest);
    if (keys & 0x80) {
        double number = 0;
        std::memcpy(&number, rest.leftJustified(sizeof number, '\0').constData(), sizeof number);
        // JSON has no NaN or infinity.
        value = std::isfinite(number) ? number : 0.0;
        field.insert(QStringLiteral("numberStyle"), QLatin1String(numberStyles[keys & 3]));
        if (keys & 4)
            field.insert(QStringLiteral("currencyCode"), keys & 8 ? QStringLiteral("BHD") : QStringLiteral("JPY"));
    } else {
        if (keys & 1)
            field.insert(QStringLiteral("dateStyle"), QLatin1String(styles[(keys >> 1) & 3]));
        if (keys & 8)
            field.insert(QStringLiteral("timeStyle"), QLatin1String(styles[(keys >> 4) & 3]));
        if (keys & 0x40)
            field.insert(QStringLiteral("isRelative"), true);
        if (keys & 0x20)
            field.insert(QStringLiteral("ignoresTimeZone"), true);
        if (keys & 0x10)
            field.insert(QStringLiteral("dataDetectorTypes"),
                         QJsonArray { QStringLiteral("PKDataDetectorTypePhoneNumber") });
    }
    field.insert((keys & 0x44) == 0x44 ? QStringLiteral("attributedValue") : QStringLiteral("value"), value);
    return field;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietEnglishProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const FieldFormatter german = [] {
        FieldFormatter formatter(QLocale(QLocale::German, QLocale::Germany));
        formatter.setTimeZone(QTimeZone("Europe/Berlin"));
        formatter.setReferenceTime(QDateTime(QDate(2024, 7, 3), QTime(6, 0), Qt::UTC));
        return formatter;
    }();
    const Field field(fieldFor(data[0], FuzzSupport::bytes(data + 1, size - 1)), &fieldOwner());
    if (german.text(field).size() > FieldFormatter::maximumTextLength
        || german.richText(field, FieldFormatter::Side::Back).size() > FieldFormatter::maximumRichTextLength)
        __builtin_trap();
    return 0;
}
