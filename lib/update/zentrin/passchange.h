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
    one of a removed field), the texts its display texts, and message() the update's
    change message with "%@" replaced, as Field::changeMessage() forms it: what an
    application shows as a notification; empty when the field has none.

    For the pass itself, key() names the "pass.json" key ("voided", "relevantDate",
    "expirationDate", "relevantDates"), label() is empty, and the texts are "true" or
    "false", or dates in ISO 8601 (empty when absent).
*/
class ZENTRINUPDATE_EXPORT PassChange
{
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString oldText READ oldText CONSTANT)
    Q_PROPERTY(QString newText READ newText CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    enum Kind {
        // A field in both versions whose value differs.
        FieldChanged,
        // A field only in the new version (oldText() is empty).
        FieldAdded,
        // A field only in the old version (newText() is empty).
        FieldRemoved,
        VoidedChanged,
        RelevantDateChanged,
        ExpirationDateChanged,
        // The "relevantDates" list; each entry's text is its date, or its start and end
        // as an ISO 8601 interval ("start/end"), joined by ", ".
        RelevantDatesChanged,
    };
    Q_ENUM(Kind)

    // A FieldChanged change with empty texts.
    PassChange();
    PassChange(Kind kind, const QString &key, const QString &label, const QString &oldText, const QString &newText,
               const QString &message = QString());
    PassChange(const PassChange &other);
    PassChange(PassChange &&other) noexcept;
    PassChange &operator=(const PassChange &other);
    PassChange &operator=(PassChange &&other) noexcept;
    ~PassChange();

    void swap(PassChange &other) noexcept { d.swap(other.d); }

    Kind kind() const;
    QString key() const;
    QString label() const;
    QString oldText() const;
    QString newText() const;
    QString message() const;

private:
    QSharedDataPointer<PassChangePrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::PassChange)

#endif
