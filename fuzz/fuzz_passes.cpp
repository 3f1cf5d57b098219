// Opens the input as a multi-pass bundle and reads every entry.
#include <zentrin/passes.h>

#include "fuzzsupport.h"

#include <memory>

using namespace Zentrin;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietEnglishProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::unique_ptr<Passes> bundle(Passes::fromData(FuzzSupport::bytes(data, size)));
    if (!bundle)
        return 0;

    // Kept past the move below, as the list the new owner must report.
    const QStringList names = bundle->entries();
    for (const QString &name : names)
        bundle->passData(name);
    // These two names do not come from entries(), so they also try names the bundle may not hold.
    bundle->passData(QString());
    bundle->passData(QStringLiteral("pass.json"));

    Passes moved(std::move(*bundle));
    // A moved-from bundle must still answer calls, with no entries.
    if (!bundle->entries().isEmpty() || moved.entries() != names)
        __builtin_trap();
    // constLast() needs a non-empty list.
    if (!names.isEmpty())
        moved.passData(names.constLast());
    return 0;
}
