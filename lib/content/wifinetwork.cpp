/*
 * Reads the credentials of a wireless network from a JSON object that is stored as given and
 * looked up by key in each accessor. Default-constructed and moved-from values share one empty
 * record, so they can still be read.
 */
#include "sharedempty_p.h"
#include "wifinetwork_p.h"

#include <zentrin/wifinetwork.h>

#include "jsonmembers_p.h"

namespace Zentrin {

WifiNetwork::WifiNetwork()
    : d(sharedEmpty<WifiNetworkPrivate>())
{ }

WifiNetwork::WifiNetwork(const QJsonObject &object)
    : d(new WifiNetworkPrivate(object))
{ }

WifiNetwork::WifiNetwork(const WifiNetwork &other) = default;
// A moved-from value reads as a default-constructed one.
WifiNetwork::WifiNetwork(WifiNetwork &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

WifiNetwork &WifiNetwork::operator=(const WifiNetwork &other) = default;

// Going through moved leaves other empty and releases the old record on return; assigning a value
// to itself keeps it.
WifiNetwork &WifiNetwork::operator=(WifiNetwork &&other) noexcept
{
    WifiNetwork moved(std::move(other));
    swap(moved);
    return *this;
}
WifiNetwork::~WifiNetwork() = default;

QString WifiNetwork::ssid() const
{
    return stringMember(d->obj, "ssid");
}

QString WifiNetwork::password() const
{
    return stringMember(d->obj, "password");
}

QString WifiNetwork::captiveToken() const
{
    return stringMember(d->obj, "captiveToken");
}

QString WifiNetwork::captiveTokenAuthUrl() const
{
    return stringMember(d->obj, "captiveTokenAuthURL");
}

} // namespace Zentrin
