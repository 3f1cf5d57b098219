// Reads the input as the "pass.strings" of a pass's English catalog and looks up
// every translatable text of a fixed "pass.json".
#include <zentrin/pass.h>

#include "fuzzsupport.h"
#include "rawzip.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

using namespace Zentrin;

namespace {

QByteArray passJson()
{
    const auto field = [](const char *key, const char *label, const char *value, const char *changeMessage) {
        return QJsonObject { { QStringLiteral("key"), QLatin1String(key) },
                             { QStringLiteral("label"), QLatin1String(label) },
                             { QStringLiteral("value"), QLatin1String(value) },
                             { QStringLiteral("changeMessage"), QLatin1String(changeMessage) } };
    };
    const QJsonObject generic {
        { QStringLiteral("primaryFields"), QJsonArray { field("a", "label", "value", "change %@") } },
        { QStringLiteral("backFields"), QJsonArray { field("b", "terms", "text", "%@"), field("c", "", "", "") } }
    };
    const QJsonObject barcode { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                { QStringLiteral("message"), QStringLiteral("123") },
                                { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") },
                                { QStringLiteral("altText"), QStringLiteral("alt") } };
    const QJsonObject object { { QStringLiteral("formatVersion"), 1 },
                               { QStringLiteral("description"), QStringLiteral("description") },
                               { QStringLiteral("logoText"), QStringLiteral("logo") },
                               { QStringLiteral("barcodes"), QJsonArray { barcode } },
                               { QStringLiteral("generic"), generic } };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietEnglishProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built on the first call and kept, since this member is the same for every input; only the
    // catalog changes between runs.
    static const RawZip::Member passJsonMember = RawZip::stored("pass.json", passJson());
    // The fuzz input becomes the whole English catalog, unchanged. The en.lproj folder matches the
    // English default locale set in LLVMFuzzerInitialize(), so the lookups below are meant to
    // reach these bytes.
    const QByteArray package = RawZip()
                                   .add(passJsonMember)
                                   .add(RawZip::stored("en.lproj/pass.strings", FuzzSupport::bytes(data, size)))
                                   .build();
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    // The trap ends the process, which libFuzzer records as a crash together with the input that
    // caused it.
    if (!pass)
        __builtin_trap(); // the catalog never decides whether a pass loads

    pass->logoText();
    // fields() walks backFields before primaryFields, so the keys come as b, c, a.
    const QList<Field> fields = pass->fields();
    for (const Field &field : fields) {
        field.label();
        // value() translates first and parses the result as an ISO date afterwards. A catalog that
        // maps "value" to "2024-05-01" therefore turns this text into a date and sends
        // valueDisplayString() down its date branch.
        field.value();
        field.valueDisplayString();
        // The translated message has each %@ replaced by the display string, so the catalog can
        // drop the placeholder or repeat it.
        field.changeMessage();
    }
    const QList<Barcode> barcodes = pass->barcodes();
    for (const Barcode &barcode : barcodes)
        barcode.alternativeText();
    return 0;
}
