#ifndef ZENTRIN_SHAREDEMPTY_P_H
#define ZENTRIN_SHAREDEMPTY_P_H

#include <QExplicitlySharedDataPointer>

#include <utility>

namespace Zentrin {

// The one default-constructed record of a value type, shared by its default-constructed
// and moved-from values, so that every accessor of those reads an empty value.
// It holds a reference of its own and is never freed.
template<typename Private>
QExplicitlySharedDataPointer<const Private> sharedEmpty()
{
    static const Private *const empty = [] {
        auto *record = new Private();
        record->ref.ref();
        return record;
    }();
    return QExplicitlySharedDataPointer<const Private>(empty);
}

// What a value's move constructor leaves in the value moved from.
template<typename Private>
QExplicitlySharedDataPointer<const Private> takeLeavingEmpty(QExplicitlySharedDataPointer<const Private> &d) noexcept
{
    return std::exchange(d, sharedEmpty<Private>());
}

} // namespace Zentrin

#endif
