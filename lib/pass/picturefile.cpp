/*
 * Reads out the descriptive values of one picture file from a private record that is filled in
 * elsewhere and handed over through the second constructor.
 */
#include "picturefile_p.h"

namespace Zentrin {

PictureFile::PictureFile()
    : d(new PictureFilePrivate)
{ }

// The caller allocates dd with new and gives it up here; it must not delete the record afterwards.
PictureFile::PictureFile(PictureFilePrivate *dd)
    : d(dd)
{ }

PictureFile::PictureFile(const PictureFile &other) = default;
PictureFile::PictureFile(PictureFile &&other) noexcept = default;
PictureFile &PictureFile::operator=(const PictureFile &other) = default;
PictureFile &PictureFile::operator=(PictureFile &&other) noexcept = default;
PictureFile::~PictureFile() = default;

QString PictureFile::name() const
{
    return d->name;
}

int PictureFile::density() const
{
    return d->density;
}

QSize PictureFile::pixelSize() const
{
    return d->pixelSize;
}

QByteArray PictureFile::format() const
{
    return d->format;
}

} // namespace Zentrin
