/*
 * Gives the URL of a picture the pass has, with the window's ratio made whole.
 */
#include "passimages.h"

#include "passimageprovider.h"

#include <zentrin/pass.h>

#include <cmath>

QUrl PassImages::source(Zentrin::Pass *pass, const QString &baseName, qreal devicePixelRatio) const
{
    // The negated comparison refuses NaN as well as zero and negative ratios.
    if (!pass || !pass->hasImage(baseName) || !(devicePixelRatio > 0))
        return {};
    // Capped before the cast, so a huge ratio still fits: 1.25 becomes 2, 40 becomes 16.
    const auto ratio = static_cast<unsigned int>(std::ceil(std::min(devicePixelRatio, 16.0)));
    return PassImageProvider::source(pass, baseName, ratio);
}
