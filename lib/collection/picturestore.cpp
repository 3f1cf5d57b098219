#include "picturestore_p.h"

#include <zentrin/pass.h>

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
    QHash<QString, QByteArray> packages;
    quint64 lastToken = 0;
};

Store &store()
{
    static Store instance;
    return instance;
}

} // namespace

QString PictureStore::add(const QByteArray &package)
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    const QString token = QString::number(++s.lastToken);
    s.packages.insert(token, package);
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
    QByteArray package;
    {
        Store &s = store();
        QMutexLocker locker(&s.mutex);
        package = s.packages.value(token);
    }
    if (package.isEmpty() || devicePixelRatio == 0)
        return {};
    const std::unique_ptr<Pass> pass(Pass::fromData(package));
    if (!pass)
        return {};
    const unsigned int ratio = std::min(devicePixelRatio, densest);
    QImage image = pass->image(baseName, ratio);
    // A picture that comes only denser than asked for is better than none.
    for (unsigned int denser = ratio + 1; image.isNull() && denser <= densest; ++denser)
        image = pass->image(baseName, denser);
    return image;
}

} // namespace Zentrin
