#include <zentrin/picturereader.h>

#include "fileregiondevice_p.h"
#include "pass_p.h"
#include "picturefile_p.h"

#include "wtf8_p.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <limits>

namespace Zentrin {

namespace {

using ImageCache = decltype(PassPrivate::imageCache);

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
    const QStringView digits = rest.mid(1, rest.size() - 6);
    if (digits.isEmpty() || digits.front() == u'0')
        return 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    bool ok = false;
    const qulonglong ratio = digits.toULongLong(&ok);
    return ok && ratio >= 2 && ratio <= std::numeric_limits<unsigned int>::max() ? static_cast<unsigned int>(ratio) : 0;
}

// Ratios up to this are searched one by one, as a hash probe each; above it the
// search looks at the members and cache entries instead, so that its cost does not
// grow with the ratio.
constexpr unsigned int directSearchLimit = 16;

// Where the search for a base name stopped: at a cache entry, at a member file
// still to be decoded, or nowhere.
struct ImageSearch
{
    const QImage *cached = nullptr;
    const ZipEntry *member = nullptr;
    unsigned int ratio = 0;
};

// Tries each ratio from the requested one down to 1, the cache before the archive.
ImageSearch searchEachRatio(const ImageCache &cache, const ZipDirectory *root, const QString &baseName,
                            unsigned int requested)
{
    for (unsigned int ratio = requested; ratio >= 1; --ratio) {
        const auto cached = cache.find({ baseName, ratio });
        if (cached != cache.end())
            return { &cached->second, nullptr, ratio };
        if (const ZipEntry *member = root->file(memberName(baseName, ratio)))
            return { nullptr, member, ratio };
    }
    return {};
}

// The same result as searchEachRatio(): the highest ratio not above the request
// that has a cache entry or a member, the cache winning at equal ratios.
ImageSearch searchEntries(const ImageCache &cache, const ZipDirectory *root, const QString &baseName,
                          unsigned int requested)
{
    // An entry under the requested ratio itself is the highest there can be.
    const auto exact = cache.find({ baseName, requested });
    if (exact != cache.end())
        return { &exact->second, nullptr, requested };
    ImageSearch found;
    for (const auto &[key, image] : cache) {
        if (key.devicePixelRatio <= requested && key.devicePixelRatio > found.ratio && key.name == baseName)
            found = { &image, nullptr, key.devicePixelRatio };
    }
    for (const QString &name : root->entryNames()) {
        const unsigned int ratio = memberRatio(baseName, name);
        if (ratio <= requested && ratio > found.ratio) {
            if (const ZipEntry *member = root->file(name))
                found = { nullptr, member, ratio };
        }
    }
    return found;
}

} // namespace

namespace {

// True when the directory holds a member that image() can load for some ratio.
bool holdsPicture(const ZipDirectory *directory, const QString &baseName)
{
    // The usual ratios by name first, so that a common package needs no walk.
    for (unsigned int ratio = 1; ratio <= 3; ++ratio) {
        if (directory->file(memberName(baseName, ratio)))
            return true;
    }
    // Only names that begin with the base name are read as text.
    const Wtf8::Encoded prefix(baseName);
    const QList<const ZipEntry *> entries = directory->entries();
    for (const ZipEntry *entry : entries) {
        if (entry->isFile() && entry->utf8Name().startsWith(QByteArrayView(prefix.data(), prefix.size()))
            && memberRatio(baseName, entry->name()) >= 1)
            return true;
    }
    return false;
}

// The size a picture of `size` is scaled down to so that it still covers `drawn`
// (sides of 0 or less not counting), keeping its aspect ratio; `size` itself when
// that would not make it smaller.
QSize coveringSize(const QSize &size, const QSize &drawn)
{
    if (size.isEmpty())
        return size;
    const qreal factor = std::max(drawn.width() > 0 ? qreal(drawn.width()) / size.width() : 0.0,
                                  drawn.height() > 0 ? qreal(drawn.height()) / size.height() : 0.0);
    if (factor <= 0 || factor >= 1)
        return size;
    return { std::max(1, qRound(size.width() * factor)), std::max(1, qRound(size.height() * factor)) };
}

// The picture in `bytes`, scaled down to cover `drawn` (see coveringSize()), or a
// null image when it cannot be decoded or when its header gives a side longer than
// `maximumSide` pixels (`refused`), which is then not decoded at all. `fileSize`, when
// given, is the size the header gives.
QImage decodePicture(const QByteArray &bytes, int maximumSide, bool *refused, const QSize &drawn = QSize(),
                     QSize *fileSize = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (fileSize)
        *fileSize = size;
    *refused = size.width() > maximumSide || size.height() > maximumSide;
    if (*refused)
        return {};
    const QSize scaled = coveringSize(size, drawn);
    if (scaled != size)
        reader.setScaledSize(scaled);
    return reader.read();
}

// What Pass::image() and PictureReader::read() decode for a request: the picture
// found in the cache or the member file to decode, and the bound on its sides.
struct PictureRequest
{
    ImageSearch found;
    int maximumSide = 0;
};

PictureRequest findPicture(const PassPrivate *d, const QString &baseName, unsigned int devicePixelRatio)
{
    PictureRequest request;
    const ZipDirectory *root = d->picturePlace(baseName);
    if (!root)
        return request;
    request.found = devicePixelRatio <= directSearchLimit
        ? searchEachRatio(d->imageCache, root, baseName, devicePixelRatio)
        : searchEntries(d->imageCache, root, baseName, devicePixelRatio);
    const unsigned int scale = std::min(devicePixelRatio, PassPrivate::maximumPictureRatio);
    request.maximumSide = PassPrivate::maximumPicturePoints * int(scale);
    return request;
}

// The bytes of a member; empty when it cannot be read, which decodes, like a corrupt
// file, to a null image.
QByteArray memberBytes(const ZipEntry *member)
{
    if (const std::unique_ptr<QIODevice> device = member->createDevice())
        return device->readAll();
    return {};
}

} // namespace

const ZipDirectory *PassPrivate::picturePlace(const QString &baseName) const
{
    if (!archive)
        return nullptr;
    // As in Wallet, a picture at the root overrides the localized copies.
    const ZipDirectory *root = archive->directory();
    if (holdsPicture(root, baseName))
        return root;
    for (const LanguageFolder &folder : languageFolders) {
        if (holdsPicture(folder.directory, baseName))
            return folder.directory;
    }
    return nullptr;
}

bool Pass::hasImage(const QString &baseName) const
{
    return d->picturePlace(baseName) != nullptr;
}

QImage Pass::image(const QString &baseName, unsigned int devicePixelRatio) const
{
    if (devicePixelRatio == 0)
        return {};
    // Images are cached by name, and a name's place never changes.
    const auto cached = d->imageCache.find({ baseName, devicePixelRatio });
    if (cached != d->imageCache.end())
        return cached->second;
    const PictureRequest request = findPicture(d.get(), baseName, devicePixelRatio);
    const ImageSearch &found = request.found;
    if (found.cached)
        return *found.cached;
    if (!found.member)
        return {};

    bool refused = false;
    QImage image = decodePicture(memberBytes(found.member), request.maximumSide, &refused);
    image.setDevicePixelRatio(qreal(found.ratio));

    // Not kept: a refused picture (the bound depends on the ratio asked for), and one
    // that no longer fits into the cache's bound.
    const qint64 cost = image.sizeInBytes();
    if (refused || d->imageCacheBytes + cost > PassPrivate::maximumImageCacheBytes)
        return image;
    d->imageCacheBytes += cost;
    d->imageCache.insert_or_assign({ baseName, found.ratio }, image);
    if (found.ratio != devicePixelRatio)
        d->imageCache.insert_or_assign({ baseName, devicePixelRatio }, image);
    return image;
}

QImage PictureReader::read(const Pass &pass, const QString &baseName, unsigned int devicePixelRatio,
                           const QSize &drawnSize)
{
    if (devicePixelRatio == 0)
        return {};
    const PassPrivate *d = PassPrivate::get(&pass);
    const auto cached = d->imageCache.find({ baseName, devicePixelRatio });
    const PictureRequest request = cached != d->imageCache.end() ? PictureRequest { { &cached->second, nullptr, 0 }, 0 }
                                                                 : findPicture(d, baseName, devicePixelRatio);
    QImage image;
    qreal pointWidth = 0;
    if (request.found.cached) {
        const QImage &held = *request.found.cached;
        pointWidth = held.deviceIndependentSize().width();
        const QSize scaled = coveringSize(held.size(), drawnSize);
        image = scaled == held.size() ? held : held.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (request.found.member) {
        bool refused = false;
        QSize fileSize;
        image = decodePicture(memberBytes(request.found.member), request.maximumSide, &refused, drawnSize, &fileSize);
        pointWidth = fileSize.width() / qreal(request.found.ratio);
    }
    if (image.isNull())
        return {};
    // The formats the scene graph and the raster engine draw as they are: any other is
    // converted into a second copy when a view draws it.
    image = std::move(image).convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                     : QImage::Format_RGB32);
    image.setDevicePixelRatio(pointWidth > 0 ? image.width() / pointWidth : 1.0);
    return image;
}

namespace {

// The signature and the IHDR chunk up to its width and height.
constexpr qsizetype pngHeaderSize = 24;
constexpr char pngSignature[] = "\x89PNG\r\n\x1a\n";

} // namespace

QList<PictureFile> PictureFile::list(const Pass &pass, const QString &baseName)
{
    const PassPrivate *d = PassPrivate::get(&pass);
    const ZipDirectory *place = d->picturePlace(baseName);
    if (!place)
        return {};
    // A language folder's members are named with its path.
    QString folder;
    for (const LanguageFolder &language : d->languageFolders) {
        if (language.directory == place)
            folder = language.language + QLatin1String(".lproj/");
    }
    QList<PictureFile> files;
    // A pass that reads its file when asked opens it once for all the headers.
    const FileRegionDevice::KeptOpen kept(d->device.get());
    if (!d->pictureHeads) {
        d->pictureHeads.emplace();
        QList<const ZipDirectory *> places { d->archive->directory() };
        for (const LanguageFolder &language : d->languageFolders)
            places.append(language.directory);
        for (const ZipDirectory *candidates : std::as_const(places)) {
            for (const ZipEntry *entry : candidates->entries()) {
                if (d->pictureHeads->size() < size_t(PassPrivate::maximumPictureHeads) && entry->isFile()
                    && entry->utf8Name().endsWith(".png"))
                    d->pictureHeads->emplace(entry, entry->readPrefix(pngHeaderSize));
            }
        }
    }
    const QList<const ZipEntry *> entries = place->entries();
    for (const ZipEntry *entry : entries) {
        const unsigned int ratio = entry->isFile() ? memberRatio(baseName, entry->name()) : 0;
        if (ratio == 0 || ratio > unsigned(std::numeric_limits<int>::max()))
            continue;
        auto *file = new PictureFilePrivate;
        file->name = folder + entry->name();
        file->density = int(ratio);
        // A PNG's size stands in its first chunk; other formats are read whole and
        // handed to QImageReader, which reads their headers without the pixels.
        const auto held = d->pictureHeads->find(entry);
        const QByteArray head = held != d->pictureHeads->end() ? held->second : entry->readPrefix(pngHeaderSize);
        if (head.size() == pngHeaderSize && head.startsWith(pngSignature) && head.mid(12, 4) == "IHDR") {
            file->format = "png";
            const auto side = [&head](int at) { return qFromBigEndian<quint32>(head.constData() + at); };
            if (side(16) > 0 && side(16) <= quint32(INT_MAX) && side(20) > 0 && side(20) <= quint32(INT_MAX))
                file->pixelSize = QSize(int(side(16)), int(side(20)));
        } else {
            QBuffer buffer;
            buffer.setData(entry->read());
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            file->format = reader.format();
            if (!file->format.isEmpty())
                file->pixelSize = reader.size();
        }
        files.append(PictureFile(file));
    }
    std::sort(files.begin(), files.end(),
              [](const PictureFile &a, const PictureFile &b) { return a.density() < b.density(); });
    return files;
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
