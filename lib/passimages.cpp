/*
 * Finds and decodes a pass's PNG images by base name and pixel ratio. The named getters and checks
 * all go through image() and hasImage(). image() takes the highest ratio that does not exceed the
 * request, from the cache or the archive, and stores what it decodes in d->imageCache, which it
 * changes although it is const. memberName() and memberRatio() are inverses and must change
 * together.
 */
#include "pass_p.h"

#include <limits>

namespace Zentrin {

namespace {

QString memberName(const QString &baseName, unsigned int ratio)
{
    if (ratio == 1)
        return baseName + QLatin1String(".png");
    return baseName + u'@' + QString::number(ratio) + QLatin1String("x.png");
}

// The ratio whose member name memberName() composes for `name`, or 0.
unsigned int memberRatio(const QString &baseName, const QString &name)
{
    if (!name.startsWith(baseName))
        return 0;
    const QStringView rest = QStringView(name).mid(baseName.size());
    if (rest == QLatin1String(".png"))
        return 1;
    if (!rest.startsWith(u'@') || !rest.endsWith(QLatin1String("x.png")))
        return 0;
    // The 6 counts the leading "@" and the five characters of "x.png": "@12x.png" has 8
    // characters, which leaves the 2 digits "12".
    const QStringView digits = rest.mid(1, rest.size() - 6);
    // A leading zero is refused because "@02x" would read as 2, for which memberName() composes
    // "@2x", a different member.
    if (digits.isEmpty() || digits.front() == u'0')
        return 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    bool ok = false;
    const qulonglong ratio = digits.toULongLong(&ok);
    // An "@1x" name is refused, since ratio 1 belongs to the plain ".png" name. Numbers that
    // overflow either integer type also give 0.
    return ok && ratio >= 2 && ratio <= std::numeric_limits<unsigned int>::max() ? static_cast<unsigned int>(ratio) : 0;
}

// Ratios up to this are searched one by one, as a hash probe each; above it the
// search looks at the members and cache entries instead, so that its cost does not
// grow with the ratio.
constexpr unsigned int directSearchLimit = 16;

} // namespace

bool Pass::hasImage(const QString &baseName) const
{
    if (!d->archive)
        return false;
    const QStringList names = d->archive->directory()->entryNames();
    for (const QString &name : names) {
        // The character after the base name must be "@" or ".", so "logo" does not match
        // "logotype.png". The size test comes first because at() needs a valid index.
        if (name.size() > baseName.size() && name.startsWith(baseName)
            && (name.at(baseName.size()) == u'@' || name.at(baseName.size()) == u'.')
            && name.endsWith(QLatin1String(".png")))
            return true;
    }
    return false;
}

QImage Pass::image(const QString &baseName, unsigned int devicePixelRatio) const
{
    if (devicePixelRatio == 0 || !d->archive)
        return {};
    const ZipDirectory *root = d->archive->directory();

    // The highest ratio not above the request that has a cache entry or a member;
    // at that ratio the cache wins.
    unsigned int found = 0;
    if (devicePixelRatio <= directSearchLimit) {
        for (unsigned int ratio = devicePixelRatio; ratio >= 1; --ratio) {
            const auto cached = d->imageCache.find({ baseName, ratio });
            if (cached != d->imageCache.end())
                return cached->second;
            if (root->file(memberName(baseName, ratio))) {
                found = ratio;
                break;
            }
        }
    } else {
        unsigned int cachedRatio = 0;
        for (const auto &[key, image] : d->imageCache) {
            if (key.devicePixelRatio <= devicePixelRatio && key.devicePixelRatio > cachedRatio && key.name == baseName)
                cachedRatio = key.devicePixelRatio;
        }
        unsigned int memberRatioFound = 0;
        for (const QString &name : root->entryNames()) {
            const unsigned int ratio = memberRatio(baseName, name);
            // Ratio 0, meaning no match, never exceeds memberRatioFound and so drops out. The
            // file() test keeps the later lookup of this member from returning null.
            if (ratio <= devicePixelRatio && ratio > memberRatioFound && root->file(name))
                memberRatioFound = ratio;
        }
        // On a tie the cached image is returned, which saves decoding the member again.
        if (cachedRatio != 0 && cachedRatio >= memberRatioFound)
            return d->imageCache.at({ baseName, cachedRatio });
        found = memberRatioFound;
    }
    if (found == 0)
        return {};

    QByteArray bytes;
    // Both searches set found only after file() returned a member of this name, so the result can
    // be dereferenced. Without a device, bytes stays empty and the image is null.
    if (std::unique_ptr<QIODevice> member = root->file(memberName(baseName, found))->createDevice())
        bytes = member->readAll();
    QImage image = QImage::fromData(bytes);
    image.setDevicePixelRatio(found);

    // A null image from undecodable data is stored as well, so the next request does not decode it
    // again.
    d->imageCache.insert_or_assign({ baseName, found }, image);
    // Storing under the requested ratio too makes a repeat direct hit: after 3 fell back to 2, the
    // next request for 3 ends at its first probe.
    if (found != devicePixelRatio)
        d->imageCache.insert_or_assign({ baseName, devicePixelRatio }, image);
    return image;
}

bool Pass::hasIcon() const
{
    return hasImage(QStringLiteral("icon"));
}

bool Pass::hasLogo() const
{
    return hasImage(QStringLiteral("logo"));
}

bool Pass::hasStrip() const
{
    return hasImage(QStringLiteral("strip"));
}

bool Pass::hasBackground() const
{
    return hasImage(QStringLiteral("background"));
}

bool Pass::hasFooter() const
{
    return hasImage(QStringLiteral("footer"));
}

bool Pass::hasThumbnail() const
{
    return hasImage(QStringLiteral("thumbnail"));
}

QImage Pass::icon(unsigned int devicePixelRatio) const
{
    return image(QStringLiteral("icon"), devicePixelRatio);
}

QImage Pass::logo(unsigned int devicePixelRatio) const
{
    return image(QStringLiteral("logo"), devicePixelRatio);
}

QImage Pass::strip(unsigned int devicePixelRatio) const
{
    return image(QStringLiteral("strip"), devicePixelRatio);
}

QImage Pass::background(unsigned int devicePixelRatio) const
{
    return image(QStringLiteral("background"), devicePixelRatio);
}

QImage Pass::footer(unsigned int devicePixelRatio) const
{
    return image(QStringLiteral("footer"), devicePixelRatio);
}

QImage Pass::thumbnail(unsigned int devicePixelRatio) const
{
    return image(QStringLiteral("thumbnail"), devicePixelRatio);
}

} // namespace Zentrin
