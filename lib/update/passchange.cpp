/*
 * Carries one difference between two versions of a pass. The constructors fill a PassChangePrivate
 * and the getters read it back, from two sets of the same shape: texts and displayStrings.
 */
#include "passchange_p.h"

namespace Zentrin {

// Leaves the defaults of PassChangePrivate: the kind FieldChanged and empty texts.
PassChange::PassChange()
    : d(new PassChangePrivate)
{ }

// For changes with a single wording: the same three texts fill both sets, so newText() and
// newDisplayString() agree.
PassChange::PassChange(Kind kind, const QString &key, const QString &label, const QString &oldText,
                       const QString &newText, const QString &message)
    : PassChange(kind, key, label, { oldText, newText, message }, { oldText, newText, message })
{ }

PassChange::PassChange(Kind kind, const QString &key, const QString &label, const Texts &texts,
                       const Texts &displayStrings)
    : d(new PassChangePrivate)
{
    d->kind = kind;
    d->key = key;
    d->label = label;
    d->texts = texts;
    d->displayStrings = displayStrings;
}

// Defaulted here, where PassChangePrivate is a complete type.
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
    return d->texts.oldText;
}

QString PassChange::newText() const
{
    return d->texts.newText;
}

QString PassChange::message() const
{
    return d->texts.message;
}

QString PassChange::oldDisplayString() const
{
    return d->displayStrings.oldText;
}

QString PassChange::newDisplayString() const
{
    return d->displayStrings.newText;
}

QString PassChange::displayStringMessage() const
{
    return d->displayStrings.message;
}

} // namespace Zentrin
