#ifndef ZENTRIN_PASSCHANGE_H
#define ZENTRIN_PASSCHANGE_H

#include <zentrin/zentrinupdate_export.h>

#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>

namespace Zentrin {

class PassChangePrivate;

/*!
    One difference between a pass and its update, as plain texts that stay valid
    whatever happens to either pass. An immutable, implicitly shared value.

    For fields, key() is the field's key, label() its label (the new one, or the old
    one of a removed field), the texts its values as FieldFormatter::text() writes them
    in the updater's locale and time zone, and message() the update's change message
    as FieldFormatter::changeMessage() composes it ("Your balance is now €30.50"): what
    an application shows as a notification; empty when the field has none. The same
    values as Field::valueDisplayString() writes them, and the change message as
    Field::changeMessage() composes it, are oldDisplayString(), newDisplayString() and
    displayStringMessage().

    For the pass itself, key() names the "pass.json" key ("voided", "relevantDate",
    "expirationDate", "relevantDates"), label() is empty, and the texts are "true" or
    "false", or dates as FieldFormatter::dateTimeText() writes them (empty when
    absent); the display strings are "true" or "false", or dates in ISO 8601.

    The other parts a person sees or the device acts on are listed as well, their
    display strings the same as their texts: "organizationName", "description" and
    "logoText" as the pass shows them, "barcodes", "locations", "webServiceURL", and
    each picture by the path of its member, whose texts are the SHA-256 of the
    member's bytes in hexadecimal (empty when absent), so that an update that changes
    only a picture's bytes is seen.
*/
class ZENTRINUPDATE_EXPORT PassChange
{
    Q_GADGET
    //! The kind property for QML and the meta-object system: kind(), constant.
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    //! The key property for QML and the meta-object system: key(), constant.
    Q_PROPERTY(QString key READ key CONSTANT)
    //! The label property for QML and the meta-object system: label(), constant.
    Q_PROPERTY(QString label READ label CONSTANT)
    //! The oldText property for QML and the meta-object system: oldText(), constant.
    Q_PROPERTY(QString oldText READ oldText CONSTANT)
    //! The newText property for QML and the meta-object system: newText(), constant.
    Q_PROPERTY(QString newText READ newText CONSTANT)
    //! The message property for QML and the meta-object system: message(), constant.
    Q_PROPERTY(QString message READ message CONSTANT)
    //! The oldDisplayString property for QML and the meta-object system: oldDisplayString(), constant.
    Q_PROPERTY(QString oldDisplayString READ oldDisplayString CONSTANT)
    //! The newDisplayString property for QML and the meta-object system: newDisplayString(), constant.
    Q_PROPERTY(QString newDisplayString READ newDisplayString CONSTANT)
    //! The displayStringMessage property for QML and the meta-object system: displayStringMessage(), constant.
    Q_PROPERTY(QString displayStringMessage READ displayStringMessage CONSTANT)

public:
    //! What changed.
    enum Kind {
        //! A field in both versions whose value differs.
        FieldChanged,
        //! A field only in the new version (oldText() is empty).
        FieldAdded,
        //! A field only in the old version (newText() is empty).
        FieldRemoved,
        //! "voided"; the texts are "true" or "false".
        VoidedChanged,
        //! "relevantDate"; the texts are dates, empty when absent.
        RelevantDateChanged,
        //! "expirationDate"; the texts are dates, empty when absent.
        ExpirationDateChanged,
        //! The "relevantDates" list; each entry's text is its date, or its start and end
        //! joined by " – ", the entries joined by ", ". In the display strings an
        //! interval is ISO 8601's "start/end".
        RelevantDatesChanged,
        //! "organizationName", "description" or "logoText", in the texts the pass shows.
        TextChanged,
        //! The barcodes, each as "<format>: <message>" with its alternative text in
        //! parentheses when it has one, joined by ", ".
        BarcodesChanged,
        //! The locations, each as "latitude,longitude[,altitude] [relevant text]", joined by "; ".
        LocationsChanged,
        //! The web service URL; see UpdateResult::serviceMove() for a move to another origin.
        WebServiceChanged,
        //! A picture member added, removed or with other bytes: key() its path, the texts
        //! its SHA-256 ("not compared" beyond maximumComparedPictureBytes, "unreadable").
        PictureChanged,
    };
    Q_ENUM(Kind)

    //! Bytes of pictures per package read to compare them; pictures beyond count as changed.
    static constexpr qint64 maximumComparedPictureBytes = 64 * 1024 * 1024;

    //! A FieldChanged change with empty texts.
    PassChange();
    //! A change whose display strings are its texts.
    PassChange(Kind kind, const QString &key, const QString &label, const QString &oldText, const QString &newText,
               const QString &message = QString());
    //! The texts as shown to the user, and beside them the display strings they were made from.
    struct Texts
    {
        //! The text before the update; empty when there was none.
        QString oldText;
        //! The text after the update; empty when there is none.
        QString newText;
        //! The change message; empty when there is none.
        QString message;
    };
    //! A change with formatted `texts` and the `displayStrings` beside them.
    PassChange(Kind kind, const QString &key, const QString &label, const Texts &texts, const Texts &displayStrings);
    //! Copies \a other; both share the same immutable data.
    PassChange(const PassChange &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    PassChange(PassChange &&other) noexcept;
    //! Makes this value share the data of \a other.
    PassChange &operator=(const PassChange &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    PassChange &operator=(PassChange &&other) noexcept;
    //! Releases this value's share of the data.
    ~PassChange();

    //! Exchanges this value with \a other; never fails.
    void swap(PassChange &other) noexcept { d.swap(other.d); }

    //! What changed.
    Kind kind() const;
    //! The field's key, or the "pass.json" key or picture path for the pass's own parts.
    QString key() const;
    //! The field's label as the pass shows it (through its catalog); empty for the pass's own parts.
    QString label() const;
    //! The old value as the user reads it, in the updater's locale and zone; empty when added.
    QString oldText() const;
    //! The new value as the user reads it, in the updater's locale and zone; empty when removed.
    QString newText() const;
    //! The change message with the new value, as a notification says it; empty when the
    //! field has none.
    QString message() const;

    //! The old value as Field::valueDisplayString() writes it (ISO 8601 for dates of the pass).
    QString oldDisplayString() const;
    //! The new value as Field::valueDisplayString() writes it.
    QString newDisplayString() const;
    //! The change message as Field::changeMessage() composes it; empty when there is none.
    QString displayStringMessage() const;

private:
    QSharedDataPointer<PassChangePrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::PassChange)

#endif
