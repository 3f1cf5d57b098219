/*
 * Answers questions about a loaded pass, mostly from its pass.json, and from the archive for
 * catalog languages and personalization. Results are built anew at each call and not kept, so
 * callers should hold on to one they need often. Elements of the wrong shape in lists of objects
 * are left out without an error, so a list can be shorter than its JSON array.
 */
#include "pass_p.h"

#include "jsonmembers_p.h"
#include "passcatalog_p.h"

#include <QJsonDocument>

namespace Zentrin {

PassCatalog Pass::catalog() const
{
    // Both parts are empty when no language folder had a catalog with entries.
    return PassCatalog(new PassCatalogPrivate(d->catalogLanguage, d->messages));
}

QStringList Pass::catalogLanguages() const
{
    if (!d->archive)
        return {};
    // Asks the archive, because languageFolders covers only the languages the pass was loaded for.
    return Zentrin::catalogLanguages(d->archive->directory());
}

QJsonObject Pass::passJson() const
{
    return d->passObj;
}

QList<RelevantDate> Pass::relevantDates() const
{
    const QJsonArray array = d->passObj.value(QLatin1String("relevantDates")).toArray();
    QList<RelevantDate> dates;
    for (const QJsonValue &element : array) {
        // An element that is no object becomes an empty one here, hence the separate isObject()
        // test.
        const RelevantDate date(element.toObject());
        if (element.isObject() && date.isValid())
            dates.append(date);
    }
    return dates;
}

QList<Beacon> Pass::beacons() const
{
    const QJsonArray array = d->passObj.value(QLatin1String("beacons")).toArray();
    QList<Beacon> beacons;
    for (const QJsonValue &element : array) {
        // No isObject() test is needed: other elements become an empty object, which has no UUID
        // and is dropped.
        const QJsonObject object = element.toObject();
        if (!stringMember(object, "proximityUUID").isEmpty())
            beacons.append(Beacon(object));
    }
    return beacons;
}

NfcPayload Pass::nfc() const
{
    const QJsonValue nfc = d->passObj.value(QLatin1String("nfc"));
    return nfc.isObject() ? NfcPayload(nfc.toObject()) : NfcPayload();
}

SemanticTags Pass::semantics() const
{
    return SemanticTags(d->passObj.value(QLatin1String("semantics")).toObject(), catalog());
}

QString Pass::teamIdentifier() const
{
    return stringMember(d->passObj, "teamIdentifier");
}

QUrl Pass::appLaunchUrl() const
{
    // Strict mode makes a malformed address an invalid QUrl instead of repairing it.
    return QUrl(stringMember(d->passObj, "appLaunchURL"), QUrl::StrictMode);
}

QList<qint64> Pass::associatedStoreIdentifiers() const
{
    return identifierListMember(d->passObj, "associatedStoreIdentifiers");
}

QList<qint64> Pass::auxiliaryStoreIdentifiers() const
{
    return identifierListMember(d->passObj, "auxiliaryStoreIdentifiers");
}

QJsonValue Pass::userInfo() const
{
    // Handed out as it stands, whatever its JSON type; undefined when missing.
    return d->passObj.value(QLatin1String("userInfo"));
}

bool Pass::isSharingProhibited() const
{
    return boolMember(d->passObj, "sharingProhibited");
}

PassAppearance Pass::appearance() const
{
    return PassAppearance(d->passObj, catalog());
}

PassLinks Pass::links() const
{
    return PassLinks(d->passObj);
}

QList<UpcomingEvent> Pass::upcomingEvents() const
{
    // Built once and passed to each event of the list.
    const PassCatalog passCatalog = catalog();
    QList<UpcomingEvent> events;
    const QJsonArray array = d->passObj.value(QLatin1String("upcomingPassInformation")).toArray();
    for (const QJsonValue &element : array) {
        if (element.isObject())
            events.append(UpcomingEvent(element.toObject(), passCatalog, this));
    }
    return events;
}

QList<FeaturedAction> Pass::featuredActions() const
{
    const QJsonArray array = d->passObj.value(QLatin1String("featuredActions")).toArray();
    QList<FeaturedAction> actions;
    for (const QJsonValue &element : array) {
        if (element.isObject())
            actions.append(FeaturedAction(element.toObject()));
    }
    return actions;
}

PersonalizationRequest Pass::personalization() const
{
    if (!d->archive)
        return {};
    const ZipEntry *file = d->archive->directory()->file(QStringLiteral("personalization.json"));
    if (!file)
        return {};
    // Empty, and so no object, when the file is larger than the bound.
    const QJsonDocument document = QJsonDocument::fromJson(file->read(PassPrivate::maximumPersonalizationSize));
    // Malformed JSON gives a null document, and an array at the root is no object; both read as no
    // request.
    return document.isObject() ? PersonalizationRequest(document.object()) : PersonalizationRequest();
}

} // namespace Zentrin
