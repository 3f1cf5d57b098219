/*
 * Turns a package into a Pass. The loads from a file, a region of one, a bundle's entry or bytes
 * in memory each set up a device and end in fromDevice(), which opens the ZIP archive over it,
 * reads pass.json, checks its size, parses it and picks the type before it creates the Pass. The
 * new object takes over both device and archive, because the archive goes on reading through the
 * device. A failure gives null, with the reason in the outcome if one was passed.
 */
#include "pass_p.h"

#include "fileregiondevice_p.h"
#include "logging_p.h"
#include "memberfiledevice_p.h"
#include "passjson_p.h"

#include <zentrin/regularfile.h>

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <functional>
#include <iterator>

namespace Zentrin {

// The order is also that of the search in fromDevice(): a pass.json with both "coupon" and
// "generic" loads as a coupon.
const char *const passTypeNames[5] = { "boardingPass", "coupon", "eventTicket", "generic", "storeCard" };
// Has no type of its own: fromDevice() maps it to Generic, and passTypeObject() finds the member
// again.
const char *const posterGenericName = "posterGeneric";

// Starts without device, archive or JSON; fromDevice() fills them in afterwards.
Pass::Pass(Type passType, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<PassPrivate>(passType))
{ }

// Defined here because deleting the private data needs the complete PassPrivate.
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
    return PassPrivate::loadFile(fileName, parent, nullptr);
}

Pass *Pass::fromData(const QByteArray &data, QObject *parent)
{
    return PassPrivate::loadData(data, parent, nullptr);
}

QByteArray Pass::rawData() const
{
    // A pass made by the constructor rather than a load has no device.
    if (!d->device)
        return {};
    // The archive reads through this same device, so the position is put back once the whole
    // package has been read from its start.
    const qint64 position = d->device->pos();
    d->device->seek(0);
    const QByteArray bytes = d->device->readAll();
    d->device->seek(position);
    return bytes;
}

namespace {

using LoadOutcome = PassPrivate::LoadOutcome;

// Lets a load report and return in one statement; with a null outcome the message is dropped.
Pass *fail(LoadOutcome *outcome, PassLoader::Error error, const QString &message)
{
    if (outcome)
        *outcome = { error, message };
    return nullptr;
}

// Why a member cannot be read, as the end of a sentence.
const char *readErrorText(ZipEntry::ReadError error)
{
    // fromDevice() deals with None and TooLarge before it asks, so neither needs a text here.
    switch (error) {
    case ZipEntry::ReadError::Encrypted:
        return "it is encrypted";
    case ZipEntry::ReadError::UnsupportedCompression:
        return "its compression method is not supported";
    case ZipEntry::ReadError::ChecksumMismatch:
        return "its checksum does not match its data";
    default:
        return "its data is damaged or incomplete";
    }
}

struct JsonTally
{
    // Objects and arrays, with the root and empty ones included.
    qsizetype containers = 0;
    // Keys and values; a trailing comma counts as one more.
    qsizetype values = 0;
};

// What the parser would build from the JSON text, counted without parsing it.
JsonTally tallyJson(const QByteArray &json)
{
    // For {"a":[1,2],"b":{}} there are 3 containers, 1 of them empty, and 4 separators, so 1 + 3 -
    // 1 + 4 = 7 values: the root, two keys, the array, its two numbers and the empty object.
    JsonTally tally;
    qsizetype separators = 0;
    qsizetype emptyContainers = 0;
    // Brackets, commas and colons within strings are text and must not count.
    forEachOutsideStrings(json, [&](qsizetype i) {
        const char c = json.at(i);
        if (c == ',' || c == ':') {
            ++separators;
        } else if (c == '{' || c == '[') {
            ++tally.containers;
            // White space may stand between the brackets of an empty container. A bracket that
            // ends truncated text counts as having an entry.
            const qsizetype next = nextNonWhitespace(json, i + 1);
            if (next < json.size() && (json.at(next) == '}' || json.at(next) == ']'))
                ++emptyContainers;
        }
    });
    // The root, the first entry of each container that has one, and one after each separator.
    tally.values = 1 + tally.containers - emptyContainers + separators;
    return tally;
}

// A ZIP archive without a pass is taken for a bundle when its root holds ".pkpass" files.
bool holdsPackages(const ZipDirectory *root)
{
    // The suffix is matched with its case, and the name must also be found as a file.
    const QStringList names = root->entryNames();
    return std::any_of(names.cbegin(), names.cend(), [root](const QString &name) {
        return name.endsWith(QLatin1String(".pkpass")) && root->file(name);
    });
}

} // namespace

// On failure `failure` holds the error of the last attempt, after the repair.
static QJsonObject parsePassJson(const QByteArray &bytes, bool *ok, QJsonParseError *failure)
{
    // The two errors differ when the text needed a repair that worked: strictError is set while
    // `failure` reads NoError, so the pass loads and just a warning is logged.
    QJsonParseError strictError;
    const QJsonObject object = readPassJson(bytes, &strictError, failure);
    *ok = failure->error == QJsonParseError::NoError;
    if (strictError.error != QJsonParseError::NoError) {
        qCWarning(Log) << "Error parsing pass.json:" << strictError.errorString() << strictError.offset;
        if (!*ok)
            qCWarning(Log) << "JSON syntax workarounds didn't help either:" << failure->errorString()
                           << failure->offset;
    }
    return *ok ? object : QJsonObject();
}

Pass *PassPrivate::loadFile(const QString &fileName, QObject *parent, LoadOutcome *outcome,
                            const QStringList &languages)
{
    // Only a regular file: a FIFO or a device would be waited on, or read without end.
    std::unique_ptr<QIODevice> file = std::make_unique<RegularFile>(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        qCWarning(Log) << "Failed to open" << fileName << ":" << file->errorString();
        return fail(outcome, PassLoader::Error::CannotOpen,
                    QStringLiteral("cannot open %1: %2").arg(fileName, file->errorString()));
    }
    // On failure `file` is still owned here and is closed on return.
    return fromDevice(file, parent, outcome, languages);
}

namespace {

// Loads through a device that reads its file when asked for, kept open for the load
// alone; `failure` says why the device does not open.
Pass *loadOnDemand(std::unique_ptr<FileBackedDevice> onDemand, const QString &fileName, QObject *parent,
                   LoadOutcome *outcome, const QStringList &languages, const std::function<QString()> &failure)
{
    // Taken before ownership moves on. After the load the device belongs to the Pass or, on
    // failure, still to `device` below, so the pointer is valid in both cases.
    FileBackedDevice *file = onDemand.get();
    // Open for the load, which reads the directory, pass.json and the catalog; released after.
    file->keepFileOpen(true);
    if (!file->open(QIODevice::ReadOnly)) {
        // Asked for only after the device failed to open, since finding the reason opens the file
        // once more.
        const QString reason = failure();
        qCWarning(Log) << "Failed to open" << fileName << ":" << reason;
        return fail(outcome, PassLoader::Error::CannotOpen, QStringLiteral("cannot open %1: %2").arg(fileName, reason));
    }
    std::unique_ptr<QIODevice> device = std::move(onDemand);
    Pass *pass = PassPrivate::fromDevice(device, parent, outcome, languages);
    file->keepFileOpen(false);
    return pass;
}

} // namespace

Pass *PassPrivate::loadFileRegion(const QString &fileName, qint64 offset, qint64 size, QObject *parent,
                                  LoadOutcome *outcome, const QStringList &languages)
{
    // The lambda runs, if at all, before loadOnDemand() returns, so what it captures by reference
    // is still alive.
    return loadOnDemand(std::make_unique<FileRegionDevice>(fileName, offset, size), fileName, parent, outcome,
                        languages, [&] {
                            RegularFile probe(fileName); // not waiting on a FIFO either
                            // If the file by itself opens, the region must be what failed;
                            // otherwise the file's own error is the reason.
                            return probe.open(QIODevice::ReadOnly) ? QStringLiteral("the region lies beyond its end")
                                                                   : probe.errorString();
                        });
}

Pass *PassPrivate::loadBundleEntry(const QString &fileName, const QString &entryName, QObject *parent,
                                   LoadOutcome *outcome, const QStringList &languages)
{
    return loadOnDemand(std::make_unique<MemberFileDevice>(fileName, entryName), fileName, parent, outcome, languages,
                        [&] {
                            RegularFile probe(fileName);
                            // Entry names are untrusted text: quoted as data.
                            return probe.open(QIODevice::ReadOnly)
                                ? QStringLiteral("it has no readable entry %1").arg(entryName.toHtmlEscaped())
                                : probe.errorString();
                        });
}

Pass *PassPrivate::loadData(const QByteArray &data, QObject *parent, LoadOutcome *outcome, const QStringList &languages)
{
    // The buffer shares the implicitly shared bytes, so the caller's array may go away while the
    // pass still reads them.
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    // fromDevice() takes a reference to a QIODevice pointer, to which a QBuffer pointer cannot
    // bind.
    std::unique_ptr<QIODevice> device = std::move(buffer);
    return fromDevice(device, parent, outcome, languages);
}

Pass *PassPrivate::fromDevice(std::unique_ptr<QIODevice> &device, QObject *parent, LoadOutcome *outcome,
                              const QStringList &languages)
{
    // Works on a raw pointer, so the device must outlive it. On the early returns below it does,
    // as the caller still owns the device.
    auto archive = std::make_unique<ZipArchive>(device.get());
    if (!archive->open(QIODevice::ReadOnly))
        return fail(outcome, PassLoader::Error::NotAZipArchive, QStringLiteral("not a ZIP archive"));

    const ZipEntry *passJson = archive->directory()->file(QStringLiteral("pass.json"));
    if (!passJson) {
        // Looked at only when pass.json is missing: an archive with both a pass.json and packages
        // is a pass.
        if (holdsPackages(archive->directory()))
            return fail(outcome, PassLoader::Error::BundleNotPass,
                        QStringLiteral("a bundle of passes rather than a pass"));
        return fail(outcome, PassLoader::Error::NoPassJson, QStringLiteral("the archive has no pass.json"));
    }

    ZipEntry::ReadError readError = ZipEntry::ReadError::None;
    const QByteArray bytes = passJson->read(&readError);
    // Kept apart from the other read errors because it has its own error code and its message
    // names the limit.
    if (readError == ZipEntry::ReadError::TooLarge) {
        qCWarning(Log) << "pass.json is larger than the limit of" << ZipArchive::maximumMemberSize << "bytes";
        return fail(
            outcome, PassLoader::Error::TooLarge,
            QStringLiteral("pass.json is larger than the limit of %1 bytes").arg(ZipArchive::maximumMemberSize));
    }
    // Parsing nothing would only report an empty document; the reader knows better.
    if (readError != ZipEntry::ReadError::None) {
        const char *reason = readErrorText(readError);
        qCWarning(Log) << "pass.json cannot be read:" << reason;
        return fail(outcome, PassLoader::Error::UnreadablePassJson,
                    QStringLiteral("pass.json cannot be read: ") + QLatin1String(reason));
    }

    // Counted before parsing, when refusing still saves the memory. A count equal to the limit
    // passes: 65536 containers load, 65537 do not.
    const JsonTally tally = tallyJson(bytes);
    if (tally.containers > maximumJsonContainers) {
        qCWarning(Log) << "pass.json holds more than the limit of" << maximumJsonContainers << "objects and arrays";
        return fail(
            outcome, PassLoader::Error::TooLarge,
            QStringLiteral("pass.json holds more than the limit of %1 objects and arrays").arg(maximumJsonContainers));
    }
    // Needs its own limit, as few containers can hold many values: one array of 2000000 numbers is
    // 1 container but 2000001 values.
    if (tally.values > maximumJsonValues) {
        qCWarning(Log) << "pass.json holds more than the limit of" << maximumJsonValues << "values";
        return fail(outcome, PassLoader::Error::TooLarge,
                    QStringLiteral("pass.json holds more than the limit of %1 values").arg(maximumJsonValues));
    }

    bool parsed = false;
    QJsonParseError parseError;
    QJsonObject passObj = parsePassJson(bytes, &parsed, &parseError);
    if (!parsed)
        return fail(outcome, PassLoader::Error::InvalidJson,
                    QStringLiteral("pass.json is not valid JSON: %1 at offset %2")
                        .arg(parseError.errorString())
                        .arg(parseError.offset));

    // A missing or non-numeric version counts as 0 and loads just like 1; 2 is refused.
    if (passObj.value(QLatin1String("formatVersion")).toInt(0) > 1) {
        qCWarning(Log) << "pass.json has unsupported format version!";
        return fail(outcome, PassLoader::Error::UnsupportedFormatVersion,
                    QStringLiteral("pass.json has the unsupported format version %1")
                        .arg(passObj.value(QLatin1String("formatVersion")).toInt()));
    }

    // Only the presence of a key counts here. If its value is no object, the pass still gets that
    // type, and passTypeObject() returns an empty object.
    int typeIndex = -1;
    for (int i = 0; i < int(std::size(passTypeNames)); ++i) {
        if (passObj.contains(QLatin1String(passTypeNames[i]))) {
            typeIndex = i;
            break;
        }
    }
    // Issuers write a poster pass without the classic key that older systems would read.
    if (typeIndex < 0 && passObj.contains(QLatin1String(posterGenericName)))
        typeIndex = Pass::Generic;
    if (typeIndex < 0) {
        qCWarning(Log) << "pkpass file has no pass data structure!";
        return fail(outcome, PassLoader::Error::NoPassType, QStringLiteral("pass.json names no pass type"));
    }

    // Created after the last check that can fail, so no failure leaves an unfinished object with
    // the parent.
    Pass *pass
        = typeIndex == Pass::BoardingPass ? new Zentrin::BoardingPass(parent) : new Pass(Pass::Type(typeIndex), parent);
    PassPrivate *d = pass->d.get();
    // Moving the owning pointer leaves the device itself where it is, so the archive's raw pointer
    // to it stays good.
    d->device = std::move(device);
    d->archive = std::move(archive);
    d->passObj = std::move(passObj);
    // Must follow the move of the archive: without one it returns at once and texts would stay
    // untranslated.
    d->loadMessageCatalog(languages);
    // Clears an error left in the outcome by an earlier load.
    if (outcome)
        *outcome = {};
    return pass;
}

QJsonObject PassPrivate::passTypeObject() const
{
    // The public constructor takes any value of Type's range (0 to 7); only five name a member.
    if (size_t(type) >= std::size(passTypeNames))
        return {};
    // With both "generic" and "posterGeneric" present, the classic member is the one used.
    const QLatin1String name(passTypeNames[type]);
    // A poster pass without a classic key shows the poster's sections as its own.
    if (type == Pass::Generic && !passObj.contains(name))
        return passObj.value(QLatin1String(posterGenericName)).toObject();
    return passObj.value(name).toObject();
}

} // namespace Zentrin
