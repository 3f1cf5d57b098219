#ifndef ZENTRIN_PASSAPPEARANCE_H
#define ZENTRIN_PASSAPPEARANCE_H

#include <zentrin/passcatalog.h>
#include <zentrin/zentrin_export.h>

#include <QColor>
#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

namespace Zentrin {

class PassAppearancePrivate;

/*!
    The appearance keys beyond the specified colours and logo text: those of poster
    layouts, the strip shine and the preferred layout schemes. An immutable, implicitly
    shared value, from Pass::appearance().
*/
class ZENTRIN_EXPORT PassAppearance
{
public:
    PassAppearance();
    //! From one object of "pass.json"; texts are translated through `catalog`.
    PassAppearance(const QJsonObject &object, const PassCatalog &catalog);
    //! Copies \a other; both share the same immutable data.
    PassAppearance(const PassAppearance &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    PassAppearance(PassAppearance &&other) noexcept;
    //! Makes this value share the data of \a other.
    PassAppearance &operator=(const PassAppearance &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    PassAppearance &operator=(PassAppearance &&other) noexcept;
    //! Releases this value's share of the data.
    ~PassAppearance();

    //! Exchanges this value with \a other; never fails.
    void swap(PassAppearance &other) noexcept { d.swap(other.d); }

    //! "rgb(r, g, b)" or what QColor reads; invalid when absent.
    QColor footerBackgroundColor() const;
    //! "stripColor", read as the other colours are; invalid when absent or unreadable.
    //! Generators use it for the primary values drawn over the strip; Wallet's own
    //! documentation does not name it.
    QColor stripColor() const;
    //! Unset when absent: the sources give no default.
    std::optional<bool> usesAutomaticColors() const;
    //! "suppressHeaderDarkening"; false when absent.
    bool suppressesHeaderDarkening() const;
    //! Translated through the pass's catalog, also after the pass is gone.
    QString eventLogoText() const;
    //! Unset when absent: the sources disagree on the default.
    std::optional<bool> suppressesStripShine() const;
    //! Such as "posterEventTicket", "semanticBoardingPass", in the pass's order.
    QStringList preferredStyleSchemes() const;

private:
    QExplicitlySharedDataPointer<const PassAppearancePrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::PassAppearance)

#endif
