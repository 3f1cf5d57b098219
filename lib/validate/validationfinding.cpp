/*
 * Implements a finding as a handle on one reference-counted private object that copies share. The
 * parts are written only in the constructors, while the object still has a single owner. The
 * getters are const, so they read through the shared pointer without detaching it.
 */
#include "validationfinding_p.h"

namespace Zentrin {

ValidationFinding::ValidationFinding()
    : d(new ValidationFindingPrivate)
{ }

ValidationFinding::ValidationFinding(Severity severity, const QString &code, const QString &place,
                                     const QString &message)
    : d(new ValidationFindingPrivate)
{
    d->severity = severity;
    d->code = code;
    d->place = place;
    d->message = message;
}

ValidationFinding::ValidationFinding(const ValidationFinding &other) = default;
ValidationFinding::ValidationFinding(ValidationFinding &&other) noexcept = default;
ValidationFinding &ValidationFinding::operator=(const ValidationFinding &other) = default;
ValidationFinding &ValidationFinding::operator=(ValidationFinding &&other) noexcept = default;
ValidationFinding::~ValidationFinding() = default;

ValidationFinding::Severity ValidationFinding::severity() const
{
    return d->severity;
}

QString ValidationFinding::severityName() const
{
    // Info leaves the switch for the final return, so a value outside the enum also reads as
    // "info" and every path has a result.
    switch (d->severity) {
    case Error:
        return QStringLiteral("error");
    case Warning:
        return QStringLiteral("warning");
    case Info:
        break;
    }
    return QStringLiteral("info");
}

QString ValidationFinding::code() const
{
    return d->code;
}

QString ValidationFinding::place() const
{
    return d->place;
}

QString ValidationFinding::message() const
{
    return d->message;
}

bool ValidationFinding::operator==(const ValidationFinding &other) const
{
    // Copies that share their data are equal without comparing a string.
    return d == other.d
        || (d->severity == other.d->severity && d->code == other.d->code && d->place == other.d->place
            && d->message == other.d->message);
}

} // namespace Zentrin
