#ifndef ZENTRIN_PASSES_H
#define ZENTRIN_PASSES_H

#include <zentrin/zentrin_export.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace Zentrin {

class PassesPrivate;

/*!
    A multi-pass bundle: a ZIP archive whose root entries are pass packages.
    Move-only; a moved-from bundle gives empty results. Of members whose names
    lead to one entry, the first in the central directory is read.

    \code
    std::unique_ptr<Zentrin::Passes> bundle(Zentrin::Passes::fromData(bytes));
    for (const QString &name : bundle->entries())
        passes.emplace_back(Zentrin::Pass::fromData(bundle->passData(name)));
    \endcode
*/
class ZENTRIN_EXPORT Passes
{
public:
    //! Null when the bytes are not a ZIP archive.
    static Passes *fromData(const QByteArray &data);
    /**
        The bundle in a file, read from the file whenever it is asked for: neither its
        bytes nor a descriptor stay open, only the archive's directory. Once the file is
        no longer the one opened (another size, modification time or inode, or gone),
        passData() gives empty bytes and entryRegion() false, never bytes of another
        file. Null when the file cannot be opened or is not a ZIP archive. Owned by the
        caller; one thread at a time, as for fromData().
    */
    static Passes *fromFile(const QString &fileName);

    //! For fromData(), which fills in the private record.
    explicit Passes(std::unique_ptr<PassesPrivate> &&dd);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    Passes(Passes &&other) noexcept;
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    Passes &operator=(Passes &&other) noexcept;
    Passes(const Passes &) = delete;
    Passes &operator=(const Passes &) = delete;
    //! Destroys the object and what it owns.
    ~Passes();

    //! Every root entry name, in archive order.
    QStringList entries() const;
    //! The bytes of a root member file; empty for a directory, a missing or an unreadable member.
    QByteArray passData(const QString &name) const;
    /**
        Where the package of a root member file lies in the bundle, for a member stored
        without compression: its first byte's \a offset from the start of the bundle (the
        file of fromFile(), the bytes of fromData()) and its \a size, as
        PassLoader::fromFileRegion() takes them, so that the package can be loaded without
        copying its bytes. False, leaving both untouched, for a member that is
        compressed, encrypted or of Zip64 size, whose headers disagree with each other or
        with the archive's reading, that overlaps another member or lies beyond the
        bundle, for a directory or a missing name, and once the file of fromFile()
        changed; its bytes are then only given by passData(). The headers are read on the
        first call.

        \code
        std::unique_ptr<Zentrin::Passes> bundle(Zentrin::Passes::fromFile(fileName));
        qint64 offset = 0, size = 0;
        Zentrin::PassLoader loader;
        std::unique_ptr<Zentrin::Pass> pass(bundle->entryRegion(name, &offset, &size)
                                                ? loader.fromFileRegion(fileName, offset, size)
                                                : loader.fromData(bundle->passData(name)));
        \endcode
    */
    bool entryRegion(const QString &name, qint64 *offset, qint64 *size) const;

private:
    std::unique_ptr<PassesPrivate> d;
};

} // namespace Zentrin

#endif
