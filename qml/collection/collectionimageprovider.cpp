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
    // A sourceSize with one side 0 leaves that side to the picture's aspect ratio.
    if (!image.isNull() && requestedSize.width() > 0 && requestedSize.height() > 0)
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else if (!image.isNull() && requestedSize.width() > 0)
        image = image.scaledToWidth(requestedSize.width(), Qt::SmoothTransformation);
    else if (!image.isNull() && requestedSize.height() > 0)
        image = image.scaledToHeight(requestedSize.height(), Qt::SmoothTransformation);
    if (size)
        *size = image.size();
    return image;
}
