#ifndef ZENTRIN_PICTUREREADER_H
#define ZENTRIN_PICTUREREADER_H

#include <zentrin/zentrin_export.h>

#include <QImage>
#include <QSize>
#include <QString>

namespace Zentrin {

class Pass;

/*!
    Reads the pictures of a pass for a view that keeps its own copies: the picture
    Pass::image() gives, decoded at the size it is drawn at and in the pixel format
    that Qt Quick and QPainter draw without converting, and not kept in the pass's
    cache of decoded images. A view of many passes then holds each picture once, at
    the size it shows, for as long as it shows it.

    \code
    // A strip drawn 320 by 105 pixels.
    const QImage strip = Zentrin::PictureReader::read(*pass, u"strip"_s, 2, QSize(320, 105));
    \endcode
*/
class ZENTRIN_EXPORT PictureReader
{
public:
    /**
        The picture of `baseName` that Pass::image(baseName, devicePixelRatio) chooses
        (the same file, the same bounds on its size, a picture the pass has cached
        already taken from its cache), scaled down, keeping its aspect ratio, to the
        smallest size that still covers `drawnSize` in pixels; a side of `drawnSize`
        that is 0 or less does not count, and a picture is never scaled up, so an empty
        `drawnSize` gives the picture at its own size. Its format is
        QImage::Format_ARGB32_Premultiplied, or QImage::Format_RGB32 for a picture
        without alpha; its devicePixelRatio() keeps the picture's size in points. A null
        image for a ratio of 0, a missing, unreadable or corrupt file and one too large
        to decode, as with image(); nothing is added to the pass's cache. Use from the
        pass's thread.
    */
    static QImage read(const Pass &pass, const QString &baseName, unsigned int devicePixelRatio,
                       const QSize &drawnSize = QSize());
};

} // namespace Zentrin

#endif
