#ifndef ZENTRIN_VALIDATIONFINDING_H
#define ZENTRIN_VALIDATIONFINDING_H

#include <zentrin/zentrinvalidate_export.h>

#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>

namespace Zentrin {

class ValidationFindingPrivate;

/*!
    One thing PassValidator found wrong with a pass package, or worth knowing. An
    immutable, implicitly shared value; any thread may read it.

    code() is stable across releases and never translated, so that programs can act on
    it; message() is an English sentence for people that names the expected and the
    found value. Neither ever holds the pass's authentication token. Text that comes
    from the pass (a key, a colour, a file name) is given as it is: escape it before
    showing it where it could act (a terminal, rich text).
*/
class ZENTRINVALIDATE_EXPORT ValidationFinding
{
    Q_GADGET
    //! How badly the finding affects the pass.
    Q_PROPERTY(Zentrin::ValidationFinding::Severity severity READ severity CONSTANT)
    //! The severity as "error", "warning" or "info".
    Q_PROPERTY(QString severityName READ severityName CONSTANT)
    //! The stable code of the check, such as "icon-missing".
    Q_PROPERTY(QString code READ code CONSTANT)
    //! What the finding concerns: a member name or a JSON path; empty for the package.
    Q_PROPERTY(QString place READ place CONSTANT)
    //! A sentence a person understands.
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    //! How badly a finding affects the pass; ordered from the worst.
    enum Severity {
        //! Wallet or most readers refuse the pass, or the part the finding names.
        Error,
        //! The pass loads, but something is wrong or will look wrong.
        Warning,
        //! Worth knowing; nothing is wrong.
        Info,
    };
    Q_ENUM(Severity)

    //! An Info finding with empty code, place and message.
    ValidationFinding();
    //! A finding of the given parts.
    ValidationFinding(Severity severity, const QString &code, const QString &place, const QString &message);
    //! Copies share the data.
    ValidationFinding(const ValidationFinding &other);
    //! Moves share the data too.
    ValidationFinding(ValidationFinding &&other) noexcept;
    //! Shares the other's data.
    ValidationFinding &operator=(const ValidationFinding &other);
    //! Takes the other's data.
    ValidationFinding &operator=(ValidationFinding &&other) noexcept;
    //! Releases this value's share of the data.
    ~ValidationFinding();
    //! Exchanges the data of two findings.
    void swap(ValidationFinding &other) noexcept { d.swap(other.d); }

    //! How badly the finding affects the pass.
    Severity severity() const;
    //! "error", "warning" or "info".
    QString severityName() const;
    //! The stable code of the check, such as "barcode-encoding-unknown".
    QString code() const;
    //! A member name ("icon@2x.png", "de.lproj/pass.strings") or a JSON path into
    //! "pass.json" ("barcodes[0].messageEncoding"); empty when the finding concerns the
    //! package as a whole.
    QString place() const;
    //! An English sentence naming the expected and the found value.
    QString message() const;

    //! Equal when all parts are equal.
    bool operator==(const ValidationFinding &other) const;
    //! Not equal when a part differs.
    bool operator!=(const ValidationFinding &other) const { return !(*this == other); }

private:
    QSharedDataPointer<ValidationFindingPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::ValidationFinding)

#endif
