#include "folderscanner_p.h"

#include <QDir>
#include <QFileInfo>

namespace Zentrin {

namespace {

// Batches grow from the first to the largest, so that the first rows come at once and
// the rest with few round trips through the receiver's event loop.
constexpr size_t firstBatchSize = 8;
constexpr size_t largestBatchSize = 64;

} // namespace

const QStringList FolderScanner::nameFilters = { QStringLiteral("*.pkpass"), QStringLiteral("*.pkpasses") };

FolderScanner::FolderScanner(QObject *receiver)
    : m_receiver(receiver)
    , m_worker(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("Zentrin pass collection"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

FolderScanner::~FolderScanner()
{
    cancel();
    m_thread.quit();
    m_thread.wait();
}

void FolderScanner::cancel()
{
    ++*m_generation;
}

void FolderScanner::scan(const QString &folder, const QHash<QString, FileStamp> &snapshot, Delivery deliver)
{
    const quint64 generation = ++*m_generation;
    const auto current = m_generation;
    QObject *receiver = m_receiver;
    QThread *receiverThread = receiver->thread();

    QMetaObject::invokeMethod(m_worker.get(), [=] {
        const auto cancelled = [&] { return *current != generation; };
        const auto send = [&](std::shared_ptr<ScanBatch> batch) {
            QMetaObject::invokeMethod(
                receiver,
                [current, generation, deliver, batch] {
                    // A batch of a scan cancelled after it was sent is dropped, passes and all.
                    if (*current == generation)
                        deliver(batch);
                },
                Qt::QueuedConnection);
        };

        auto batch = std::make_shared<ScanBatch>();
        QList<QFileInfo> changed;
        QHash<QString, FileStamp> gone = snapshot;
        const QFileInfoList entries = QDir(folder).entryInfoList(nameFilters, QDir::Files, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString fileName = entry.absoluteFilePath();
            const FileStamp seen = gone.take(fileName);
            if (seen != FileStamp { entry.size(), entry.lastModified() })
                changed.append(entry);
        }
        for (auto it = gone.cbegin(); it != gone.cend(); ++it)
            batch->files.push_back({ it.key(), it.value(), {}, {}, {} });

        batch->filesToRead = int(changed.size());
        size_t batchSize = firstBatchSize;
        for (const QFileInfo &entry : std::as_const(changed)) {
            if (cancelled())
                return;
            ScannedFile file;
            file.fileName = entry.absoluteFilePath();
            file.seen = snapshot.value(file.fileName);
            file.stamp = { entry.size(), entry.lastModified() };
            QByteArray bytes;
            if (readPackageFile(file.fileName, &bytes, &file.error))
                file.passes = loadPackage(bytes, &file.error);
            for (const LoadedPass &loaded : file.passes)
                loaded.pass->moveToThread(receiverThread);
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
