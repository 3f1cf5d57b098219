// Validates the input as a pass package, and as the catalog and the icon of an
// otherwise fixed package, so that the validator's own readers of "pass.strings" and of
// PNG chunks see the input directly.
#include <zentrin/passvalidator.h>

#include "fuzzsupport.h"
#include "packagebuilder.h"

using namespace Zentrin;

namespace {

void validate(const PassValidator &validator, const QByteArray &package)
{
    const ValidationReport report = validator.validate(package);
    // The bound on findings holds, and every finding says something.
    if (report.findings().size() > PassValidator::maximumFindings)
        __builtin_trap();
    for (const ValidationFinding &finding : report.findings()) {
        if (finding.code().isEmpty() || finding.message().isEmpty())
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (FuzzSupport::quietEnglishProcess(), true);
    Q_UNUSED(quiet);
    const QByteArray input = FuzzSupport::bytes(data, size);
    const PassValidator validator;
    validate(validator, input);

    PackageBuilder builder;
    builder.addPassJson(PackageBuilder::passObject("generic"))
        .addFile(QStringLiteral("icon.png"), input, PackageBuilder::Stored)
        .addFile(QStringLiteral("en.lproj/pass.strings"), QByteArray("\"a\" = \"b\";\n"))
        .addFile(QStringLiteral("de.lproj/pass.strings"), input);
    validate(validator, builder.build());
    return 0;
}
