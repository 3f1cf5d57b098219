#ifndef ZENTRIN_PASSLINKS_H
#define ZENTRIN_PASSLINKS_H

#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

namespace Zentrin {

class PassLinksPrivate;

/*!
    The addresses a pass gives for its event guide (poster event tickets) and for
    semantic boarding passes: web sites, e-mail addresses and phone numbers. An
    immutable, implicitly shared value, from Pass::links() and UpcomingEvent::links().

    \code
    const Zentrin::PassLinks links = pass->links();
    for (Zentrin::PassLinks::Link link : links.links())
        qDebug() << Zentrin::PassLinks::keyName(link) << links.text(link);
    \endcode
*/
class ZENTRIN_EXPORT PassLinks
{
public:
    //! The links a pass may give; the "pass.json" key of each is keyName().
    enum class Link {
        // The event guide of poster event tickets
        Accessibility, //!< "accessibilityURL"
        AddOn, //!< "addOnURL"
        BagPolicy, //!< "bagPolicyURL"
        ContactVenueEmail, //!< "contactVenueEmail"
        ContactVenuePhoneNumber, //!< "contactVenuePhoneNumber"
        ContactVenueWebsite, //!< "contactVenueWebsite"
        DirectionsInformation, //!< "directionsInformationURL"
        Merchandise, //!< "merchandiseURL"
        OrderFood, //!< "orderFoodURL"
        ParkingInformation, //!< "parkingInformationURL"
        PurchaseParking, //!< "purchaseParkingURL"
        Sell, //!< "sellURL"
        Transfer, //!< "transferURL"
        TransitInformation, //!< "transitInformationURL"
        // Semantic boarding passes
        ChangeSeat, //!< "changeSeatURL"
        Entertainment, //!< "entertainmentURL"
        Management, //!< "managementURL"
        PurchaseAdditionalBaggage, //!< "purchaseAdditionalBaggageURL"
        PurchaseLoungeAccess, //!< "purchaseLoungeAccessURL"
        PurchaseWifi, //!< "purchaseWifiURL"
        RegisterServiceAnimal, //!< "registerServiceAnimalURL"
        ReportLostBag, //!< "reportLostBagURL"
        RequestWheelchair, //!< "requestWheelchairURL"
        TrackBags, //!< "trackBagsURL"
        TransitProviderEmail, //!< "transitProviderEmail"
        TransitProviderPhoneNumber, //!< "transitProviderPhoneNumber"
        TransitProviderWebsite, //!< "transitProviderWebsiteURL"
        Upgrade, //!< "upgradeURL"
    };

    PassLinks();
    //! From one object of "pass.json".
    explicit PassLinks(const QJsonObject &object);
    //! Copies \a other; both share the same immutable data.
    PassLinks(const PassLinks &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    PassLinks(PassLinks &&other) noexcept;
    //! Makes this value share the data of \a other.
    PassLinks &operator=(const PassLinks &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    PassLinks &operator=(PassLinks &&other) noexcept;
    //! Releases this value's share of the data.
    ~PassLinks();

    //! Exchanges this value with \a other; never fails.
    void swap(PassLinks &other) noexcept { d.swap(other.d); }

    //! The links present, in the order of Link.
    QList<Link> links() const;
    //! The text as written; empty when absent.
    QString text(Link link) const;
    //! text() as a URL; invalid when absent or malformed. The e-mail and phone
    //! entries are no URLs: read them with text().
    QUrl url(Link link) const;
    //! The "pass.json" key of a link, such as "bagPolicyURL".
    static QString keyName(Link link);

private:
    QExplicitlySharedDataPointer<const PassLinksPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::PassLinks)

#endif
