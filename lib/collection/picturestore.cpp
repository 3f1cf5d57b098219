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
    // Once the file is another, its pictures are not this pass's.
    const auto unchanged = [&] { return FileStamp::of(source.fileName) == source.stamp; };
    if (fromFile && !unchanged())
        return {};
    PassLoader loader;
    loader.setLanguages(source.languages);
    const std::unique_ptr<Pass> pass(fromFile ? loader.fromFileRegion(source.fileName)
                                              : loader.fromData(source.package));
    if (!pass)
        return {};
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
