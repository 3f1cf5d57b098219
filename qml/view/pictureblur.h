#ifndef ZENTRIN_VIEW_PICTUREBLUR_H
#define ZENTRIN_VIEW_PICTUREBLUR_H

#include <QImage>

// The picture made small and blurred, to be scaled up smoothly behind a card's front:
// the long side at most blurredPictureSide pixels, softened by three box blurs (close
// to a Gaussian) with a radius of a twentieth of the short side. A null picture gives
// a null one.
constexpr int blurredPictureSide = 160;
QImage blurredPicture(const QImage &picture);

#endif
