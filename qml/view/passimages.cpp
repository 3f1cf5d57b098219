/*
 * Builds the image URLs of a pass's pictures, plain or blurred, through one helper that both
 * methods call with their treatment. The URL is empty when there is no such picture to show.
 */
#include "passimages.h"

#include "passimageprovider.h"

#include <zentrin/pass.h>

#include <cmath>

namespace {

QUrl pictureSource(Zentrin::Pass *pass, const QString &baseName, qreal devicePixelRatio,
                   PassImageProvider::Treatment treatment)
{
    // The negated comparison also refuses NaN, which a test for <= 0 would let through.
    if (!pass || !pass->hasImage(baseName) || !(devicePixelRatio > 0))
        return {};
    // Capped before the cast, so that even infinity fits an unsigned int: 1.25 becomes 2, 40
    // becomes 16.
    const auto ratio = static_cast<unsigned int>(std::ceil(std::min(devicePixelRatio, 16.0)));
    return PassImageProvider::source(pass, baseName, ratio, treatment);
}

} // namespace

QUrl PassImages::source(Zentrin::Pass *pass, const QString &baseName, qreal devicePixelRatio) const
{
    return pictureSource(pass, baseName, devicePixelRatio, PassImageProvider::Treatment::AsIs);
}

QUrl PassImages::blurredSource(Zentrin::Pass *pass, const QString &baseName, qreal devicePixelRatio) const
{
    return pictureSource(pass, baseName, devicePixelRatio, PassImageProvider::Treatment::Blurred);
}
