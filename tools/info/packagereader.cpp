#include "packagereader.h"

#include "librarywarnings.h"

#include <zentrin/passloader.h>

#include <algorithm>

using namespace Zentrin;

namespace {

// Real bundles hold a few passes; a file far beyond that is not taken for one.
constexpr qint64 maximumBundleSize = qint64(1) << 30;

} // namespace

PackageReader::PackageReader(const QString &fileName)
    : m_file(fileName)
{
    LibraryWarnings warnings;
    PassLoader loader;
    m_single.reset(loader.fromFileRegion(fileName));
    if (m_single) {
        m_singleWarnings = warnings.messages();
        return;
    }
    if (loader.error() == PassLoader::Error::CannotOpen) {
        m_failure = warnings.reason(loader.errorString());
        return;
    }
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_failure = warnings.reason(m_file.errorString());
        return;
    }
    // The loader's words, as the collection gives them for the same file.
    m_loaderFailure = loader.errorString();
    if (m_file.size() > maximumBundleSize) {
        m_failure = QStringLiteral("%1, and larger than the limit of %2 bytes for a bundle")
                        .arg(m_loaderFailure)
                        .arg(maximumBundleSize);
        return;
    }
    // An archive with a root "pass.json" is a pass that failed to load, not a bundle.
    const bool mayBeBundle
        = loader.error() == PassLoader::Error::NoPassJson || loader.error() == PassLoader::Error::BundleNotPass;
    if (!mayBeBundle || !openBundle())
        m_failure = m_loaderFailure;
}

PackageReader::~PackageReader() = default;

bool PackageReader::openBundle()
{
    const qint64 size = m_file.size();
    uchar *mapped = size > 0 ? m_file.map(0, size) : nullptr;
    if (!mapped)
        return false;
    m_bundle.reset(Passes::fromData(QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size)));
    if (!m_bundle)
        return false;
    m_entries = m_bundle->entries();
    m_namesPackages = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                  [](const QString &entry) { return entry.endsWith(QLatin1String(".pkpass")); });
    m_isBundle = m_namesPackages;
    return true;
}

bool PackageReader::next(PackageEntry *entry)
{
    *entry = PackageEntry();
    if (m_single) {
        entry->pass = std::move(m_single);
        entry->warnings = m_singleWarnings;
        return true;
    }
    if (!m_bundle)
        return false;
    if (m_isBundle && !m_heldProblems.empty()) {
        *entry = std::move(m_heldProblems.front());
        m_heldProblems.pop_front();
        return true;
    }
    return nextBundleEntry(entry);
}

bool PackageReader::nextBundleEntry(PackageEntry *entry)
{
    while (m_nextEntry < m_entries.size()) {
        PackageEntry loaded;
        loaded.entry = m_entries.at(m_nextEntry++);
        LibraryWarnings warnings;
        loaded.packageData = m_bundle->passData(loaded.entry);
        PassLoader loader;
        loaded.pass.reset(loader.fromData(loaded.packageData));
        if (loaded.pass) {
            loaded.warnings = warnings.messages();
        } else {
            loaded.problem = loader.errorString();
            loaded.packageData = QByteArray();
        }
        if (!m_isBundle && !loaded.pass) {
            m_heldProblems.push_back(std::move(loaded));
            continue;
        }
        if (!m_isBundle) {
            // The first pass shows it to be a bundle: the problems before it come first.
            m_isBundle = true;
            m_heldProblems.push_back(std::move(loaded));
            return next(entry);
        }
        *entry = std::move(loaded);
        return true;
    }
    // A ZIP archive of other things is neither a pass nor a bundle; a bundle whose
    // packages all fail has said so entry by entry.
    if (!m_isBundle)
        m_failure = m_loaderFailure;
    m_heldProblems.clear();
    return false;
}
