/*
 * Holds the record behind PictureFile, reference-counted through QSharedData.
 */
#ifndef ZENTRIN_PICTUREFILE_P_H
#define ZENTRIN_PICTUREFILE_P_H

#include <zentrin/picturefile.h>

#include <QSharedData>

namespace Zentrin {

class PictureFilePrivate : public QSharedData
{
public:
    QString name;
    int density = 0;
    // A default QSize is invalid (-1 by -1), not 0 by 0.
    QSize pixelSize;
    QByteArray format;
};

} // namespace Zentrin

#endif
