// zentrin-sample-art: draws the pictures of one sample pass, at every density
// that sample ships, into a directory. The build packs them with the pass sources.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QSize>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

struct Picture
{
    const char *baseName;
    QSize points; // the size at density 1
    QList<int> ratios;
};

// The command line selects a sample by its exact name, including case; the two colours are shared
// by the pictures of the sample.
struct Sample
{
    const char *name;
    QColor background;
    QColor accent;
    QList<Picture> pictures;
};

// Sizes follow what wallet apps lay out; the densities differ from sample to sample
// so that the inspector and the tests see full sets, gaps and a strip that exists
// only at 2x.
const QList<Sample> samples = {
    { "boarding",
      QColor(22, 54, 92),
      QColor(164, 198, 232),
      { { "icon", { 29, 29 }, { 1, 2, 3 } }, { "logo", { 160, 50 }, { 1, 2 } }, { "footer", { 286, 15 }, { 1, 2 } } } },
    { "event",
      QColor(90, 30, 107),
      QColor(242, 201, 76),
      { { "icon", { 29, 29 }, { 1, 2 } }, { "logo", { 160, 50 }, { 1, 2 } }, { "strip", { 375, 98 }, { 1, 2 } } } },
    { "coupon",
      QColor(250, 240, 220),
      QColor(190, 90, 40),
      { { "icon", { 29, 29 }, { 1 } }, { "logo", { 160, 50 }, { 1, 2 } }, { "strip", { 375, 123 }, { 1 } } } },
    { "storecard",
      QColor(20, 90, 70),
      QColor(230, 240, 200),
      { { "icon", { 29, 29 }, { 1, 2 } }, { "logo", { 160, 50 }, { 1 } }, { "strip", { 375, 123 }, { 2 } } } },
    { "generic",
      QColor(60, 60, 66),
      QColor(120, 200, 255),
      { { "icon", { 29, 29 }, { 1, 2, 3 } }, { "logo", { 160, 50 }, { 1 } }, { "thumbnail", { 90, 90 }, { 1, 2 } } } },
};

// Each kind of picture gets its own simple motif, drawn in points.
void drawMotif(QPainter &painter, const QString &baseName, const QSizeF size, const Sample &sample)
{
    const QRectF area(QPointF(0, 0), size);
    // Covers the whole image, whose pixels start out uninitialized, so later shapes need not reach
    // the edges.
    painter.fillRect(area, sample.background);
    painter.setPen(Qt::NoPen);
    painter.setBrush(sample.accent);
    if (baseName == QLatin1String("icon")) {
        painter.drawEllipse(area.adjusted(4, 4, -4, -4));
    } else if (baseName == QLatin1String("logo")) {
        // Steps down to the right with a common bottom edge: at height 50 the bars start at 10, 16
        // and 22 and are 30, 24 and 18 high, ending at 40.
        for (int bar = 0; bar < 3; ++bar)
            painter.drawRoundedRect(QRectF(8 + bar * 14, 10 + bar * 6, 10, size.height() - 20 - bar * 6), 3, 3);
    } else if (baseName == QLatin1String("strip")) {
        QLinearGradient fade(area.topLeft(), area.bottomRight());
        fade.setColorAt(0, sample.background);
        fade.setColorAt(1, sample.accent);
        painter.fillRect(area, fade);
        painter.setBrush(sample.background);
        // Stripes lean right by the strip's height, so the loop starts that far to the left;
        // starting at 0 would leave the upper left corner bare.
        for (qreal x = -size.height(); x < size.width(); x += 40) {
            QPainterPath stripe;
            stripe.moveTo(x, size.height());
            stripe.lineTo(x + size.height(), 0);
            stripe.lineTo(x + size.height() + 12, 0);
            stripe.lineTo(x + 12, size.height());
            painter.drawPath(stripe);
        }
    } else if (baseName == QLatin1String("footer")) {
        // Draws a dash while it fits fully: at width 286 they start at 4, 22 and so on up to 274,
        // 16 in all.
        for (qreal x = 4; x + 10 < size.width(); x += 18)
            painter.drawRect(QRectF(x, size.height() / 2 - 2, 10, 4));
    } else {
        // Takes any other name, in the samples "thumbnail". At 90 points the insets 6, 18 and 30
        // give circles of 78, 54 and 30, drawn from the outside in so that the smaller ones stay
        // visible.
        for (int ring = 0; ring < 3; ++ring) {
            const qreal inset = 6 + ring * 12;
            painter.setBrush(ring % 2 ? sample.background : sample.accent);
            painter.drawEllipse(area.adjusted(inset, inset, -inset, -inset));
        }
    }
}

QString memberName(const char *baseName, int ratio)
{
    const QString base = QString::fromLatin1(baseName);
    if (ratio == 1)
        return base + QLatin1String(".png");
    return base + u'@' + QString::number(ratio) + QLatin1String("x.png");
}

bool writePictures(const Sample &sample, const QDir &directory)
{
    for (const Picture &picture : sample.pictures) {
        for (int ratio : picture.ratios) {
            QImage image(picture.points * ratio, QImage::Format_RGB32);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // Lets drawMotif() work in points at each density: a 29-point icon at ratio 3 fills 87
            // by 87 pixels.
            painter.scale(ratio, ratio);
            drawMotif(painter, QString::fromLatin1(picture.baseName), QSizeF(picture.points), sample);
            // Ends painting before save() reads the image.
            painter.end();
            const QString path = directory.filePath(memberName(picture.baseName, ratio));
            // The first failure ends the sample; pictures saved before it remain in the directory.
            if (!image.save(path, "PNG")) {
                std::fprintf(stderr, "zentrin-sample-art: cannot write %s\n", qPrintable(path));
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 marks wrong usage; 1 stands for a failed directory, a failed picture or an
    // unknown sample.
    if (argc != 3) {
        std::fputs("Usage: zentrin-sample-art SAMPLE DIRECTORY\n", stderr);
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[2]));
    if (!directory.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "zentrin-sample-art: cannot create %s\n", argv[2]);
        return 1;
    }
    for (const Sample &sample : samples) {
        if (std::strcmp(sample.name, argv[1]) == 0)
            return writePictures(sample, directory) ? 0 : 1;
    }
    std::fprintf(stderr, "zentrin-sample-art: no sample named %s\n", argv[1]);
    return 1;
}
