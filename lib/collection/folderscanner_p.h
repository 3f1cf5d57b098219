#ifndef ZENTRIN_COLLECTION_FOLDERSCANNER_P_H
#define ZENTRIN_COLLECTION_FOLDERSCANNER_P_H

#include "packagefile_p.h"

#include <QHash>
#include <QString>
#include <QThread>

#include <atomic>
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
};

// Compares a folder with what the collection has seen of it, and reads what changed,
// on a thread of its own.
class FolderScanner
{
public:
    using Delivery = std::function<void(std::shared_ptr<ScanBatch>)>;

    // The names a collection reads; others (temporary and hidden files) are not looked at.
    static const QStringList nameFilters;

    explicit FolderScanner(QObject *receiver);
    ~FolderScanner();

    // Starts a scan; its batches reach `deliver` on the receiver's thread in order, the
    // first ones small so that the first passes come soon. Cancels the scan before.
    void scan(const QString &folder, const QHash<QString, FileStamp> &snapshot, Delivery deliver);
    void cancel();

private:
    QObject *m_receiver;
    QThread m_thread;
    std::unique_ptr<QObject> m_worker;
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
};

} // namespace Zentrin

#endif
