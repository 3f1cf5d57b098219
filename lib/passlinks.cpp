/*
 * Lists and reads the contact and web links in a pass's JSON object. A Link value is used as an
 * index into linkKeys, which ties together the listing, the text and URL lookups and the key
 * names. Values are read from the object on each call.
 */
#include <zentrin/passlinks.h>

#include "pass_p.h"
#include <iterator>

namespace Zentrin {

class PassLinksPrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

PassLinks::PassLinks()
    : PassLinks(QJsonObject())
{ }

PassLinks::PassLinks(const QJsonObject &object)
    : d(new PassLinksPrivate(object))
{ }

PassLinks::PassLinks(const PassLinks &other) = default;
PassLinks::PassLinks(PassLinks &&other) noexcept = default;
PassLinks &PassLinks::operator=(const PassLinks &other) = default;
PassLinks &PassLinks::operator=(PassLinks &&other) noexcept = default;
PassLinks::~PassLinks() = default;

namespace {

// The order must match the enumerators of Link, as both directions convert by position: links()
// turns an index into a Link, and the lookups turn a Link into an index. Inserting or moving a key
// alone would shift the links after it.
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
    QList<Link> present;
    for (size_t i = 0; i < std::size(linkKeys); ++i) {
        // Any string counts, even an empty one, so a listed link can still give an empty url().
        // The results follow table order, not the order in the JSON.
        if (d->obj.value(QLatin1String(linkKeys[i])).isString())
            present.append(Link(i));
    }
    return present;
}

QString PassLinks::text(Link link) const
{
    const size_t index = size_t(link);
    // A Link outside the table gives an empty string; a negative value becomes a huge size_t and
    // fails the same test.
    return index < std::size(linkKeys) ? stringMember(d->obj, linkKeys[index]) : QString();
}

QUrl PassLinks::url(Link link) const
{
    const QString text = this->text(link);
    // Strict mode does not repair malformed text but yields an invalid QUrl. No scheme is added,
    // so an e-mail address or phone number does not become a mailto: or tel: link.
    return text.isEmpty() ? QUrl() : QUrl(text, QUrl::StrictMode);
}

QString PassLinks::keyName(Link link)
{
    const size_t index = size_t(link);
    return index < std::size(linkKeys) ? QLatin1String(linkKeys[index]) : QString();
}

} // namespace Zentrin
