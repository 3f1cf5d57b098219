#ifndef ZENTRIN_PASSES_P_H
#define ZENTRIN_PASSES_P_H

#include "ziparchive_p.h"

#include <QIODevice>

#include <memory>
#include <optional>
#include <vector>

namespace Zentrin {

class PassesPrivate
{
public:
    // Opens the archive over the device (a buffer of the bytes, or a region of a file);
    // null when it holds no ZIP archive.
    static std::unique_ptr<PassesPrivate> open(std::unique_ptr<QIODevice> device);

    // Declared in this order so that the archive goes before the device it reads.
    std::unique_ptr<QIODevice> device;
    std::unique_ptr<ZipArchive> archive;
    // The root's names, listed once: the archive makes a new list at every call.
    QStringList entries;
    // The members' stored regions, read on the first question about one.
    mutable std::optional<std::vector<ZipArchive::StoredRegion>> regions;
};

} // namespace Zentrin

#endif
