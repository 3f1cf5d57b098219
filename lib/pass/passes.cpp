/*
 * Opens a bundle, from bytes in memory or from a file, as one ZIP archive and hands out its
 * members by name. Both factories build a device and give it to PassesPrivate::open(), which owns
 * it from then on and lists the names once. The other methods go through that private object,
 * which is null after a move, so they check it first.
 */
#include "passes_p.h"

#include "fileregiondevice_p.h"

#include <zentrin/passes.h>

#include <QBuffer>

namespace Zentrin {

std::unique_ptr<PassesPrivate> PassesPrivate::open(std::unique_ptr<QIODevice> device)
{
    // The device is stored before the archive is made, since the archive works on a raw pointer to
    // it. On failure both are destroyed here, so the caller's device is gone either way.
    auto dd = std::make_unique<PassesPrivate>();
    dd->device = std::move(device);
    dd->archive = std::make_unique<ZipArchive>(dd->device.get());
    if (!dd->archive->open(QIODevice::ReadOnly))
        return nullptr;
    dd->entries = dd->archive->directory()->entryNames();
    return dd;
}

Passes *Passes::fromData(const QByteArray &data)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    std::unique_ptr<PassesPrivate> dd = PassesPrivate::open(std::move(buffer));
    return dd ? new Passes(std::move(dd)) : nullptr;
}

Passes *Passes::fromFile(const QString &fileName)
{
    auto file = std::make_unique<FileRegionDevice>(fileName);
    // The raw pointer is needed after the move below and is valid only while the private object
    // lives, hence no use of it once open() has returned null.
    FileRegionDevice *region = file.get();
    // Open for the directory's read alone; every later read opens the file again.
    region->keepFileOpen(true);
    if (!region->open(QIODevice::ReadOnly))
        return nullptr;
    std::unique_ptr<PassesPrivate> dd = PassesPrivate::open(std::move(file));
    if (!dd)
        return nullptr; // the device went with it
    region->keepFileOpen(false);
    return new Passes(std::move(dd));
}

Passes::Passes(std::unique_ptr<PassesPrivate> &&dd)
    : d(std::move(dd))
{ }

Passes::Passes(Passes &&other) noexcept = default;

Passes &Passes::operator=(Passes &&other) noexcept
{
    if (this != &other)
        d = std::move(other.d);
    return *this;
}

Passes::~Passes() = default;

QStringList Passes::entries() const
{
    if (!d)
        return {};
    return d->entries;
}

QByteArray Passes::passData(const QString &name) const
{
    if (!d)
        return {};
    const ZipEntry *member = d->archive->directory()->file(name);
    if (!member)
        return {};
    const std::unique_ptr<QIODevice> device = member->createDevice();
    return device ? device->readAll() : QByteArray();
}

bool Passes::entryRegion(const QString &name, qint64 *offset, qint64 *size) const
{
    const ZipEntry *member = d ? d->archive->directory()->file(name) : nullptr;
    if (!member)
        return false;
    // Computed once and kept, so later calls cost a lookup by the member's index.
    if (!d->regions)
        d->regions = d->archive->storedRegions();
    const std::vector<ZipArchive::StoredRegion> &regions = *d->regions;
    const qint64 index = member->index();
    if (index < 0 || size_t(index) >= regions.size() || !regions[size_t(index)].isValid())
        return false;
    // A bundle file that changed since it was opened has other regions, if any.
    char first = 0;
    // The regions may come from an earlier call, so one byte is read to see that the device still
    // delivers. The output arguments are written only on success.
    if (!d->device->seek(0) || d->device->read(&first, 1) != 1)
        return false;
    *offset = regions[size_t(index)].offset;
    *size = regions[size_t(index)].size;
    return true;
}

} // namespace Zentrin
