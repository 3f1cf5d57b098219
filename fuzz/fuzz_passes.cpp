// Opens the input as a multi-pass bundle and reads every entry, and the region of each
// that claims one: it must lie inside the input and hold what the entry reads as.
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
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    std::unique_ptr<Passes> bundle(Passes::fromData(bytes));
    if (!bundle)
        return 0;

    const QStringList names = bundle->entries();
    for (const QString &name : names) {
        const QByteArray entry = bundle->passData(name);
        qint64 offset = -1;
        qint64 length = -1;
        if (!bundle->entryRegion(name, &offset, &length))
            continue;
        if (offset < 0 || length < 0 || offset > bytes.size() || length > bytes.size() - offset)
            __builtin_trap();
        // A member that fails its checksum reads as nothing; its region is its stored bytes.
        if (!entry.isEmpty() && bytes.mid(offset, length) != entry)
            __builtin_trap();
    }
    bundle->passData(QString());
    bundle->passData(QStringLiteral("pass.json"));

    Passes moved(std::move(*bundle));
    if (!bundle->entries().isEmpty() || moved.entries() != names)
        __builtin_trap();
    if (!names.isEmpty())
        moved.passData(names.constLast());
    return 0;
}
