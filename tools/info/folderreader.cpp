#include "folderreader.h"

#include <zentrin/passcollection.h>
#include <zentrin/passorder.h>

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <tuple>
#include <utility>

#include <malloc.h>

using namespace Zentrin;

namespace {

// Passes read while ordering are kept for their report while the heap stays within
// this budget, and up to this many; the others are read again when their turn comes.
// A kept pass holds its parsed pass.json, catalog and member names, no descriptor:
// pictures are read from the file.
constexpr size_t keptPassesHeapBudget = size_t(128) << 20;
constexpr size_t maximumPassesKept = 65536;

// What the process has allocated on the heap and not freed.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

FolderReader::FolderReader(const QString &folder)
{
    PassOrder order;
    // Every pass met, under its index in the order.
    std::vector<Place> passes;
    std::vector<std::pair<QString, QString>> identities;
    std::vector<Place> problems;
    // Pass type identifier and serial number to the pass that counts: a pair, as no
    // joined text tells "a" + "b\nc" from "a\nb" + "c". A pass file of its own wins over
    // an entry of a bundle, then the first by name, as in a collection.
    QHash<std::pair<QString, QString>, size_t> holders;
    const QStringList fileNames = PassCollection::passFiles(folder);
    for (const QString &fileName : fileNames) {
        PackageReader reader(fileName);
        PackageEntry loaded;
        for (int step = 0; reader.next(&loaded); ++step) {
            Place place { fileName, step, reader.isBundle(), loaded.problem, loaded.entry, {}, -1 };
            if (!loaded.pass) {
                problems.push_back(place);
                continue;
            }
            const std::pair<QString, QString> identity { loaded.pass->passTypeIdentifier(),
                                                         loaded.pass->serialNumber() };
            const auto holder = holders.constFind(identity);
            if (holder == holders.cend() || (passes[*holder].inBundle && !place.inBundle))
                holders.insert(identity, passes.size());
            order.add(*loaded.pass, fileName);
            // The entries of a bundle hold the bundle's bytes: they are read again.
            if (!place.inBundle && m_kept.size() < maximumPassesKept && heapInUse() < keptPassesHeapBudget) {
                place.kept = qsizetype(m_kept.size());
                m_kept.push_back(std::move(loaded));
            }
            passes.push_back(place);
            identities.push_back(identity);
        }
        if (!reader.failure().isEmpty())
            problems.push_back({ fileName, -1, false, reader.failure(), {}, {}, -1 });
    }
    std::vector<Place> duplicates;
    const QList<int> indexes = order.order();
    for (int index : indexes) {
        const size_t holder = holders.value(identities[size_t(index)]);
        if (holder == size_t(index)) {
            m_places.push_back(passes[holder]);
        } else {
            duplicates.push_back(passes[size_t(index)]);
            duplicates.back().duplicateOf = passes[holder].fileName;
            // A duplicate is only named, never reported.
            if (duplicates.back().kept >= 0)
                m_kept[size_t(duplicates.back().kept)] = PackageEntry();
            duplicates.back().kept = -1;
        }
    }
    std::sort(duplicates.begin(), duplicates.end(), [](const Place &a, const Place &b) {
        return std::tie(a.fileName, a.step) < std::tie(b.fileName, b.step);
    });
    m_places.insert(m_places.end(), duplicates.begin(), duplicates.end());
    m_places.insert(m_places.end(), problems.begin(), problems.end());
}

FolderReader::~FolderReader() = default;

bool FolderReader::next(PackageEntry *entry, QString *fileName, bool *inBundle)
{
    *entry = PackageEntry();
    if (m_next >= m_places.size())
        return false;
    const Place &place = m_places[m_next++];
    *fileName = place.fileName;
    *inBundle = place.inBundle;
    if (!place.problem.isEmpty() || !place.duplicateOf.isEmpty()) {
        entry->entry = place.entry;
        entry->problem = place.problem;
        entry->duplicateOf = place.duplicateOf;
        return true;
    }
    if (place.kept >= 0) {
        *entry = std::move(m_kept[size_t(place.kept)]);
        return true;
    }
    // The reader of the last file goes on when the step lies ahead, as it does for
    // the passes of a bundle met in their own order; else the file is opened again.
    if (!m_reader || m_readerFile != place.fileName || m_readerStep > place.step) {
        m_reader = std::make_unique<PackageReader>(place.fileName);
        m_readerFile = place.fileName;
        m_readerStep = 0;
    }
    while (m_readerStep <= place.step && m_reader->next(entry))
        ++m_readerStep;
    return true;
}
