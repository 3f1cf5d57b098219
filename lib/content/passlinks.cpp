/*
 * Exposes the link and contact members of a pass by enumerator. One key table ties everything
 * together: links() walks it to find which members exist, and text(), url() and keyName() index it
 * with the enumerator.
 */
#include "passlinks_p.h"
#include "sharedempty_p.h"

#include <zentrin/passlinks.h>

#include "jsonmembers_p.h"
#include <iterator>

namespace Zentrin {

PassLinks::PassLinks()
    : d(sharedEmpty<PassLinksPrivate>())
{ }

PassLinks::PassLinks(const QJsonObject &object)
    : d(new PassLinksPrivate(object))
{ }

PassLinks::PassLinks(const PassLinks &other) = default;
// A moved-from value reads as a default-constructed one.
PassLinks::PassLinks(PassLinks &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

PassLinks &PassLinks::operator=(const PassLinks &other) = default;

PassLinks &PassLinks::operator=(PassLinks &&other) noexcept
{
    PassLinks moved(std::move(other));
    swap(moved);
    return *this;
}
PassLinks::~PassLinks() = default;

namespace {

// A key's position must equal the value of its Link enumerator, since the code casts between the
// two. Inserting or reordering keys here without the same change to the enum makes links read the
// wrong member.
constexpr const char *linkKeys[] = {
    "accessibilityURL",
    "addOnURL",
    "bagPolicyURL",
    "contactVenueEmail",
    "contactVenuePhoneNumber",
    "contactVenueWebsite",
    "directionsInformationURL",
    "merchandiseURL",
    "orderFoodURL",
    "parkingInformationURL",
    "purchaseParkingURL",
    "sellURL",
    "transferURL",
    "transitInformationURL",
    "changeSeatURL",
    "entertainmentURL",
    "managementURL",
    "purchaseAdditionalBaggageURL",
    "purchaseLoungeAccessURL",
    "purchaseWifiURL",
    "registerServiceAnimalURL",
    "reportLostBagURL",
    "requestWheelchairURL",
    "trackBagsURL",
    "transitProviderEmail",
    "transitProviderPhoneNumber",
    "transitProviderWebsiteURL",
    "upgradeURL",
};

} // namespace

QList<PassLinks::Link> PassLinks::links() const
{
    // The result follows the table's order, not the JSON's. An empty string still counts as
    // present, although url() gives an empty URL for it.
    QList<Link> present;
    for (size_t i = 0; i < std::size(linkKeys); ++i) {
        if (d->obj.value(QLatin1String(linkKeys[i])).isString())
            present.append(Link(i));
    }
    return present;
}

QString PassLinks::text(Link link) const
{
    // A negative value turns into a huge size_t, so the one upper bound covers both ends.
    const size_t index = size_t(link);
    return index < std::size(linkKeys) ? stringMember(d->obj, linkKeys[index]) : QString();
}

QUrl PassLinks::url(Link link) const
{
    const QString text = this->text(link);
    // Strict mode yields an invalid URL for malformed text where the tolerant mode would try to
    // correct it.
    return text.isEmpty() ? QUrl() : QUrl(text, QUrl::StrictMode);
}

QString PassLinks::keyName(Link link)
{
    const size_t index = size_t(link);
    return index < std::size(linkKeys) ? QLatin1String(linkKeys[index]) : QString();
}

} // namespace Zentrin
