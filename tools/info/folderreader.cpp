#include "folderreader.h"

#include <zentrin/passcollection.h>
#include <zentrin/passorder.h>

#include <QFileInfo>
#include <QHash>

#include <utility>

using namespace Zentrin;

FolderReader::FolderReader(const QString &folder)
{
    PassOrder order;
    std::vector<Place> passes;
    std::vector<Place> problems;
    // Pass type identifier and serial number to the file that holds the pass: a pair, as
    // no joined text tells "a" + "b\nc" from "a\nb" + "c".
    QHash<std::pair<QString, QString>, QString> holders;
    const QStringList fileNames = PassCollection::passFiles(folder);
    for (const QString &fileName : fileNames) {
        PackageReader reader(fileName);
        PackageEntry loaded;
        for (int step = 0; reader.next(&loaded); ++step) {
            Place place { fileName, step, reader.isBundle(), loaded.problem, loaded.entry };
            if (!loaded.pass) {
                problems.push_back(place);
                continue;
            }
            const std::pair<QString, QString> identity { loaded.pass->passTypeIdentifier(),
                                                         loaded.pass->serialNumber() };
            if (const QString holder = holders.value(identity); !holder.isEmpty()) {
                place.problem = QStringLiteral("the same pass as %1").arg(QFileInfo(holder).fileName());
                problems.push_back(place);
                continue;
            }
            holders.insert(identity, fileName);
            order.add(*loaded.pass, fileName);
            passes.push_back(place);
        }
        if (!reader.failure().isEmpty())
            problems.push_back({ fileName, -1, false, reader.failure(), {} });
    }
    const QList<int> indexes = order.order();
    for (int index : indexes)
        m_places.push_back(passes[size_t(index)]);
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
    if (!place.problem.isEmpty()) {
        entry->entry = place.entry;
        entry->problem = place.problem;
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
