#ifndef ZENTRIN_PASSES_P_H
#define ZENTRIN_PASSES_P_H

#include "ziparchive_p.h"

#include <QBuffer>

#include <memory>

namespace Zentrin {

class PassesPrivate
{
public:
    // Declared in this order so that the archive goes before the buffer it reads.
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<ZipArchive> archive;
    // The root's names, listed once: the archive makes a new list at every call.
    QStringList entries;
};

} // namespace Zentrin

#endif
