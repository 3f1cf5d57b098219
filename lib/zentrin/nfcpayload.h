#ifndef ZENTRIN_NFCPAYLOAD_H
#define ZENTRIN_NFCPAYLOAD_H

#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class NfcPayloadPrivate;

/*!
    The NFC (Value Added Services) data of a pass, from Pass::nfc(). An immutable,
    implicitly shared value; isPresent() is false for a pass without an "nfc" object.

    The message is what a terminal receives; like any pass content it may be shown,
    but it is not a secret of the web service as the authentication token is.
*/
class ZENTRIN_EXPORT NfcPayload
{
public:
    NfcPayload();
    //! The payload of an "nfc" object; a default-constructed one is not present.
    explicit NfcPayload(const QJsonObject &object);
    //! Copies \a other; both share the same immutable data.
    NfcPayload(const NfcPayload &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    NfcPayload(NfcPayload &&other) noexcept;
    //! Makes this value share the data of \a other.
    NfcPayload &operator=(const NfcPayload &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    NfcPayload &operator=(NfcPayload &&other) noexcept;
    //! Releases this value's share of the data.
    ~NfcPayload();

    //! Exchanges this value with \a other; never fails.
    void swap(NfcPayload &other) noexcept { d.swap(other.d); }

    //! True when the pass has an "nfc" object.
    bool isPresent() const;
    //! As given; Wallet sends at most its first 64 bytes.
    QString message() const;
    //! The Base64 text of the key as given, uninterpreted.
    QString encryptionPublicKey() const;
    //! False when absent.
    bool requiresAuthentication() const;

private:
    QExplicitlySharedDataPointer<const NfcPayloadPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::NfcPayload)

#endif
