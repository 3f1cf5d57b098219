#ifndef ZENTRIN_PASS_P_H
#define ZENTRIN_PASS_P_H

#include <zentrin/pass.h>
#include <zentrin/passloader.h>

#include "jsonmembers_p.h"
#include "languagefolders_p.h"
#include "stringstable_p.h"
#include "ziparchive_p.h"

#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QSharedData>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace Zentrin {

struct ImageCacheKey
{
    QString name;
    unsigned int devicePixelRatio;

    bool operator==(const ImageCacheKey &other) const
    {
        return devicePixelRatio == other.devicePixelRatio && name == other.name;
    }
};

struct ImageCacheKeyHash
{
    size_t operator()(const ImageCacheKey &key) const noexcept { return qHash(key.name, 0) ^ key.devicePixelRatio; }
};

class PassPrivate
{
public:
    explicit PassPrivate(Pass::Type passType)
        : type(passType)
    { }

    static PassPrivate *get(const Pass *pass) { return pass->d.get(); }

    // What became of a load, for PassLoader.
    struct LoadOutcome
    {
        PassLoader::Error error = PassLoader::Error::NoError;
        QString message;
    };

    // The loads behind Pass::fromFile() and fromData() and PassLoader; `outcome` may be null.
    // The catalog and localized pictures are chosen for `languages`.
    static Pass *loadFile(const QString &fileName, QObject *parent, LoadOutcome *outcome,
                          const QStringList &languages = defaultLanguages());
    static Pass *loadData(const QByteArray &data, QObject *parent, LoadOutcome *outcome,
                          const QStringList &languages = defaultLanguages());
    // A package in a region of a file that is read again when asked for (FileRegionDevice).
    static Pass *loadFileRegion(const QString &fileName, qint64 offset, qint64 size, QObject *parent,
                                LoadOutcome *outcome, const QStringList &languages);
    // A root entry of the archive in a file, inflated from the file when asked for (MemberFileDevice).
    static Pass *loadBundleEntry(const QString &fileName, const QString &entryName, QObject *parent,
                                 LoadOutcome *outcome, const QStringList &languages);
    // Takes the device on success (leaving `device` null); on failure the caller keeps it.
    static Pass *fromDevice(std::unique_ptr<QIODevice> &device, QObject *parent, LoadOutcome *outcome,
                            const QStringList &languages);

    QJsonObject passTypeObject() const;

    void loadMessageCatalog(const QStringList &languages);
    // The entries of the folder's "pass.strings"; empty when it has none or is unreadable.
    static StringsTable parseMessageCatalog(const ZipDirectory *folder);
    QString localizedMessage(const QString &key) const;
    // Where the pictures of that base name are read from: the root when it holds one,
    // else the best language folder that does; null when none does.
    const ZipDirectory *picturePlace(const QString &baseName) const;

    // Declared in this order so that the archive goes before the device it reads.
    std::unique_ptr<QIODevice> device;
    std::unique_ptr<ZipArchive> archive;
    QJsonObject passObj;
    StringsTable messages;
    // The folder `messages` come from, without ".lproj"; empty when there are none.
    QString catalogLanguage;
    // The package's language folders for the languages it was loaded for, best first.
    QList<LanguageFolder> languageFolders;
    Pass::Type type;
    mutable std::unordered_map<ImageCacheKey, QImage, ImageCacheKeyHash> imageCache;
    // The first bytes of the ".png" members of the places pictures come from, read for
    // all of them at the first PictureFile::list(), under one opening of the file; at
    // most maximumPictureHeads members.
    mutable std::optional<std::unordered_map<const ZipEntry *, QByteArray>> pictureHeads;
    static constexpr qsizetype maximumPictureHeads = 256;
    // The decoded bytes of the distinct images in imageCache.
    mutable qint64 imageCacheBytes = 0;

    // A picture with a side longer than this many points at the ratio asked for (a
    // ratio above maximumPictureRatio counting as that) is refused before it is
    // decoded. The largest picture a pass shows is a few hundred points wide.
    static constexpr int maximumPicturePoints = 1024;
    static constexpr unsigned int maximumPictureRatio = 4;
    // The decoded bytes a pass keeps cached; a picture that does not fit any more is
    // returned without being kept.
    static constexpr qint64 maximumImageCacheBytes = 64 * 1024 * 1024;
    // A "pass.json" with more objects and arrays, or more values (keys counted), than
    // this is refused before it is parsed: the parser spends about a hundred bytes on
    // each, so a small file of tiny values would take gigabytes. A real pass holds a
    // few thousand.
    static constexpr qsizetype maximumJsonContainers = 64 * 1024;
    static constexpr qsizetype maximumJsonValues = 1024 * 1024;
    // A larger "personalization.json" is taken for no request: a real one holds a few
    // hundred bytes, and parsing is what would cost memory.
    static constexpr qsizetype maximumPersonalizationSize = 64 * 1024;
};

// Shared data of a value read from one JSON object of a pass. The pointer is
// guarded: a value kept after its pass reads as one without a pass.
class PassBoundData : public QSharedData
{
public:
    explicit PassBoundData(const Pass *p = nullptr, const QJsonObject &o = {})
        : pass(p)
        , obj(o)
    { }

    QPointer<const Pass> pass;
    QJsonObject obj;
};

// The "pass.json" member that holds each type's data, indexed by Pass::Type.
extern const char *const passTypeNames[5];
// The poster style member; a pass with it and no member of passTypeNames is a Generic one.
extern const char *const posterGenericName;

} // namespace Zentrin

#endif
