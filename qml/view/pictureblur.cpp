/*
 * Shrinks a picture, converts it to premultiplied 32-bit pixels and blurs it in place in three
 * rounds, each going over the rows first and then the columns. One helper serves both directions,
 * since a column is a line whose pixels lie one row length apart. The scratch buffer is passed
 * from line to line, so its memory is reused.
 */
#include "pictureblur.h"

#include <algorithm>
#include <vector>

namespace {

// One box blur along a line of `count` pixels `stride` apart, the edges repeated.
void blurLine(QRgb *line, int count, int stride, int radius, std::vector<QRgb> &scratch)
{
    scratch.resize(size_t(count));
    // The line is overwritten while later pixels still need the old values, so those are read from
    // this copy.
    for (int i = 0; i < count; ++i)
        scratch[size_t(i)] = line[i * stride];
    const int span = 2 * radius + 1;
    int sums[4] = {};
    const auto add = [&sums](QRgb pixel, int sign) {
        sums[0] += sign * qAlpha(pixel);
        sums[1] += sign * qRed(pixel);
        sums[2] += sign * qGreen(pixel);
        sums[3] += sign * qBlue(pixel);
    };
    const auto at = [&](int i) { return scratch[size_t(std::clamp(i, 0, count - 1))]; };
    for (int i = -radius; i <= radius; ++i)
        add(at(i), 1);
    // Moving the window one pixel costs one subtraction and one addition whatever the radius.
    for (int i = 0; i < count; ++i) {
        line[i * stride] = qRgba(sums[1] / span, sums[2] / span, sums[3] / span, sums[0] / span);
        add(at(i - radius), -1);
        add(at(i + radius + 1), 1);
    }
}

} // namespace

QImage blurredPicture(const QImage &picture)
{
    if (picture.isNull())
        return {};
    QImage small = picture.width() > blurredPictureSide || picture.height() > blurredPictureSide
        ? picture.scaled(blurredPictureSide, blurredPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
    // Premultiplied, so that transparent pixels do not darken their neighbours.
    small = small.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A picture of 800 by 400 becomes 160 by 80, so the radius is 4 and the span 9.
    const int radius = std::max(1, std::min(small.width(), small.height()) / 20);
    std::vector<QRgb> scratch;
    auto *pixels = reinterpret_cast<QRgb *>(small.bits());
    const int stride = int(small.bytesPerLine() / sizeof(QRgb));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < small.height(); ++y)
            blurLine(pixels + y * stride, small.width(), 1, radius, scratch);
        for (int x = 0; x < small.width(); ++x)
            blurLine(pixels + x, small.height(), stride, radius, scratch);
    }
    return small;
}
