#include "passchange_p.h"

namespace Zentrin {

PassChange::PassChange()
    : d(new PassChangePrivate)
{ }

PassChange::PassChange(Kind kind, const QString &key, const QString &label, const QString &oldText,
                       const QString &newText, const QString &message)
    : d(new PassChangePrivate)
{
    d->kind = kind;
    d->key = key;
    d->label = label;
    d->oldText = oldText;
    d->newText = newText;
    d->message = message;
}

PassChange::PassChange(const PassChange &other) = default;
PassChange::PassChange(PassChange &&other) noexcept = default;
PassChange &PassChange::operator=(const PassChange &other) = default;
PassChange &PassChange::operator=(PassChange &&other) noexcept = default;
PassChange::~PassChange() = default;

PassChange::Kind PassChange::kind() const
{
    return d->kind;
}

QString PassChange::key() const
{
    return d->key;
}

QString PassChange::label() const
{
    return d->label;
}

QString PassChange::oldText() const
{
    return d->oldText;
}

QString PassChange::newText() const
{
    return d->newText;
}

QString PassChange::message() const
{
    return d->message;
}

} // namespace Zentrin
