#ifndef ZENTRIN_INFO_PACKAGEREADER_H
#define ZENTRIN_INFO_PACKAGEREADER_H

#include <zentrin/pass.h>
#include <zentrin/passes.h>
#include <zentrin/regularfile.h>

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

// A pass read from a package file or a bundle entry, or why it could not be.
struct PackageEntry
{
    QString entry; // the member name inside a bundle, else empty
    std::unique_ptr<Zentrin::Pass> pass; // null when the entry is no pass
    QStringList warnings; // what the library logged although the load succeeded
    QByteArray packageData; // the entry's bytes inside a bundle (shared with the pass), else null
    QString problem; // why there is no pass
    QString duplicateOf; // in a folder: the file that holds the same pass, which counts instead
};

// Reads a pass package or a bundle of them, one pass at a time: next() frees the
// entry it was given before loading the next one. A file is a bundle when it is not
// a pass itself, is a ZIP archive without a root "pass.json", and holds passes.
// A pass file's pass keeps no descriptor open: it reads its pictures from the file
// when asked. A bundle is read from a mapping of its file, not copied into memory.
class PackageReader
{
public:
    explicit PackageReader(const QString &fileName);
    ~PackageReader();
    PackageReader(const PackageReader &) = delete;
    PackageReader &operator=(const PackageReader &) = delete;

    // Replaces `entry` with the next pass or problem; false after the last.
    bool next(PackageEntry *entry);
    // True once the file has shown itself a bundle (it may still hold no pass that loads).
    bool isBundle() const { return m_isBundle; }
    // Why the whole file is neither a pass nor a bundle; valid when next() returned
    // false, empty when the file is one.
    QString failure() const { return m_failure; }

private:
    bool openBundle();
    bool nextBundleEntry(PackageEntry *entry);

    QString m_failure;
    // Why the file did not load as a pass, for a file that is no bundle either.
    QString m_loaderFailure;
    std::unique_ptr<Zentrin::Pass> m_single;
    QStringList m_singleWarnings;
    Zentrin::RegularFile m_file;
    std::unique_ptr<Zentrin::Passes> m_bundle;
    QStringList m_entries;
    qsizetype m_nextEntry = 0;
    bool m_isBundle = false;
    bool m_namesPackages = false;
    // Problems of a bundle that names no ".pkpass" members, held until a pass shows
    // it to be a bundle after all.
    std::deque<PackageEntry> m_heldProblems;
};

#endif
