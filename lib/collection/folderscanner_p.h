#ifndef ZENTRIN_COLLECTION_FOLDERSCANNER_P_H
#define ZENTRIN_COLLECTION_FOLDERSCANNER_P_H

#include "packagefile_p.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Zentrin {

// A file of the folder that is new, changed or gone since the scan's snapshot.
struct ScannedFile
{
    QString fileName;
    // In the snapshot; invalid for a file that is new.
    FileStamp seen;
    // When read; invalid for a file that is gone.
    FileStamp stamp;
    std::vector<LoadedPass> passes;
    // Why a file that is there holds no pass.
    QString error;
};

struct ScanBatch
{
    std::vector<ScannedFile> files;
    int filesRead = 0;
    int filesToRead = 0;
    bool last = false;
    // A file changed while it was read: left out, for a scan after this one.
    bool unsettled = false;
};

// Compares a folder with what the collection has seen of it, and reads what changed,
// on a thread of Qt's global thread pool: its threads outlive a scan, so a listing does
// not wait for a new thread to be scheduled.
class FolderScanner
{
public:
    using Delivery = std::function<void(std::shared_ptr<ScanBatch>)>;

    explicit FolderScanner(QObject *receiver);
    ~FolderScanner();

    // Starts a scan of the "*.pkpass" and "*.pkpasses" files; others (temporary and
    // hidden files) are not looked at. Its batches reach `deliver` on the receiver's
    // thread in order, the first one small so that the first passes come soon.
    // Cancels the scan before. Passes are loaded for `languages`, as loadPackage() does.
    void scan(const QString &folder, const QHash<QString, FileStamp> &snapshot, const QStringList &languages,
              Delivery deliver);
    void cancel();

private:
    // Shared with the running scan, which may outlive the scanner by a file.
    struct Link
    {
        QMutex mutex;
        // Null once the scanner is gone. Both guarded by the mutex.
        QObject *receiver = nullptr;
        quint64 generation = 0;

        bool isCurrent(quint64 scan)
        {
            const QMutexLocker locker(&mutex);
            return generation == scan;
        }
        quint64 next()
        {
            const QMutexLocker locker(&mutex);
            return ++generation;
        }
    };
    std::shared_ptr<Link> m_link;
};

} // namespace Zentrin

#endif
