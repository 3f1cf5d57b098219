#ifndef ZENTRIN_BARCODE_H
#define ZENTRIN_BARCODE_H

#include <zentrin/barcodesymbology.h>
#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class BarcodePrivate;
class Pass;

/*!
    A barcode of a pass. An immutable, implicitly shared value.

    alternativeText() is translated through the pass the barcode came from, which
    the barcode does not keep alive: use it while that pass lives. After the pass is
    destroyed alternativeText() is a null string.
*/
class ZENTRIN_EXPORT Barcode
{
    Q_GADGET
    Q_PROPERTY(QString alternativeText READ alternativeText CONSTANT)
    Q_PROPERTY(Format format READ format CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString messageEncoding READ messageEncoding CONSTANT)

public:
    enum Format {
        Invalid,
        QR,
        PDF417,
        Aztec,
        Code128,
    };
    Q_ENUM(Format)

    Barcode();
    Barcode(const QJsonObject &obj, const Pass *pass);
    //! Copies \a other; both share the same immutable data.
    Barcode(const Barcode &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    Barcode(Barcode &&other) noexcept;
    //! Makes this value share the data of \a other.
    Barcode &operator=(const Barcode &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    Barcode &operator=(Barcode &&other) noexcept;
    //! Releases this value's share of the data.
    ~Barcode();

    //! Exchanges this value with \a other; never fails.
    void swap(Barcode &other) noexcept { d.swap(other.d); }

    QString alternativeText() const;
    //! Invalid for the symbologies that only symbology() knows.
    Format format() const;
    //! Not reflected: the symbology of every "format" name a pass may give.
    BarcodeSymbology symbology() const;
    //! The payload, as stored in the pass.
    QString message() const;
    //! The IANA character set the issuer names for message(), uninterpreted.
    QString messageEncoding() const;

private:
    QExplicitlySharedDataPointer<const BarcodePrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::Barcode)

#endif
