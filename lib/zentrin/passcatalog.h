#ifndef ZENTRIN_PASSCATALOG_H
#define ZENTRIN_PASSCATALOG_H

#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QString>

namespace Zentrin {

class PassCatalogPrivate;

/*!
    The translations a pass was loaded with: the entries of one
    "<language>.lproj/pass.strings". An immutable, implicitly shared value, from
    Pass::catalog(); it stays valid after the pass is gone.

    \code
    const Zentrin::PassCatalog catalog = pass->catalog();
    qDebug() << catalog.language() << catalog.translate(pass->passJson().value(u"description").toString());
    \endcode
*/
class ZENTRIN_EXPORT PassCatalog
{
public:
    PassCatalog();
    //! Copies \a other; both share the same immutable data.
    PassCatalog(const PassCatalog &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    PassCatalog(PassCatalog &&other) noexcept;
    //! Makes this value share the data of \a other.
    PassCatalog &operator=(const PassCatalog &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    PassCatalog &operator=(PassCatalog &&other) noexcept;
    //! Releases this value's share of the data.
    ~PassCatalog();

    //! Exchanges this value with \a other; never fails.
    void swap(PassCatalog &other) noexcept { d.swap(other.d); }

    //! The folder the entries come from without ".lproj", as the package writes it
    //! ("pt-BR", "pt_BR"); empty when the pass has no catalog in use.
    QString language() const;
    //! The entry for `text`, or `text` itself when there is none.
    QString translate(const QString &text) const;
    //! True when there are no entries.
    bool isEmpty() const;

    //! For the library, which makes the data.
    explicit PassCatalog(PassCatalogPrivate *data);

private:
    QExplicitlySharedDataPointer<const PassCatalogPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::PassCatalog)

#endif
