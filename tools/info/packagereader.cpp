#include "packagereader.h"

#include "librarywarnings.h"

#include <zentrin/passes.h>

#include <QFile>

#include <algorithm>

using namespace Zentrin;

namespace {

const QString notAPass = QStringLiteral("not a pass package");
// Bundles are read whole; real ones hold a few passes, so a file far beyond that
// is refused instead of being read into memory.
constexpr qint64 maximumBundleSize = qint64(1) << 30;

PackageContents failure(const QString &reason)
{
    PackageContents contents;
    contents.problems.push_back({ QString(), reason });
    return contents;
}

} // namespace

PackageContents readPackage(const QString &fileName)
{
    LibraryWarnings warnings;
    if (Pass *pass = Pass::fromFile(fileName)) {
        PackageContents contents;
        contents.passes.push_back({ QString(), std::unique_ptr<Pass>(pass), warnings.messages(), QByteArray() });
        return contents;
    }

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failure(warnings.reason(file.errorString()));
    if (file.size() > maximumBundleSize)
        return failure(
            warnings.reason(QStringLiteral("not a pass package, and larger than the limit of %1 bytes for a bundle")
                                .arg(maximumBundleSize)));
    const std::unique_ptr<Passes> bundle(Passes::fromData(file.readAll()));
    const QStringList entries = bundle ? bundle->entries() : QStringList();
    // An archive with a root "pass.json" is a pass that failed to load, not a bundle.
    if (!bundle || entries.contains(QLatin1String("pass.json")))
        return failure(warnings.reason(notAPass));

    PackageContents contents;
    contents.isBundle = true;
    for (const QString &entry : entries) {
        LibraryWarnings entryWarnings;
        const QByteArray packageData = bundle->passData(entry);
        if (Pass *pass = Pass::fromData(packageData))
            contents.passes.push_back({ entry, std::unique_ptr<Pass>(pass), entryWarnings.messages(), packageData });
        else
            contents.problems.push_back({ entry, entryWarnings.reason(notAPass) });
    }
    // A ZIP archive of other things is neither a pass nor a bundle; a bundle whose
    // packages all fail still says so entry by entry.
    const bool namesPackages = std::any_of(entries.cbegin(), entries.cend(), [](const QString &entry) {
        return entry.endsWith(QLatin1String(".pkpass"));
    });
    if (contents.passes.empty() && !namesPackages)
        return failure(notAPass);
    return contents;
}
