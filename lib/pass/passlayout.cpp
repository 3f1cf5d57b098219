#include <zentrin/passlayout.h>

#include "pass_p.h"

#include <QJsonArray>

#include <iterator>

namespace Zentrin {

QString layoutName(PassLayout layout)
{
    static const char *const names[] = { "Classic", "PosterGeneric", "PosterEventTicket" };
    const size_t index = size_t(layout);
    return QLatin1String(index < std::size(names) ? names[index] : names[0]);
}

PassLayout Pass::layout() const
{
    // Systems that know the poster draw it whatever classic key stands beside it.
    if (d->passObj.value(QLatin1String(posterGenericName)).isObject())
        return PassLayout::PosterGeneric;
    if (d->type != EventTicket)
        return PassLayout::Classic;
    // Schemes are tried in their order; the first one of this style decides.
    const QJsonArray schemes = d->passObj.value(QLatin1String("preferredStyleSchemes")).toArray();
    for (const QJsonValue &scheme : schemes) {
        if (scheme.toString() == QLatin1String("posterEventTicket"))
            return PassLayout::PosterEventTicket;
        if (scheme.toString() == QLatin1String("eventTicket"))
            return PassLayout::Classic;
    }
    return PassLayout::Classic;
}

} // namespace Zentrin
