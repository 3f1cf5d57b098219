/*
 * Wraps one JSON object describing a Wi-Fi network; nothing is parsed up front, as each accessor
 * looks its member up in the stored object when called.
 */
#include <zentrin/wifinetwork.h>

#include "pass_p.h"

namespace Zentrin {

class WifiNetworkPrivate : public JsonData
{
public:
    using JsonData::JsonData;
};

// Delegates with an empty object so that d is set and the accessors can dereference it unchecked.
WifiNetwork::WifiNetwork()
    : WifiNetwork(QJsonObject())
{ }

WifiNetwork::WifiNetwork(const QJsonObject &object)
    : d(new WifiNetworkPrivate(object))
{ }

WifiNetwork::WifiNetwork(const WifiNetwork &other) = default;
WifiNetwork::WifiNetwork(WifiNetwork &&other) noexcept = default;
WifiNetwork &WifiNetwork::operator=(const WifiNetwork &other) = default;
WifiNetwork &WifiNetwork::operator=(WifiNetwork &&other) noexcept = default;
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
    // The key ends in "URL", unlike the method name, and JSON keys are case-sensitive.
    return stringMember(d->obj, "captiveTokenAuthURL");
}

} // namespace Zentrin
