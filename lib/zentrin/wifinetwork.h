#ifndef ZENTRIN_WIFINETWORK_H
#define ZENTRIN_WIFINETWORK_H

#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class WifiNetworkPrivate;

/*!
    A Wi-Fi network from semantic tags ("wifiAccess"). An immutable, implicitly shared
    value.
*/
class ZENTRIN_EXPORT WifiNetwork
{
public:
    WifiNetwork();
    //! From one object of "pass.json".
    explicit WifiNetwork(const QJsonObject &object);
    //! Copies \a other; both share the same immutable data.
    WifiNetwork(const WifiNetwork &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    WifiNetwork(WifiNetwork &&other) noexcept;
    //! Makes this value share the data of \a other.
    WifiNetwork &operator=(const WifiNetwork &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    WifiNetwork &operator=(WifiNetwork &&other) noexcept;
    //! Releases this value's share of the data.
    ~WifiNetwork();

    //! Exchanges this value with \a other; never fails.
    void swap(WifiNetwork &other) noexcept { d.swap(other.d); }

    //! "ssid": the network's name; empty when absent.
    QString ssid() const;
    //! "password" as written: a secret of the pass, do not log it; empty when absent.
    QString password() const;
    //! "captiveToken" as written: the token of a captive portal; empty when absent.
    QString captiveToken() const;
    //! "captiveTokenAuthURL" as written: where the captive token is sent; empty when absent.
    QString captiveTokenAuthUrl() const;

private:
    QExplicitlySharedDataPointer<const WifiNetworkPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::WifiNetwork)

#endif
