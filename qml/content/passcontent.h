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
*/
class PassContent : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Zentrin::Pass *pass READ pass WRITE setPass NOTIFY passChanged REQUIRED)
    // The catalog folder in use ("pt-BR"; empty for none) and those the package offers.
    Q_PROPERTY(QString catalogLanguage READ catalogLanguage NOTIFY passChanged)
    Q_PROPERTY(QStringList catalogLanguages READ catalogLanguages NOTIFY passChanged)
    Q_PROPERTY(QVariantList relevantDates READ relevantDates NOTIFY passChanged)
    Q_PROPERTY(QVariantList beacons READ beacons NOTIFY passChanged)
    Q_PROPERTY(QVariantMap nfc READ nfc NOTIFY passChanged)
    // Every tag as written (untranslated).
    Q_PROPERTY(QVariantMap semantics READ semantics NOTIFY passChanged)
    // The date tags as dates, by tag name ("eventStartDateInfo" for the date inside it).
    Q_PROPERTY(QVariantMap semanticDates READ semanticDates NOTIFY passChanged)
    Q_PROPERTY(QString teamIdentifier READ teamIdentifier NOTIFY passChanged)
    Q_PROPERTY(QUrl appLaunchUrl READ appLaunchUrl NOTIFY passChanged)
    Q_PROPERTY(QVariantList associatedStoreIdentifiers READ associatedStoreIdentifiers NOTIFY passChanged)
    Q_PROPERTY(QVariantList auxiliaryStoreIdentifiers READ auxiliaryStoreIdentifiers NOTIFY passChanged)
    Q_PROPERTY(QVariant userInfo READ userInfo NOTIFY passChanged)
    Q_PROPERTY(bool isSharingProhibited READ isSharingProhibited NOTIFY passChanged)
    Q_PROPERTY(QVariantMap appearance READ appearance NOTIFY passChanged)
    Q_PROPERTY(QVariantMap links READ links NOTIFY passChanged)
    Q_PROPERTY(QVariantList upcomingEvents READ upcomingEvents NOTIFY passChanged)
    Q_PROPERTY(QVariantList featuredActions READ featuredActions NOTIFY passChanged)
    Q_PROPERTY(QVariantMap personalization READ personalization NOTIFY passChanged)
    Q_PROPERTY(QList<Zentrin::Field> additionalInfoFields READ additionalInfoFields NOTIFY passChanged)
    Q_PROPERTY(QList<Zentrin::Field> footerFields READ footerFields NOTIFY passChanged)
    //! The face the pass asks for: "Classic", "PosterGeneric" or "PosterEventTicket".
    Q_PROPERTY(QString layout READ layout NOTIFY passChanged)
    //! The sections of the "posterGeneric" object as lists of fields, by "header",
    //! "primary", "secondary", "auxiliary", "back", "footer" and "additionalInfo"; empty
    //! (every key undefined) when the pass has none.
    Q_PROPERTY(QVariantMap posterFields READ posterFields NOTIFY passChanged)
    // The whole parsed "pass.json", for keys no other property models.
    Q_PROPERTY(QVariantMap passJson READ passJson NOTIFY passChanged)

public:
    explicit PassContent(QObject *parent = nullptr);

    Zentrin::Pass *pass() const;
    void setPass(Zentrin::Pass *pass);

    QString catalogLanguage() const;
    QStringList catalogLanguages() const;
    QVariantList relevantDates() const;
    QVariantList beacons() const;
    QVariantMap nfc() const;
    QVariantMap semantics() const;
    QVariantMap semanticDates() const;
    QString teamIdentifier() const;
    QUrl appLaunchUrl() const;
    QVariantList associatedStoreIdentifiers() const;
    QVariantList auxiliaryStoreIdentifiers() const;
    QVariant userInfo() const;
    bool isSharingProhibited() const;
    QVariantMap appearance() const;
    QVariantMap links() const;
    QVariantList upcomingEvents() const;
    QVariantList featuredActions() const;
    QVariantMap personalization() const;
    QList<Zentrin::Field> additionalInfoFields() const;
    QList<Zentrin::Field> footerFields() const;
    QString layout() const;
    QVariantMap posterFields() const;
    QVariantMap passJson() const;

    // A field's styles: enumerator names ("Medium", "NoStyle", "Percent"), flags and
    // the detectors as a list of names ("PhoneNumber"); "row" only when given.
    Q_INVOKABLE QVariantMap fieldStyle(const Zentrin::Field &field) const;
    Q_INVOKABLE QVariant attributedValue(const Zentrin::Field &field) const;
    Q_INVOKABLE QVariantMap fieldSemantics(const Zentrin::Field &field) const;
    // "QR", "EAN13", "ITF", ... including the symbologies Barcode.format calls Invalid.
    Q_INVOKABLE QString symbology(const Zentrin::Barcode &barcode) const;

Q_SIGNALS:
    void passChanged();

private:
    QPointer<Zentrin::Pass> m_pass;
};

#endif
