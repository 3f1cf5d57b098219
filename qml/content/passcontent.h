#ifndef ZENTRIN_QML_PASSCONTENT_H
#define ZENTRIN_QML_PASSCONTENT_H

#include <zentrin/barcode.h>
#include <zentrin/field.h>
#include <zentrin/pass.h>

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

/*!
    The data of a pass that the base module's types do not reflect, for documents:

    \code
    import ambrel.pkpass.content
    PassContent {
        pass: application.currentPass
        Component.onCompleted: console.log(semantics.flightCode, nfc.isPresent, relevantDates.length)
    }
    \endcode

    Lists are arrays of plain objects and keys the pass does not give are left out, so
    they read as undefined. The authentication token is not among the values.

    The QML type PassContent of the module ambrel.pkpass.content 1.0; used from the
    thread of its engine.
*/
class PassContent : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    //! The pass read, required; not owned: the application keeps it alive while the
    //! document uses it (a destroyed pass reads as null).
    Q_PROPERTY(Zentrin::Pass *pass READ pass WRITE setPass NOTIFY passChanged REQUIRED)
    //! The catalog folder in use ("pt-BR"; empty for none) and those the package offers.
    Q_PROPERTY(QString catalogLanguage READ catalogLanguage NOTIFY passChanged)
    //! The catalogLanguages property for QML and the meta-object system: catalogLanguages(), notified by passChanged().
    Q_PROPERTY(QStringList catalogLanguages READ catalogLanguages NOTIFY passChanged)
    //! The relevantDates property for QML and the meta-object system: relevantDates(), notified by passChanged().
    Q_PROPERTY(QVariantList relevantDates READ relevantDates NOTIFY passChanged)
    //! The beacons property for QML and the meta-object system: beacons(), notified by passChanged().
    Q_PROPERTY(QVariantList beacons READ beacons NOTIFY passChanged)
    //! The nfc property for QML and the meta-object system: nfc(), notified by passChanged().
    Q_PROPERTY(QVariantMap nfc READ nfc NOTIFY passChanged)
    //! Every tag as written (untranslated).
    Q_PROPERTY(QVariantMap semantics READ semantics NOTIFY passChanged)
    //! The date tags as dates, by tag name ("eventStartDateInfo" for the date inside it).
    Q_PROPERTY(QVariantMap semanticDates READ semanticDates NOTIFY passChanged)
    //! The teamIdentifier property for QML and the meta-object system: teamIdentifier(), notified by passChanged().
    Q_PROPERTY(QString teamIdentifier READ teamIdentifier NOTIFY passChanged)
    //! The appLaunchUrl property for QML and the meta-object system: appLaunchUrl(), notified by passChanged().
    Q_PROPERTY(QUrl appLaunchUrl READ appLaunchUrl NOTIFY passChanged)
    //! The associatedStoreIdentifiers property for QML and the meta-object system: associatedStoreIdentifiers(),
    //! notified by passChanged().
    Q_PROPERTY(QVariantList associatedStoreIdentifiers READ associatedStoreIdentifiers NOTIFY passChanged)
    //! The auxiliaryStoreIdentifiers property for QML and the meta-object system: auxiliaryStoreIdentifiers(), notified
    //! by passChanged().
    Q_PROPERTY(QVariantList auxiliaryStoreIdentifiers READ auxiliaryStoreIdentifiers NOTIFY passChanged)
    //! The userInfo property for QML and the meta-object system: userInfo(), notified by passChanged().
    Q_PROPERTY(QVariant userInfo READ userInfo NOTIFY passChanged)
    //! The isSharingProhibited property for QML and the meta-object system: isSharingProhibited(), notified by
    //! passChanged().
    Q_PROPERTY(bool isSharingProhibited READ isSharingProhibited NOTIFY passChanged)
    //! The appearance property for QML and the meta-object system: appearance(), notified by passChanged().
    Q_PROPERTY(QVariantMap appearance READ appearance NOTIFY passChanged)
    //! The links property for QML and the meta-object system: links(), notified by passChanged().
    Q_PROPERTY(QVariantMap links READ links NOTIFY passChanged)
    //! The upcomingEvents property for QML and the meta-object system: upcomingEvents(), notified by passChanged().
    Q_PROPERTY(QVariantList upcomingEvents READ upcomingEvents NOTIFY passChanged)
    //! The featuredActions property for QML and the meta-object system: featuredActions(), notified by passChanged().
    Q_PROPERTY(QVariantList featuredActions READ featuredActions NOTIFY passChanged)
    //! The personalization property for QML and the meta-object system: personalization(), notified by passChanged().
    Q_PROPERTY(QVariantMap personalization READ personalization NOTIFY passChanged)
    //! The additionalInfoFields property for QML and the meta-object system: additionalInfoFields(), notified by
    //! passChanged().
    Q_PROPERTY(QList<Zentrin::Field> additionalInfoFields READ additionalInfoFields NOTIFY passChanged)
    //! The footerFields property for QML and the meta-object system: footerFields(), notified by passChanged().
    Q_PROPERTY(QList<Zentrin::Field> footerFields READ footerFields NOTIFY passChanged)
    //! The face the pass asks for: "Classic", "PosterGeneric" or "PosterEventTicket".
    Q_PROPERTY(QString layout READ layout NOTIFY passChanged)
    //! The sections of the "posterGeneric" object as lists of fields, by "header",
    //! "primary", "secondary", "auxiliary", "back", "footer" and "additionalInfo"; empty
    //! (every key undefined) when the pass has none.
    Q_PROPERTY(QVariantMap posterFields READ posterFields NOTIFY passChanged)
    //! The whole parsed "pass.json", for keys no other property models.
    Q_PROPERTY(QVariantMap passJson READ passJson NOTIFY passChanged)

public:
    //! Content of no pass; owned by \a parent when one is given (in QML, the engine's).
    explicit PassContent(QObject *parent = nullptr);

    //! The pass read; null when none or destroyed.
    Zentrin::Pass *pass() const;
    //! Reads \a pass from now on (not owned).
    void setPass(Zentrin::Pass *pass);

    //! Zentrin::PassCatalog::language() of the pass's catalog in use; empty without a pass.
    QString catalogLanguage() const;
    //! Zentrin::Pass::catalogLanguages(); empty without a pass.
    QStringList catalogLanguages() const;
    //! Zentrin::Pass::relevantDates() as plain objects; empty without a pass.
    QVariantList relevantDates() const;
    //! Zentrin::Pass::beacons() as plain objects; empty without a pass.
    QVariantList beacons() const;
    //! Zentrin::Pass::nfc() as a plain object (an absent payload without a pass).
    QVariantMap nfc() const;
    //! Zentrin::SemanticTags::toVariantMap() of the pass's tags; empty without a pass.
    QVariantMap semantics() const;
    //! The pass's date tags as dates, by tag name; empty without a pass.
    QVariantMap semanticDates() const;
    //! Zentrin::Pass::teamIdentifier(); empty without a pass.
    QString teamIdentifier() const;
    //! Zentrin::Pass::appLaunchUrl(); empty without a pass.
    QUrl appLaunchUrl() const;
    //! Zentrin::Pass::associatedStoreIdentifiers() as numbers; empty without a pass.
    QVariantList associatedStoreIdentifiers() const;
    //! Zentrin::Pass::auxiliaryStoreIdentifiers() as numbers; empty without a pass.
    QVariantList auxiliaryStoreIdentifiers() const;
    //! Zentrin::Pass::userInfo() as a QML value; undefined without a pass.
    QVariant userInfo() const;
    //! Zentrin::Pass::isSharingProhibited(); false without a pass.
    bool isSharingProhibited() const;
    //! Zentrin::Pass::appearance() as a plain object; empty without a pass.
    QVariantMap appearance() const;
    //! Zentrin::Pass::links() as URLs and texts by key; empty without a pass.
    QVariantMap links() const;
    //! Zentrin::Pass::upcomingEvents() as plain objects; empty without a pass.
    QVariantList upcomingEvents() const;
    //! Zentrin::Pass::featuredActions() as plain objects; empty without a pass.
    QVariantList featuredActions() const;
    //! Zentrin::Pass::personalization() as a plain object (not present without a pass).
    QVariantMap personalization() const;
    //! Zentrin::Pass::additionalInfoFields(); empty without a pass.
    QList<Zentrin::Field> additionalInfoFields() const;
    //! Zentrin::Pass::footerFields(); empty without a pass.
    QList<Zentrin::Field> footerFields() const;
    //! Zentrin::layoutName() of Zentrin::Pass::layout(); "Classic" without a pass.
    QString layout() const;
    //! Zentrin::Pass::posterFields() as lists of fields by section; empty without a pass or
    //! for a pass of another layout.
    QVariantMap posterFields() const;
    //! Zentrin::Pass::passJson() as a QML object; empty without a pass.
    QVariantMap passJson() const;

    //! A field's styles: enumerator names ("Medium", "NoStyle", "Percent"), flags and
    //! the detectors as a list of names ("PhoneNumber"); "row" only when given.
    Q_INVOKABLE QVariantMap fieldStyle(const Zentrin::Field &field) const;
    //! Zentrin::Field::attributedValue() of \a field; undefined when it has none.
    Q_INVOKABLE QVariant attributedValue(const Zentrin::Field &field) const;
    //! The field's own semantic tags as Zentrin::SemanticTags::toVariantMap() gives them.
    Q_INVOKABLE QVariantMap fieldSemantics(const Zentrin::Field &field) const;
    //! "QR", "EAN13", "ITF", ... including the symbologies Barcode.format calls Invalid.
    Q_INVOKABLE QString symbology(const Zentrin::Barcode &barcode) const;

Q_SIGNALS:
    //! pass() changed, and with it every other property.
    void passChanged();

private:
    QPointer<Zentrin::Pass> m_pass;
};

#endif
