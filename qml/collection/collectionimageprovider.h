#ifndef ZENTRIN_QML_COLLECTION_COLLECTIONIMAGEPROVIDER_H
#define ZENTRIN_QML_COLLECTION_COLLECTIONIMAGEPROVIDER_H

#include <QQuickImageProvider>

// Answers the picture URLs of PassListModel's rows, on the engine's loading threads:
// pictures are decoded when an image asks for one, and not kept.
class CollectionImageProvider : public QQuickImageProvider
{
public:
    CollectionImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

#endif
