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
    //! The alternativeText property for QML and the meta-object system: alternativeText(), constant.
    Q_PROPERTY(QString alternativeText READ alternativeText CONSTANT)
    //! The format property for QML and the meta-object system: format(), constant.
    Q_PROPERTY(Format format READ format CONSTANT)
    //! The message property for QML and the meta-object system: message(), constant.
    Q_PROPERTY(QString message READ message CONSTANT)
    //! The messageEncoding property for QML and the meta-object system: messageEncoding(), constant.
    Q_PROPERTY(QString messageEncoding READ messageEncoding CONSTANT)

public:
    //! The barcode formats of "format"; see BarcodeSymbology for the others.
    enum Format {
        //! Absent, or a name other than the four below.
        Invalid,
        //! "PKBarcodeFormatQR".
        QR,
        //! "PKBarcodeFormatPDF417".
        PDF417,
        //! "PKBarcodeFormatAztec".
        Aztec,
        //! "PKBarcodeFormatCode128".
        Code128,
    };
    Q_ENUM(Format)

    Barcode();
    //! The barcode of one object of "pass.json", whose texts are translated through
    //! \a pass (not owned, may be null: then no text is translated).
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

    //! "altText", translated through the pass's catalog: the text shown under the
    //! symbol. Empty when absent; null once the pass is gone.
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
