#include "folderscanner_p.h"

#include <zentrin/passcollection.h>

#include <QDir>
#include <QDirIterator>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace Zentrin {

namespace {

// Batches grow from the first to the largest, so that the first rows come at once and
// the rest with few round trips through the receiver's event loop.
constexpr size_t firstBatchSize = 20;
constexpr size_t largestBatchSize = 128;

} // namespace

FolderScanner::FolderScanner(QObject *receiver)
    : m_link(std::make_shared<Link>())
{
    m_link->receiver = receiver;
}

FolderScanner::~FolderScanner()
{
    const QMutexLocker locker(&m_link->mutex);
    m_link->receiver = nullptr;
    ++m_link->generation;
}

void FolderScanner::cancel()
{
    m_link->next();
}

void FolderScanner::scan(const QString &folder, const QHash<QString, FileStamp> &snapshot, const QStringList &languages,
                         Delivery deliver)
{
    const std::shared_ptr<Link> link = m_link;
    const quint64 generation = link->next();
    QThread *receiverThread = link->receiver->thread();

    QThreadPool::globalInstance()->start([=] {
        const auto cancelled = [&] { return !link->isCurrent(generation); };
        const auto send = [&](std::shared_ptr<ScanBatch> batch) {
            const QMutexLocker locker(&link->mutex);
            if (!link->receiver || link->generation != generation)
                return;
            QMetaObject::invokeMethod(
                link->receiver,
                [link, generation, deliver, batch] {
                    // A batch of a scan cancelled after it was sent is dropped, passes and all.
                    if (link->isCurrent(generation))
                        deliver(batch);
                },
                Qt::QueuedConnection);
        };
        auto batch = std::make_shared<ScanBatch>();
        std::vector<std::pair<QString, FileStamp>> changed;
        QHash<QString, FileStamp> gone = snapshot;
        const QStringList fileNames = PassCollection::passFiles(folder);
        // A first listing reads every file: each is stamped just before it is read,
        // so that the first passes do not wait for a thousand stat calls.
        for (const QString &fileName : fileNames) {
            const FileStamp seen = gone.take(fileName);
            const FileStamp stamp = snapshot.isEmpty() ? FileStamp() : FileStamp::of(fileName);
            if (snapshot.isEmpty() || (stamp.isValid() && stamp != seen))
                changed.emplace_back(fileName, stamp);
        }
        for (auto it = gone.cbegin(); it != gone.cend(); ++it)
            batch->files.push_back({ it.key(), it.value(), {}, {}, {} });

        batch->filesToRead = int(changed.size());
        size_t batchSize = firstBatchSize;
        for (const auto &[fileName, stamp] : changed) {
            if (cancelled())
                return;
            ScannedFile file;
            file.fileName = fileName;
            file.seen = snapshot.value(fileName);
            file.stamp = stamp.isValid() ? stamp : FileStamp::of(fileName);
            // A file gone since it was listed is left to the next scan.
            if (file.stamp.isValid())
                file.passes = loadPackageFile(file.fileName, languages, &file.error);
            for (const LoadedPass &loaded : file.passes)
                loaded.pass->moveToThread(receiverThread);
            // Bytes that do not load from a file that changed meanwhile are likely half
            // of a write in place, not a broken file.
            if (file.passes.empty() && file.stamp.isValid() && FileStamp::of(fileName) != file.stamp)
                batch->unsettled = true;
            else
                batch->files.push_back(std::move(file));
            ++batch->filesRead;
            if (batch->files.size() >= batchSize) {
                auto next = std::make_shared<ScanBatch>();
                next->filesRead = batch->filesRead;
                next->filesToRead = batch->filesToRead;
                send(std::move(batch));
                batch = std::move(next);
                batchSize = std::min(batchSize * 2, largestBatchSize);
            }
        }
        batch->last = true;
        send(std::move(batch));
    });
}

} // namespace Zentrin
