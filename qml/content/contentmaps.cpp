/*
 * Turns the library's value types into the maps and lists that a document reads as plain objects
 * and arrays. The functions keep no state: each reads its argument and returns a new container,
 * with one map per element and the input order kept where the argument is a list. Dates, optional
 * flags and colours that are not given leave their key out, while keys such as an event's name or
 * type are there even when the value is empty. upcomingEvents() builds its nested parts with
 * links() and identifiers(), so a change to either shows up there too.
 */
#include "contentmaps.h"

#include <QMetaEnum>

using namespace Zentrin;

namespace ContentMaps {

namespace {

// An invalid date adds no key, so a caller can pass on whatever an accessor returns without
// testing it first. The key is read as Latin-1.
void insertDate(QVariantMap &map, const char *key, const QDateTime &date)
{
    if (date.isValid())
        map.insert(QLatin1String(key), date);
}

// Keeps three states apart: an unset flag adds no key, while a set one adds its value, so that
// false stays distinct from not given.
void insertFlag(QVariantMap &map, const char *key, const std::optional<bool> &flag)
{
    if (flag.has_value())
        map.insert(QLatin1String(key), *flag);
}

// Enum must be registered with the meta-object system (Q_ENUM or the like), or fromType() does not
// compile. A value without an enumerator has a null key, which becomes an empty string.
template<typename Enum>
QString enumeratorName(Enum value)
{
    return QLatin1String(QMetaEnum::fromType<Enum>().valueToKey(int(value)));
}

} // namespace

QVariantList relevantDates(const QList<RelevantDate> &dates)
{
    QVariantList list;
    for (const RelevantDate &date : dates) {
        // isInterval is in every map, so a document can branch on it before reading date or the
        // startDate and endDate pair, any of which may be absent.
        QVariantMap map { { QStringLiteral("isInterval"), date.isInterval() } };
        insertDate(map, "date", date.date());
        insertDate(map, "startDate", date.startDate());
        insertDate(map, "endDate", date.endDate());
        list.append(map);
    }
    return list;
}

QVariantList beacons(const QList<Beacon> &beacons)
{
    QVariantList list;
    for (const Beacon &beacon : beacons) {
        QVariantMap map { { QStringLiteral("proximityUuid"), beacon.proximityUuid() },
                          { QStringLiteral("relevantText"), beacon.relevantText() } };
        // Presence is asked for separately because 0 is a number like any other here: a beacon
        // with major 0 gets the key "major" with 0, one without a major gets no key.
        if (beacon.hasMajor())
            map.insert(QStringLiteral("major"), int(beacon.majorNumber()));
        if (beacon.hasMinor())
            map.insert(QStringLiteral("minor"), int(beacon.minorNumber()));
        list.append(map);
    }
    return list;
}

QVariantMap nfc(const NfcPayload &nfc)
{
    // isPresent is in both results, so a document can test it directly. Without a payload it is
    // the sole key, and message and the others read as undefined instead of as empty text.
    if (!nfc.isPresent())
        return { { QStringLiteral("isPresent"), false } };
    return { { QStringLiteral("isPresent"), true },
             { QStringLiteral("message"), nfc.message() },
             { QStringLiteral("encryptionPublicKey"), nfc.encryptionPublicKey() },
             { QStringLiteral("requiresAuthentication"), nfc.requiresAuthentication() } };
}

QVariantMap appearance(const PassAppearance &appearance)
{
    QVariantMap map { { QStringLiteral("suppressesHeaderDarkening"), appearance.suppressesHeaderDarkening() },
                      { QStringLiteral("eventLogoText"), appearance.eventLogoText() },
                      { QStringLiteral("preferredStyleSchemes"), appearance.preferredStyleSchemes() } };
    // An invalid QColor stands for no colour given. Inserted regardless, it would be a key that
    // exists but holds no usable colour.
    const QColor footer = appearance.footerBackgroundColor();
    if (footer.isValid())
        map.insert(QStringLiteral("footerBackgroundColor"), footer);
    const QColor strip = appearance.stripColor();
    if (strip.isValid())
        map.insert(QStringLiteral("stripColor"), strip);
    // These two are optional in the pass, unlike suppressesHeaderDarkening above, which is a plain
    // value and always inserted.
    insertFlag(map, "usesAutomaticColors", appearance.usesAutomaticColors());
    insertFlag(map, "suppressesStripShine", appearance.suppressesStripShine());
    return map;
}

QVariantMap links(const PassLinks &links)
{
    QVariantMap map;
    // A const local lets the loop iterate without detaching the list. The map holds just the links
    // named in it, and sorts them by key name, so the order of this list is not kept.
    const QList<PassLinks::Link> present = links.links();
    for (PassLinks::Link link : present)
        map.insert(PassLinks::keyName(link), links.text(link));
    return map;
}

QVariantList upcomingEvents(const QList<UpcomingEvent> &events)
{
    QVariantList list;
    for (const UpcomingEvent &event : events) {
        // These keys are in every event's map. The field lists are wrapped with
        // QVariant::fromValue(), which keeps their C++ type inside the variant, whereas links and
        // store identifiers are converted to a plain map and list.
        QVariantMap map { { QStringLiteral("identifier"), event.identifier() },
                          { QStringLiteral("name"), event.name() },
                          { QStringLiteral("type"), event.type() },
                          { QStringLiteral("isActive"), event.isActive() },
                          { QStringLiteral("timeZone"), event.timeZone() },
                          { QStringLiteral("ignoresTimeComponents"), event.ignoresTimeComponents() },
                          { QStringLiteral("isAllDay"), event.isAllDay() },
                          { QStringLiteral("isUnannounced"), event.isUnannounced() },
                          { QStringLiteral("isUndetermined"), event.isUndetermined() },
                          { QStringLiteral("semantics"), event.semantics().toVariantMap() },
                          { QStringLiteral("links"), links(event.links()) },
                          { QStringLiteral("images"), event.images().toVariantMap() },
                          { QStringLiteral("additionalInfoFields"), QVariant::fromValue(event.additionalInfoFields()) },
                          { QStringLiteral("backFields"), QVariant::fromValue(event.backFields()) },
                          { QStringLiteral("auxiliaryStoreIdentifiers"),
                            identifiers(event.auxiliaryStoreIdentifiers()) } };
        // Added after the initializer, which would insert the key in any case: an event without a
        // valid date must have no "date" key.
        insertDate(map, "date", event.date());
        list.append(map);
    }
    return list;
}

// The seven section keys are always there, so a section without fields is an empty list and can be
// iterated without a check.
QVariantMap posterFields(const PosterFields &poster)
{
    return { { QStringLiteral("header"), QVariant::fromValue(poster.headerFields()) },
             { QStringLiteral("primary"), QVariant::fromValue(poster.primaryFields()) },
             { QStringLiteral("secondary"), QVariant::fromValue(poster.secondaryFields()) },
             { QStringLiteral("auxiliary"), QVariant::fromValue(poster.auxiliaryFields()) },
             { QStringLiteral("back"), QVariant::fromValue(poster.backFields()) },
             { QStringLiteral("footer"), QVariant::fromValue(poster.footerFields()) },
             { QStringLiteral("additionalInfo"), QVariant::fromValue(poster.additionalInfoFields()) } };
}

QVariantList featuredActions(const QList<FeaturedAction> &actions)
{
    QVariantList list;
    for (const FeaturedAction &action : actions) {
        list.append(QVariantMap { { QStringLiteral("identifier"), action.identifier() },
                                  { QStringLiteral("type"), action.type() },
                                  { QStringLiteral("url"), action.url() },
                                  { QStringLiteral("placeIdentifier"), action.placeIdentifier() } });
    }
    return list;
}

QVariantMap personalization(const PersonalizationRequest &request)
{
    // Same shape as nfc(): a lone isPresent when there is no request, and the details beside it
    // when there is one.
    if (!request.isPresent())
        return { { QStringLiteral("isPresent"), false } };
    return { { QStringLiteral("isPresent"), true },
             { QStringLiteral("requiredFields"), request.requiredFields() },
             { QStringLiteral("description"), request.description() },
             { QStringLiteral("termsAndConditions"), request.termsAndConditions() } };
}

// The styles go out as enumerator names, so documents compare text and do not depend on the
// numeric values of the enums. Renaming an enumerator in the library therefore changes what
// documents see.
QVariantMap fieldStyle(const FieldStyle &style)
{
    QVariantMap map { { QStringLiteral("dateStyle"), enumeratorName(style.dateStyle()) },
                      { QStringLiteral("timeStyle"), enumeratorName(style.timeStyle()) },
                      { QStringLiteral("numberStyle"), enumeratorName(style.numberStyle()) },
                      { QStringLiteral("isDate"), style.isDate() },
                      { QStringLiteral("isRelative"), style.isRelative() },
                      { QStringLiteral("ignoresTimeZone"), style.ignoresTimeZone() },
                      { QStringLiteral("dataDetectorTypes"),
                        FieldStyle::dataDetectorNames(style.dataDetectorTypes()) } };
    // Row 0 is a given row and is inserted as 0; a field without a row has no key.
    if (style.hasRow())
        map.insert(QStringLiteral("row"), style.row());
    return map;
}

// A double holds whole numbers exactly up to 2^53 = 9007199254740992. One more, 9007199254740993,
// would come out as 9007199254740992, so larger values must not be passed through here.
QVariantList identifiers(const QList<qint64> &identifiers)
{
    QVariantList list;
    for (qint64 identifier : identifiers)
        list.append(double(identifier)); // JavaScript numbers; store identifiers fit
    return list;
}

QVariantMap semanticDates(const SemanticTags &tags)
{
    // Pairs each key with the accessor that reads it. A further date tag needs one more row,
    // provided its accessor is a const member of SemanticTags that takes nothing and returns a
    // QDateTime.
    static constexpr std::pair<const char *, QDateTime (SemanticTags::*)() const> dates[] = {
        { "eventStartDate", &SemanticTags::eventStartDate },
        { "eventEndDate", &SemanticTags::eventEndDate },
        { "venueOpenDate", &SemanticTags::venueOpenDate },
        { "venueCloseDate", &SemanticTags::venueCloseDate },
        { "venueDoorsOpenDate", &SemanticTags::venueDoorsOpenDate },
        { "venueGatesOpenDate", &SemanticTags::venueGatesOpenDate },
        { "venueBoxOfficeOpenDate", &SemanticTags::venueBoxOfficeOpenDate },
        { "venueFanZoneOpenDate", &SemanticTags::venueFanZoneOpenDate },
        { "venueParkingLotsOpenDate", &SemanticTags::venueParkingLotsOpenDate },
        { "originalDepartureDate", &SemanticTags::originalDepartureDate },
        { "originalBoardingDate", &SemanticTags::originalBoardingDate },
        { "originalArrivalDate", &SemanticTags::originalArrivalDate },
        { "currentDepartureDate", &SemanticTags::currentDepartureDate },
        { "currentBoardingDate", &SemanticTags::currentBoardingDate },
        { "currentArrivalDate", &SemanticTags::currentArrivalDate },
    };
    QVariantMap map;
    // Calls the paired accessor on tags; insertDate() then drops the tags that are not given, so a
    // pass with just a departure and an arrival yields two keys.
    for (const auto &[name, accessor] : dates)
        insertDate(map, name, (tags.*accessor)());
    // This tag is an object with the date inside, so its accessor does not fit the table. Its own
    // key keeps it from overwriting eventStartDate when a pass gives both.
    insertDate(map, "eventStartDateInfo", tags.eventStartDateInfo().date());
    return map;
}

} // namespace ContentMaps
