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

private:
    std::unique_ptr<PassesPrivate> d;
};

} // namespace Zentrin

#endif
