#include "picturestore_p.h"

#include <zentrin/pass.h>
#include <zentrin/passloader.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <memory>

namespace Zentrin {

namespace {

// Pass::image walks every ratio down to 1; pictures never come denser than this.
constexpr unsigned int densest = 16;

struct Store
{
    QMutex mutex;
    QHash<QString, PictureSource> packages;
    quint64 lastToken = 0;
};

Store &store()
{
    static Store instance;
    return instance;
}

} // namespace

RescanRequest::RescanRequest(QObject *receiver, std::function<void()> rescan)
    : m_receiver(receiver)
    , m_rescan(std::move(rescan))
{ }

void RescanRequest::request(const std::shared_ptr<RescanRequest> &request)
{
    const QMutexLocker locker(&request->m_mutex);
    if (!request->m_receiver || request->m_requested)
        return;
    request->m_requested = true;
    // Posted under the mutex, so the receiver, which detaches under it, is alive; an
    // event still queued when it goes is dropped with it.
    QMetaObject::invokeMethod(
        request->m_receiver,
        [request] {
            {
                const QMutexLocker locker(&request->m_mutex);
                request->m_requested = false;
                if (!request->m_receiver)
                    return;
            }
            request->m_rescan();
        },
        Qt::QueuedConnection);
}

void RescanRequest::detach()
{
    const QMutexLocker locker(&m_mutex);
    m_receiver = nullptr;
}

QString PictureStore::add(const PictureSource &source)
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    const QString token = QString::number(++s.lastToken);
    s.packages.insert(token, source);
    return token;
}

void PictureStore::remove(const QString &token)
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    s.packages.remove(token);
}

QImage PictureStore::picture(const QString &token, const QString &baseName, unsigned int devicePixelRatio)
{
    PictureSource source;
    {
        Store &s = store();
        QMutexLocker locker(&s.mutex);
        source = s.packages.value(token);
    }
    if ((source.package.isEmpty() && source.fileName.isEmpty()) || devicePixelRatio == 0)
        return {};
    const bool fromFile = !source.fileName.isEmpty();
    // Once the file is another, its pictures are not this pass's, and the collection
    // should know.
    const auto unchanged = [&] {
        if (FileStamp::of(source.fileName) == source.stamp)
            return true;
        if (source.rescan)
            RescanRequest::request(source.rescan);
        return false;
    };
    if (fromFile && !unchanged())
        return {};
    PassLoader loader;
    loader.setLanguages(source.languages);
    const std::unique_ptr<Pass> pass(fromFile ? source.place.load(loader, source.fileName)
                                              : loader.fromData(source.package));
    if (!pass) {
        if (fromFile)
            unchanged();
        return {};
    }
    const unsigned int ratio = std::min(devicePixelRatio, densest);
    QImage image = pass->image(baseName, ratio);
    // A picture that comes only denser than asked for is better than none.
    for (unsigned int denser = ratio + 1; image.isNull() && denser <= densest; ++denser)
        image = pass->image(baseName, denser);
    // The file may have changed between the look and the read.
    if (fromFile && !unchanged())
        return {};
    return image;
}

} // namespace Zentrin
