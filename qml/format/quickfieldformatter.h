#ifndef ZENTRIN_QML_QUICKFIELDFORMATTER_H
#define ZENTRIN_QML_QUICKFIELDFORMATTER_H

#include <zentrin/field.h>
#include <zentrin/fieldformatter.h>
#include <zentrin/location.h>
#include <zentrin/pass.h>

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>

//! Zentrin::FieldFormatter for documents:
//!
//!     FieldFormatter { id: formatter; locale: Qt.locale("de_DE"); timeZone: "Europe/Berlin" }
//!     Text { textFormat: Text.StyledText; text: formatter.revision, formatter.backRichText(entry) }
//!
//! The invokables' results change with the properties; a binding that reads
//! "revision" is evaluated again when any of them changes. The QML type FieldFormatter
//! of the module ambrel.pkpass.format 1.0; used from the thread of its engine.
class QuickFieldFormatter : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FieldFormatter)
    //! Default: the application's locale at creation.
    Q_PROPERTY(QLocale locale READ locale WRITE setLocale NOTIFY localeChanged)
    //! An IANA zone name ("Europe/Berlin"); empty (the default) or unknown for the system's zone.
    Q_PROPERTY(QString timeZone READ timeZone WRITE setTimeZone NOTIFY timeZoneChanged)
    //! What relative dates are relative to; an invalid date (the default) for the time of each call.
    Q_PROPERTY(QDateTime referenceTime READ referenceTime WRITE setReferenceTime NOTIFY referenceTimeChanged)
    //! Counts the changes of the properties above.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    //! A formatter of the application's locale and the system's zone; owned by \a parent
    //! when one is given (in QML, the engine's).
    explicit QuickFieldFormatter(QObject *parent = nullptr);

    //! See the locale property.
    QLocale locale() const;
    //! Sets the locale property.
    void setLocale(const QLocale &locale);
    //! See the timeZone property.
    QString timeZone() const;
    //! Sets the timeZone property; an unknown name stands for the system's zone.
    void setTimeZone(const QString &zone);
    //! See the referenceTime property.
    QDateTime referenceTime() const;
    //! Sets the referenceTime property.
    void setReferenceTime(const QDateTime &time);
    //! See the revision property.
    int revision() const;

    //! The value as plain text: show it with Text.PlainText.
    Q_INVOKABLE QString text(const Zentrin::Field &field) const;
    //! The value as escaped HTML with its links, for Text.StyledText or Text.RichText;
    //! backRichText() also links what the field's data detectors find.
    Q_INVOKABLE QString richText(const Zentrin::Field &field) const;
    //! richText() of a back field: with the links of its data detectors.
    Q_INVOKABLE QString backRichText(const Zentrin::Field &field) const;

    //! The styles of dateText(), as a field's "dateStyle" and "timeStyle" name them.
    enum DateStyle {
        Unspecified, //!< as Zentrin::FieldStyle::DateStyle::Unspecified
        NoStyle, //!< that part hidden
        Short, //!< the locale's short form
        Medium, //!< the locale's medium form
        Long, //!< the locale's long form
        Full, //!< the locale's full form
    };
    Q_ENUM(DateStyle)
    /**
        A date and time in timeZone() and the locale, with those styles (see
        Zentrin::FieldFormatter::dateTimeText()), for list roles such as a pass's next
        relevant date: formatter.dateText(relevantDate, FieldFormatter.Medium,
        FieldFormatter.Short). Empty for an invalid date.
    */
    Q_INVOKABLE QString dateText(const QDateTime &date, DateStyle dateStyle = Medium,
                                 DateStyle timeStyle = Short) const;

    //! The pass's texts through its catalog, as plain text; empty for a null pass.
    Q_INVOKABLE QString organizationName(Zentrin::Pass *pass) const;
    //! The description through the pass's catalog; empty for a null pass.
    Q_INVOKABLE QString description(Zentrin::Pass *pass) const;
    //! The logo text through the pass's catalog; empty for a null pass.
    Q_INVOKABLE QString logoText(Zentrin::Pass *pass) const;
    //! The event logo text of Zentrin::PassAppearance through the catalog; empty for a null pass.
    Q_INVOKABLE QString eventLogoText(Zentrin::Pass *pass) const;
    //! A location's relevant text through the pass's catalog; empty for a null pass.
    Q_INVOKABLE QString relevantText(Zentrin::Pass *pass, const Zentrin::Location &location) const;
    //! The relevant texts of the pass's first maximumBeaconTexts beacons, in their
    //! order, through its catalog. Wallet knows ten beacons of a pass; the bound keeps
    //! a pass that repeats one long translation for many beacons from filling memory.
    static constexpr int maximumBeaconTexts = 64;
    //! See maximumBeaconTexts; empty for a null pass.
    Q_INVOKABLE QStringList beaconRelevantTexts(Zentrin::Pass *pass) const;

Q_SIGNALS:
    //! locale() changed.
    void localeChanged();
    //! timeZone() changed.
    void timeZoneChanged();
    //! referenceTime() changed.
    void referenceTimeChanged();
    //! revision() changed: a result of the invokables may have changed.
    void revisionChanged();

private:
    QString passText(Zentrin::Pass *pass, Zentrin::FieldFormatter::PassText which) const;
    void changed();

    Zentrin::FieldFormatter m_formatter;
    QString m_timeZone;
    int m_revision = 0;
};

#endif
