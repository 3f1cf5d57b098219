#include "passes_p.h"

#include <zentrin/passes.h>

namespace Zentrin {

Passes *Passes::fromData(const QByteArray &data)
{
    auto dd = std::make_unique<PassesPrivate>();
    dd->buffer = std::make_unique<QBuffer>();
    dd->buffer->setData(data);
    dd->buffer->open(QIODevice::ReadOnly);
    dd->archive = std::make_unique<ZipArchive>(dd->buffer.get());
    if (!dd->archive->open(QIODevice::ReadOnly))
        return nullptr;
    dd->entries = dd->archive->directory()->entryNames();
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

} // namespace Zentrin
