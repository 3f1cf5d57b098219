#ifndef ZENTRIN_TESTS_TESTIMAGE_H
#define ZENTRIN_TESTS_TESTIMAGE_H

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// PNG bytes of an image of that size filled with one colour, for the image members of a package.
inline QByteArray filledPng(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

#endif
