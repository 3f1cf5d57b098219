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
    WifiNetwork(const WifiNetwork &other);
    WifiNetwork(WifiNetwork &&other) noexcept;
    WifiNetwork &operator=(const WifiNetwork &other);
    WifiNetwork &operator=(WifiNetwork &&other) noexcept;
    ~WifiNetwork();

    void swap(WifiNetwork &other) noexcept { d.swap(other.d); }

    QString ssid() const;
    QString password() const;
    QString captiveToken() const;
    QString captiveTokenAuthUrl() const;

private:
    QExplicitlySharedDataPointer<const WifiNetworkPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::WifiNetwork)

#endif
