/*
 * Reads an upcoming event out of the JSON object it was built from. Construction only stores the
 * object, the catalog and the pass; the accessors look their keys up in the shared record when
 * called. The date accessors go through the nested dateInformation object, while semantics get the
 * record's catalog and fields get its pass.
 */
#include "sharedempty_p.h"
#include "upcomingevent_p.h"

#include <zentrin/upcomingevent.h>

#include "jsonmembers_p.h"
#include "lenientdate_p.h"

namespace Zentrin {

UpcomingEvent::UpcomingEvent()
    : d(sharedEmpty<UpcomingEventPrivate>())
{ }

UpcomingEvent::UpcomingEvent(const QJsonObject &object, const PassCatalog &catalog, const Pass *pass)
    : d(new UpcomingEventPrivate(object, catalog, pass))
{ }

UpcomingEvent::UpcomingEvent(const UpcomingEvent &other) = default;
// A moved-from value reads as a default-constructed one.
UpcomingEvent::UpcomingEvent(UpcomingEvent &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

UpcomingEvent &UpcomingEvent::operator=(const UpcomingEvent &other) = default;

// The old record goes away with moved, and other is left empty. Moving a value onto itself keeps
// it, because moved holds the record until the swap.
UpcomingEvent &UpcomingEvent::operator=(UpcomingEvent &&other) noexcept
{
    UpcomingEvent moved(std::move(other));
    swap(moved);
    return *this;
}
UpcomingEvent::~UpcomingEvent() = default;

namespace {

// A missing member, or one that is no object, gives an empty object, so the readers below need no
// check of their own.
QJsonObject dateInformation(const QJsonObject &object)
{
    return object.value(QLatin1String("dateInformation")).toObject();
}

} // namespace

QString UpcomingEvent::identifier() const
{
    return stringMember(d->obj, "identifier");
}

QString UpcomingEvent::name() const
{
    return stringMember(d->obj, "name");
}

QString UpcomingEvent::type() const
{
    return stringMember(d->obj, "type");
}

bool UpcomingEvent::isActive() const
{
    return boolMember(d->obj, "isActive");
}

QDateTime UpcomingEvent::date() const
{
    return lenientDateMember(dateInformation(d->obj), "date");
}

QString UpcomingEvent::timeZone() const
{
    return stringMember(dateInformation(d->obj), "timeZone");
}

bool UpcomingEvent::ignoresTimeComponents() const
{
    return boolMember(dateInformation(d->obj), "ignoreTimeComponents");
}

bool UpcomingEvent::isAllDay() const
{
    return boolMember(dateInformation(d->obj), "isAllDay");
}

bool UpcomingEvent::isUnannounced() const
{
    return boolMember(dateInformation(d->obj), "isUnannounced");
}

bool UpcomingEvent::isUndetermined() const
{
    return boolMember(dateInformation(d->obj), "isUndetermined");
}

SemanticTags UpcomingEvent::semantics() const
{
    return SemanticTags(d->obj.value(QLatin1String("semantics")).toObject(), d->catalog);
}

PassLinks UpcomingEvent::links() const
{
    // "URLs" wins whenever it holds an object, even an empty one; "urls" is read only otherwise.
    const QJsonValue urls = d->obj.value(QLatin1String("URLs"));
    return PassLinks(urls.isObject() ? urls.toObject() : d->obj.value(QLatin1String("urls")).toObject());
}

QJsonObject UpcomingEvent::images() const
{
    return d->obj.value(QLatin1String("images")).toObject();
}

QList<Field> UpcomingEvent::additionalInfoFields() const
{
    // The QPointer gives null once the pass is destroyed, so the event itself may outlive its
    // pass.
    return objectListMember<Field>(d->obj, "additionalInfoFields", d->pass.data());
}

QList<Field> UpcomingEvent::backFields() const
{
    return objectListMember<Field>(d->obj, "backFields", d->pass.data());
}

QList<qint64> UpcomingEvent::auxiliaryStoreIdentifiers() const
{
    return identifierListMember(d->obj, "auxiliaryStoreIdentifiers");
}

} // namespace Zentrin
