#ifndef ZENTRIN_VIEW_BARCODEIMAGES_H
#define ZENTRIN_VIEW_BARCODEIMAGES_H

#include <zentrin/barcode.h>

#include <QObject>
#include <QSize>
#include <QUrl>
#include <QtQml/qqml.h>

// What a card asks about its barcodes: whether one can be drawn, and where its image is.
class BarcodeImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // False for a format we do not draw, or a message that
    // the encoding or the format cannot hold; show the barcode as text then.
    Q_INVOKABLE bool canDraw(const Zentrin::Barcode &barcode) const;
    // The symbol's modules across and down, its quiet zone included (a linear symbol is
    // one module high); an empty size when it cannot be drawn.
    Q_INVOKABLE QSize modules(const Zentrin::Barcode &barcode) const;
    // The image URL of the barcode drawn into that many device pixels; empty when it
    // cannot be drawn.
    Q_INVOKABLE QUrl source(const Zentrin::Barcode &barcode, int pixelWidth, int pixelHeight) const;
};

#endif
