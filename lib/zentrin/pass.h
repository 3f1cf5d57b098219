#ifndef ZENTRIN_PASS_H
#define ZENTRIN_PASS_H

#include <zentrin/barcode.h>
#include <zentrin/beacon.h>
#include <zentrin/featuredaction.h>
#include <zentrin/field.h>
#include <zentrin/location.h>
#include <zentrin/nfcpayload.h>
#include <zentrin/passappearance.h>
#include <zentrin/passcatalog.h>
#include <zentrin/passlayout.h>
#include <zentrin/passlinks.h>
#include <zentrin/personalizationrequest.h>
#include <zentrin/posterfields.h>
#include <zentrin/relevantdate.h>
#include <zentrin/semantictags.h>
#include <zentrin/upcomingevent.h>
#include <zentrin/zentrin_export.h>

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace Zentrin {

class PassPrivate;

/*!
    A Wallet pass package, read-only.

    Load one with fromFile() or fromData(); the result is null when the bytes are
    not a pass. The caller owns the result unless a parent is given.

    \code
    std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromFile(u"ticket.pkpass"_qs));
    if (pass)
        qDebug() << pass->organizationName() << pass->primaryFields().size();
    \endcode

    Every accessor computes its result anew from the stored "pass.json"; only
    decoded images are cached. Use a pass from one thread at a time.

    Where members' names lead to one path ("pass.json" twice, or "/pass.json"
    beside it), the first in the archive's central directory is read and the
    others are ignored; PassVerifier never verifies such an archive.
*/
class ZENTRIN_EXPORT Pass : public QObject
{
    Q_OBJECT
    //! The type property for QML and the meta-object system: type(), constant.
    Q_PROPERTY(Type type READ type CONSTANT)
    //! The description property for QML and the meta-object system: description(), constant.
    Q_PROPERTY(QString description READ description CONSTANT)
    //! The organizationName property for QML and the meta-object system: organizationName(), constant.
    Q_PROPERTY(QString organizationName READ organizationName CONSTANT)
    //! The passTypeIdentifier property for QML and the meta-object system: passTypeIdentifier(), constant.
    Q_PROPERTY(QString passTypeIdentifier READ passTypeIdentifier CONSTANT)
    //! The serialNumber property for QML and the meta-object system: serialNumber(), constant.
    Q_PROPERTY(QString serialNumber READ serialNumber CONSTANT)
    //! The expirationDate property for QML and the meta-object system: expirationDate(), constant.
    Q_PROPERTY(QDateTime expirationDate READ expirationDate CONSTANT)
    //! The isVoided property for QML and the meta-object system: isVoided(), constant.
    Q_PROPERTY(bool isVoided READ isVoided CONSTANT)
    //! The relevantDate property for QML and the meta-object system: relevantDate(), constant.
    Q_PROPERTY(QDateTime relevantDate READ relevantDate CONSTANT)
    //! The backgroundColor property for QML and the meta-object system: backgroundColor(), constant.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT)
    //! The foregroundColor property for QML and the meta-object system: foregroundColor(), constant.
    Q_PROPERTY(QColor foregroundColor READ foregroundColor CONSTANT)
    //! The groupingIdentifier property for QML and the meta-object system: groupingIdentifier(), constant.
    Q_PROPERTY(QString groupingIdentifier READ groupingIdentifier CONSTANT)
    //! The labelColor property for QML and the meta-object system: labelColor(), constant.
    Q_PROPERTY(QColor labelColor READ labelColor CONSTANT)
    //! The logoText property for QML and the meta-object system: logoText(), constant.
    Q_PROPERTY(QString logoText READ logoText CONSTANT)
    //! The hasIcon property for QML and the meta-object system: hasIcon(), constant.
    Q_PROPERTY(bool hasIcon READ hasIcon CONSTANT)
    //! The hasLogo property for QML and the meta-object system: hasLogo(), constant.
    Q_PROPERTY(bool hasLogo READ hasLogo CONSTANT)
    //! The hasStrip property for QML and the meta-object system: hasStrip(), constant.
    Q_PROPERTY(bool hasStrip READ hasStrip CONSTANT)
    //! The hasBackground property for QML and the meta-object system: hasBackground(), constant.
    Q_PROPERTY(bool hasBackground READ hasBackground CONSTANT)
    //! The hasFooter property for QML and the meta-object system: hasFooter(), constant.
    Q_PROPERTY(bool hasFooter READ hasFooter CONSTANT)
    //! The hasThumbnail property for QML and the meta-object system: hasThumbnail(), constant.
    Q_PROPERTY(bool hasThumbnail READ hasThumbnail CONSTANT)
    //! The barcodes property for QML and the meta-object system: barcodes(), constant.
    Q_PROPERTY(QList<Zentrin::Barcode> barcodes READ barcodes CONSTANT)
    //! The auxiliaryFields property for QML and the meta-object system: auxiliaryFields(), constant.
    Q_PROPERTY(QList<Zentrin::Field> auxiliaryFields READ auxiliaryFields CONSTANT)
    //! The backFields property for QML and the meta-object system: backFields(), constant.
    Q_PROPERTY(QList<Zentrin::Field> backFields READ backFields CONSTANT)
    //! The headerFields property for QML and the meta-object system: headerFields(), constant.
    Q_PROPERTY(QList<Zentrin::Field> headerFields READ headerFields CONSTANT)
    //! The primaryFields property for QML and the meta-object system: primaryFields(), constant.
    Q_PROPERTY(QList<Zentrin::Field> primaryFields READ primaryFields CONSTANT)
    //! The secondaryFields property for QML and the meta-object system: secondaryFields(), constant.
    Q_PROPERTY(QList<Zentrin::Field> secondaryFields READ secondaryFields CONSTANT)
    //! The locations property for QML and the meta-object system: locations(), constant.
    Q_PROPERTY(QList<Zentrin::Location> locations READ locations CONSTANT)
    //! The field property for QML and the meta-object system: fieldsVariantMap(), constant.
    Q_PROPERTY(QVariantMap field READ fieldsVariantMap CONSTANT)

public:
    //! The pass style, from the style key of "pass.json" ("boardingPass", "coupon", ...).
    enum Type {
        //! "boardingPass"; loaded as a BoardingPass.
        BoardingPass,
        //! "coupon".
        Coupon,
        //! "eventTicket".
        EventTicket,
        //! "generic", or "posterGeneric" alone.
        Generic,
        //! "storeCard".
        StoreCard,
    };
    Q_ENUM(Type)

    //! An empty pass of \a passType with no package: every accessor reads as absent. Owned by
    //! \a parent when one is given. Passes are loaded with fromFile(), fromData() or PassLoader.
    explicit Pass(Type passType, QObject *parent = nullptr);
    //! Destroys the object and what it owns.
    ~Pass() override;

    //! Null when the file cannot be opened or is not a supported pass package.
    static Pass *fromFile(const QString &fileName, QObject *parent = nullptr);
    //! The same for a package's bytes, which the pass keeps; null when they are not a
    //! supported pass package. The caller owns the result unless \a parent is given.
    static Pass *fromData(const QByteArray &data, QObject *parent = nullptr);

    //! The pass style.
    Type type() const;
    //! The whole package as read from its file or given as data.
    QByteArray rawData() const;

    //! "description" as written (FieldFormatter::passText() translates it); empty when absent.
    QString description() const;
    //! "organizationName" as written (FieldFormatter::passText() translates it); empty when absent.
    QString organizationName() const;
    //! "passTypeIdentifier"; empty when absent.
    QString passTypeIdentifier() const;
    //! "serialNumber"; empty when absent.
    QString serialNumber() const;
    //! "groupingIdentifier", which stacks boarding passes and event tickets; empty when absent.
    QString groupingIdentifier() const;
    //! A secret of the pass's web service: do not log or show it.
    QString authenticationToken() const;
    //! Translated through the pass's catalog.
    QString logoText() const;
    //! "expirationDate" (ISO 8601); invalid when absent or unreadable.
    QDateTime expirationDate() const;
    //! "relevantDate" (ISO 8601); invalid when absent or unreadable.
    QDateTime relevantDate() const;
    //! "voided" (true, or the text "true"); false otherwise.
    bool isVoided() const;
    //! In metres; 500 when the pass gives none.
    int maximumDistance() const;
    //! "backgroundColor" ("rgb(r, g, b)" or what QColor reads); invalid when absent or unreadable.
    QColor backgroundColor() const;
    //! "foregroundColor", read as backgroundColor(); invalid when absent or unreadable.
    QColor foregroundColor() const;
    //! Falls back to foregroundColor().
    QColor labelColor() const;
    //! "webServiceURL"; empty when absent.
    QUrl webServiceUrl() const;
    //! webServiceUrl() with "/v1/passes/<passTypeIdentifier>/<serialNumber>" appended to its path
    //! without its trailing "/"; each identifier is one percent-encoded path segment.
    //! Empty when webServiceUrl() is not valid, or when an identifier is "." or "..",
    //! which a server would read as a step in the path.
    QUrl passUpdateUrl() const;

    //! Fields and barcodes refer to this pass for translations without keeping it
    //! alive: use them while it lives. Once it is destroyed they read as values
    //! without a pass. Locations do not refer to it.
    QList<Field> headerFields() const;
    //! The "primaryFields" of the style object; empty when absent.
    QList<Field> primaryFields() const;
    //! The "secondaryFields" of the style object; empty when absent.
    QList<Field> secondaryFields() const;
    //! The "auxiliaryFields" of the style object; empty when absent.
    QList<Field> auxiliaryFields() const;
    //! The "backFields" of the style object; empty when absent.
    QList<Field> backFields() const;
    //! All sections, in the order auxiliary, back, header, primary, secondary.
    QList<Field> fields() const;
    //! The first field with that key in the order of fields(), or an empty field.
    Field field(const QString &key) const;
    //! Key to QVariant holding the Field; for duplicate keys the last one wins.
    QVariantMap fieldsVariantMap() const;

    //! The "barcodes" entries, or the single older "barcode" when there are none; empty
    //! when the pass has no barcode.
    QList<Barcode> barcodes() const;
    //! The "locations" entries; empty when absent.
    QList<Location> locations() const;

    //! True when image() finds a file for some ratio; nothing is decoded. Pictures are
    //! read from the root when it holds "<name>.png" or "<name>@<n>x.png", else from
    //! the best language folder that does (chosen as the catalog is).
    bool hasImage(const QString &baseName) const;
    //! The image for that ratio, or for the highest lower ratio the pass has; its
    //! devicePixelRatio() is that of the file found. A null image when the file cannot
    //! be decoded, or when its header gives a side longer than 1024 points at the ratio
    //! asked for (ratios above 4 count as 4), which is then not decoded; nothing is
    //! logged. Decoded images are cached, up to 64 MiB of decoded bytes per pass; an
    //! image that no longer fits is returned without being kept.
    QImage image(const QString &baseName, unsigned int devicePixelRatio) const;

    //! hasImage() of "icon".
    bool hasIcon() const;
    //! hasImage() of "logo".
    bool hasLogo() const;
    //! hasImage() of "strip".
    bool hasStrip() const;
    //! hasImage() of "background".
    bool hasBackground() const;
    //! hasImage() of "footer".
    bool hasFooter() const;
    //! hasImage() of "thumbnail".
    bool hasThumbnail() const;

    //! image() of "icon"; a null image when the pass has none.
    Q_INVOKABLE QImage icon(unsigned int devicePixelRatio = 1) const;
    //! image() of "logo"; a null image when the pass has none.
    Q_INVOKABLE QImage logo(unsigned int devicePixelRatio = 1) const;
    //! image() of "strip"; a null image when the pass has none.
    Q_INVOKABLE QImage strip(unsigned int devicePixelRatio = 1) const;
    //! image() of "background"; a null image when the pass has none.
    Q_INVOKABLE QImage background(unsigned int devicePixelRatio = 1) const;
    //! image() of "footer"; a null image when the pass has none.
    Q_INVOKABLE QImage footer(unsigned int devicePixelRatio = 1) const;
    //! image() of "thumbnail"; a null image when the pass has none.
    Q_INVOKABLE QImage thumbnail(unsigned int devicePixelRatio = 1) const;

    // Not reflected: the data beyond the properties above.

    //! The translations in use; its language() names the folder they come from.
    PassCatalog catalog() const;
    //! The languages whose "<language>.lproj/pass.strings" the package holds, as written
    //! in the folder names, in archive order.
    QStringList catalogLanguages() const;
    //! The whole parsed "pass.json", for keys no accessor reads.
    QJsonObject passJson() const;

    //! The valid entries of "relevantDates" in file order; relevantDate() stays the
    //! single older key.
    QList<RelevantDate> relevantDates() const;
    //! The "beacons" entries that give a proximity UUID.
    QList<Beacon> beacons() const;
    //! The "nfc" object; an empty payload when absent or not an object.
    NfcPayload nfc() const;
    //! The pass-level "semantics"; fields carry their own (Field::semantics()).
    SemanticTags semantics() const;

    //! "teamIdentifier"; empty when absent.
    QString teamIdentifier() const;
    //! "appLaunchURL", strictly parsed; invalid when absent or malformed.
    QUrl appLaunchUrl() const;
    //! App Store identifiers; elements that are no whole numbers are skipped.
    QList<qint64> associatedStoreIdentifiers() const;
    //! "auxiliaryStoreIdentifiers", read as associatedStoreIdentifiers().
    QList<qint64> auxiliaryStoreIdentifiers() const;
    //! Data for companion apps, any JSON; undefined when absent.
    QJsonValue userInfo() const;
    //! "sharingProhibited"; false when absent.
    bool isSharingProhibited() const;
    //! The appearance keys beyond the colours (footer colour, strip colour, shine, schemes).
    PassAppearance appearance() const;
    //! The event-guide and boarding addresses.
    PassLinks links() const;
    //! The "upcomingPassInformation" entries of a poster event ticket; empty when absent.
    QList<UpcomingEvent> upcomingEvents() const;
    //! The "featuredActions" entries; empty when absent.
    QList<FeaturedAction> featuredActions() const;
    //! The package's "personalization.json", read anew at each call.
    PersonalizationRequest personalization() const;
    //! The newer sections of the style object; fields() and field() keep to the five above.
    QList<Field> additionalInfoFields() const;
    //! The "footerFields" of the style object; empty when absent.
    QList<Field> footerFields() const;
    //! The face the pass asks for: PosterGeneric when it has a "posterGeneric" object (a
    //! pass with that member and no classic style key loads as a Generic one, whose
    //! sections above are the poster's); PosterEventTicket for an event ticket whose
    //! "preferredStyleSchemes" names "posterEventTicket" before "eventTicket" (the
    //! semantic tags that face needs are not checked); Classic otherwise.
    PassLayout layout() const;
    //! The sections of the "posterGeneric" object; all empty when the pass has none.
    //! Beside a classic style key the section accessors above keep to that key.
    PosterFields posterFields() const;

private:
    friend class PassPrivate;
    std::unique_ptr<PassPrivate> d;
};

//! A pass of type Pass::BoardingPass; loaded passes of that type are of this class.
//! The base is qualified so that QML tooling finds it in the type descriptions.
class ZENTRIN_EXPORT BoardingPass : public Zentrin::Pass
{
    Q_OBJECT
    //! The transitType property for QML and the meta-object system: transitType(), constant.
    Q_PROPERTY(TransitType transitType READ transitType CONSTANT)

public:
    //! "transitType" of a boarding pass.
    enum TransitType {
        //! "PKTransitTypeAir".
        Air,
        //! "PKTransitTypeBoat".
        Boat,
        //! "PKTransitTypeBus".
        Bus,
        //! "PKTransitTypeTrain".
        Train,
        //! "PKTransitTypeGeneric", or absent or unknown.
        Generic,
    };
    Q_ENUM(TransitType)

    //! An empty boarding pass with no package; owned by \a parent when one is given.
    explicit BoardingPass(QObject *parent = nullptr);
    //! Destroys the object and what it owns.
    ~BoardingPass() override;

    //! "transitType" of the boarding pass; Generic when absent or unknown.
    TransitType transitType() const;
};

} // namespace Zentrin

#endif
