#include "collectionimageprovider.h"

#include <zentrin/passlistmodel.h>

namespace {

// Dense enough for the screens there are; a smaller sourceSize scales it down.
constexpr unsigned int decodedRatio = 3;

} // namespace

CollectionImageProvider::CollectionImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
{ }

QImage CollectionImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QImage image = Zentrin::PassListModel::image(id, decodedRatio);
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (size)
        *size = image.size();
    return image;
}
