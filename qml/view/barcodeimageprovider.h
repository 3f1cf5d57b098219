#ifndef ZENTRIN_VIEW_BARCODEIMAGEPROVIDER_H
#define ZENTRIN_VIEW_BARCODEIMAGEPROVIDER_H

#include <zentrin/barcode.h>

#include <QQuickImageProvider>
#include <QSize>
#include <QUrl>

// Draws barcodes from what their image URL carries: pixel size, symbology, encoding and
// message. It needs no pass, so the engine may call it on any thread.
class BarcodeImageProvider : public QQuickImageProvider
{
public:
    static const QString providerId;

    BarcodeImageProvider();

    // The URL of a barcode drawn into exactly pixelSize pixels.
    static QUrl source(const Zentrin::Barcode &barcode, QSize pixelSize);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

#endif
