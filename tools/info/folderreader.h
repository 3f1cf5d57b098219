#ifndef ZENTRIN_INFO_FOLDERREADER_H
#define ZENTRIN_INFO_FOLDERREADER_H

#include "packagereader.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The passes of a folder in the order of the collection's list: every file a
// collection reads is read to note each pass's place, and the passes are handed out in
// that order. A pass file's pass is kept from that reading while a budget allows (it
// holds no descriptor and reads its pictures from the file); the others, and the
// entries of bundles, are read again when their turn comes. Of several passes with the same
// identity a pass file of its own counts before an entry of a bundle, then the first
// by file name, as in a collection; the others come after the passes as duplicates
// (PackageEntry::duplicateOf), and what does not load after them as problems.
class FolderReader
{
public:
    explicit FolderReader(const QString &folder);
    ~FolderReader();
    FolderReader(const FolderReader &) = delete;
    FolderReader &operator=(const FolderReader &) = delete;

    // Replaces `entry` with the next pass or problem, and `fileName` with the file that
    // holds it; false after the last.
    bool next(PackageEntry *entry, QString *fileName, bool *inBundle);

private:
    // Where a pass or problem was met: the file, and how many steps of its reader.
    struct Place
    {
        QString fileName;
        int step;
        bool inBundle;
        QString problem; // for a problem found on the first reading
        QString entry;
        QString duplicateOf; // the file that holds the same pass
        qsizetype kept; // the index of the pass in m_kept, or -1 when it is read again
    };

    std::vector<Place> m_places;
    std::vector<PackageEntry> m_kept;
    size_t m_next = 0;
    std::unique_ptr<PackageReader> m_reader;
    QString m_readerFile;
    int m_readerStep = 0;
};

#endif
