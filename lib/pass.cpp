/*
 * Builds passes from zip archives, and returns the archive's bytes on request. fromFile() and
 * fromData() each wrap their input in an open device and pass it to PassPrivate::fromDevice(),
 * which opens the archive, parses pass.json and settles the type. The Pass is created only after
 * all these checks, so a failure returns null with no half-built object. Device and archive then
 * move into the pass, since images and messages are read from them later.
 */
#include "pass_p.h"

#include "logging_p.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <iterator>

namespace Zentrin {

const char *const passTypeNames[5] = { "boardingPass", "coupon", "eventTicket", "generic", "storeCard" };

Pass::Pass(Type passType, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<PassPrivate>(passType))
{ }

Pass::~Pass() = default;

BoardingPass::BoardingPass(QObject *parent)
    : Pass(Pass::BoardingPass, parent)
{ }

BoardingPass::~BoardingPass() = default;

Pass::Type Pass::type() const
{
    return d->type;
}

Pass *Pass::fromFile(const QString &fileName, QObject *parent)
{
    std::unique_ptr<QIODevice> file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        qCWarning(Log) << "Failed to open" << fileName << ":" << file->errorString();
        return nullptr;
    }
    return PassPrivate::fromDevice(file, parent);
}

Pass *Pass::fromData(const QByteArray &data, QObject *parent)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    // fromDevice() takes a reference to a QIODevice pointer, which can't bind to a QBuffer one,
    // hence this second variable.
    std::unique_ptr<QIODevice> device = std::move(buffer);
    return PassPrivate::fromDevice(device, parent);
}

QByteArray Pass::rawData() const
{
    if (!d->device)
        return {};
    // The archive reads through this same device, so the position is put back afterwards.
    const qint64 position = d->device->pos();
    d->device->seek(0);
    const QByteArray bytes = d->device->readAll();
    d->device->seek(position);
    return bytes;
}

static QJsonObject parsePassJson(const QByteArray &bytes, bool *ok)
{
    QJsonParseError error;
    // A top-level array is no parse error: object() is then empty, and fromDevice() turns it down
    // for lack of a type member.
    QJsonObject object = QJsonDocument::fromJson(bytes, &error).object();
    if (error.error == QJsonParseError::NoError) {
        *ok = true;
        return object;
    }
    qCWarning(Log) << "Error parsing pass.json:" << error.errorString() << error.offset;

    // Issuers' generators leave a comma before a closing brace; drop it and retry.
    QString text = QString::fromUtf8(bytes);
    static const QRegularExpression braceComma(QStringLiteral("\\}[\\s\\n]*,[\\s\\n]*\\}"));
    static const QRegularExpression bracketComma(QStringLiteral("\\][\\s\\n]*,[\\s\\n]*\\}"));
    // Turns {"a":{"b":1},} into {"a":{"b":1}}. The patterns don't know about string literals, so
    // they run only after the strict parse has failed, and valid JSON is never altered. A comma
    // after a plain value, as in {"a":1,}, is not covered.
    text.replace(braceComma, QStringLiteral("}}"));
    text.replace(bracketComma, QStringLiteral("]}"));
    object = QJsonDocument::fromJson(text.toUtf8(), &error).object();
    if (error.error != QJsonParseError::NoError) {
        qCWarning(Log) << "JSON syntax workarounds didn't help either:" << error.errorString() << error.offset;
        *ok = false;
        return {};
    }
    *ok = true;
    return object;
}

Pass *PassPrivate::fromDevice(std::unique_ptr<QIODevice> &device, QObject *parent)
{
    auto archive = std::make_unique<ZipArchive>(device.get());
    if (!archive->open(QIODevice::ReadOnly))
        return nullptr;

    const ZipEntry *passJson = archive->directory()->file(QStringLiteral("pass.json"));
    if (!passJson)
        return nullptr;

    QByteArray bytes;
    ZipEntry::ReadError readError = ZipEntry::ReadError::None;
    if (std::unique_ptr<QIODevice> member = passJson->createDevice(&readError))
        bytes = member->readAll();
    // Only this error gets its own message; when there is no device for another reason, `bytes`
    // stays empty and the JSON parser reports it.
    if (readError == ZipEntry::ReadError::TooLarge) {
        qCWarning(Log) << "pass.json is larger than the limit of" << ZipArchive::maximumMemberSize << "bytes";
        return nullptr;
    }

    bool parsed = false;
    QJsonObject passObj = parsePassJson(bytes, &parsed);
    if (!parsed)
        return nullptr;

    // A missing or non-numeric version counts as 0 and is accepted.
    if (passObj.value(QLatin1String("formatVersion")).toInt(0) > 1) {
        qCWarning(Log) << "pass.json has unsupported format version!";
        return nullptr;
    }

    int typeIndex = -1;
    // The first name in table order wins if pass.json holds several, and its index doubles as the
    // Pass::Type value.
    for (int i = 0; i < int(std::size(passTypeNames)); ++i) {
        if (passObj.contains(QLatin1String(passTypeNames[i]))) {
            typeIndex = i;
            break;
        }
    }
    if (typeIndex < 0) {
        qCWarning(Log) << "pkpass file has no pass data structure!";
        return nullptr;
    }

    Pass *pass
        = typeIndex == Pass::BoardingPass ? new Zentrin::BoardingPass(parent) : new Pass(Pass::Type(typeIndex), parent);
    PassPrivate *d = pass->d.get();
    // Moving the unique_ptr leaves the device at its address, so the pointer given to the archive
    // stays valid.
    d->device = std::move(device);
    d->archive = std::move(archive);
    d->passObj = std::move(passObj);
    // Must follow the move of the archive, which it searches.
    d->loadMessageCatalog();
    return pass;
}

QJsonObject PassPrivate::passTypeObject() const
{
    // The public constructor takes any value of Type's range (0 to 7); only five name a member.
    if (size_t(type) >= std::size(passTypeNames))
        return {};
    return passObj.value(QLatin1String(passTypeNames[type])).toObject();
}

} // namespace Zentrin
