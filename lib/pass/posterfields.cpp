/*
 * Gives typed access to the field sections of a pass's poster object. Pass::posterFields() cuts
 * that object out of the pass JSON and binds it to the pass. Each section getter then reads its
 * own key anew through readSection(), so nothing is cached here.
 */
#include "posterfields_p.h"

#include <zentrin/posterfields.h>

#include "field_p.h"
#include "sharedempty_p.h"

namespace Zentrin {

// Default values take their record from sharedEmpty(), so the getters can dereference d without a
// null check.
PosterFields::PosterFields()
    : d(sharedEmpty<PosterFieldsPrivate>())
{ }

PosterFields::PosterFields(const QJsonObject &posterObject, const Pass *pass)
    : d(new PosterFieldsPrivate(pass, posterObject))
{ }

PosterFields::PosterFields(const PosterFields &other) = default;
// A moved-from value reads as a default-constructed one.
PosterFields::PosterFields(PosterFields &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

PosterFields &PosterFields::operator=(const PosterFields &other) = default;

PosterFields &PosterFields::operator=(PosterFields &&other) noexcept
{
    // The temporary takes the data first, so a self-move gets its own data back from the swap. The
    // previous data leaves with the temporary.
    PosterFields moved(std::move(other));
    swap(moved);
    return *this;
}
PosterFields::~PosterFields() = default;

QList<Field> PosterFields::headerFields() const
{
    return readSection(d->pass, d->obj, "headerFields");
}

QList<Field> PosterFields::primaryFields() const
{
    return readSection(d->pass, d->obj, "primaryFields");
}

QList<Field> PosterFields::secondaryFields() const
{
    return readSection(d->pass, d->obj, "secondaryFields");
}

QList<Field> PosterFields::auxiliaryFields() const
{
    return readSection(d->pass, d->obj, "auxiliaryFields");
}

QList<Field> PosterFields::backFields() const
{
    return readSection(d->pass, d->obj, "backFields");
}

QList<Field> PosterFields::footerFields() const
{
    return readSection(d->pass, d->obj, "footerFields");
}

QList<Field> PosterFields::additionalInfoFields() const
{
    return readSection(d->pass, d->obj, "additionalInfoFields");
}

PosterFields Pass::posterFields() const
{
    // A missing or non-object value becomes an empty object through toObject(), so the result is
    // still usable.
    return PosterFields(d->passObj.value(QLatin1String(posterGenericName)).toObject(), this);
}

} // namespace Zentrin
