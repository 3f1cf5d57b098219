/*
 * Offers typed access to the semantic tags of a pass, all read on demand from one shared JSON
 * object. Most texts go through the pass's catalog, while time zones, security programs and
 * similar codes are returned as written. Dates go through the lenient parser, and nested objects
 * become value types of their own. Since nothing is checked at construction, a missing or mistyped
 * tag shows only as the empty, zero, false or invalid result of its getter.
 */
#include "semantictags_p.h"
#include "sharedempty_p.h"

#include <zentrin/semantictags.h>

#include "jsonmembers_p.h"
#include "lenientdate_p.h"

namespace Zentrin {

SemanticTags::SemanticTags()
    : d(sharedEmpty<SemanticTagsPrivate>())
{ }

// The catalog is stored with the object because translation happens in the getters, possibly long
// after this call.
SemanticTags::SemanticTags(const QJsonObject &object, const PassCatalog &catalog)
    : d(new SemanticTagsPrivate(object, catalog))
{ }

SemanticTags::SemanticTags(const SemanticTags &other) = default;
// A moved-from value reads as a default-constructed one.
SemanticTags::SemanticTags(SemanticTags &&other) noexcept
    : d(takeLeavingEmpty(other.d))
{ }

SemanticTags &SemanticTags::operator=(const SemanticTags &other) = default;

SemanticTags &SemanticTags::operator=(SemanticTags &&other) noexcept
{
    // The source is emptied into `moved` first; after the swap, `moved` carries this value's
    // former tags to their release.
    SemanticTags moved(std::move(other));
    swap(moved);
    return *this;
}
SemanticTags::~SemanticTags() = default;

namespace {

QJsonObject objectMember(const QJsonObject &object, const char *key)
{
    // Gives an empty object for a missing or non-object member, so callers can construct the
    // nested value without a check.
    return object.value(QLatin1String(key)).toObject();
}

// Written out because objectListMember() passes a second argument to the constructor, and
// WifiNetwork is built from its object alone. Elements that are no objects are skipped.
QList<WifiNetwork> wifiNetworks(const QJsonObject &object)
{
    const QJsonArray array = object.value(QLatin1String("wifiAccess")).toArray();
    QList<WifiNetwork> networks;
    for (const QJsonValue &element : array) {
        if (element.isObject())
            networks.append(WifiNetwork(element.toObject()));
    }
    return networks;
}

} // namespace

bool SemanticTags::isEmpty() const
{
    // Looks at the raw object, so a tag that no getter here knows, or one with a null value,
    // already makes the tags non-empty.
    return d->obj.isEmpty();
}

QJsonObject SemanticTags::toJson() const
{
    // Includes tags without a getter, and texts as they stood before translation. Changing the
    // returned object leaves this value untouched.
    return d->obj;
}

QVariantMap SemanticTags::toVariantMap() const
{
    // Nested objects become QVariantMap and arrays QVariantList; texts stay untranslated here too.
    return d->obj.toVariantMap();
}

QString SemanticTags::eventName() const
{
    // The catalog is asked on each call; a caller that needs the text often may keep the result.
    return translatedMember(*d, "eventName");
}

QString SemanticTags::eventType() const
{
    // Not translated, so the result can be compared with fixed type names whatever the catalog
    // holds.
    return stringMember(d->obj, "eventType");
}

QDateTime SemanticTags::eventStartDate() const
{
    // Invalid if the tag is missing, no string or unreadable; check isValid() before use.
    return lenientDateMember(d->obj, "eventStartDate");
}

QDateTime SemanticTags::eventEndDate() const
{
    // Read on its own: no check is made that it follows the start date.
    return lenientDateMember(d->obj, "eventEndDate");
}

EventDateInfo SemanticTags::eventStartDateInfo() const
{
    // An absent tag gives an EventDateInfo made from an empty object.
    return EventDateInfo(objectMember(d->obj, "eventStartDateInfo"));
}

QString SemanticTags::genre() const
{
    return translatedMember(*d, "genre");
}

QStringList SemanticTags::performerNames() const
{
    // Elements that are no strings are dropped before translation, so positions can shift: ["A",
    // 5, "B"] gives two names, with "B" at index 1.
    return translatedListMember(*d, "performerNames");
}

QStringList SemanticTags::artistIds() const
{
    // Identifiers pass through the catalog as well, and must be JSON strings: [123] gives an empty
    // list.
    return translatedListMember(*d, "artistIDs");
}

QStringList SemanticTags::albumIds() const
{
    return translatedListMember(*d, "albumIDs");
}

QStringList SemanticTags::playlistIds() const
{
    return translatedListMember(*d, "playlistIDs");
}

QString SemanticTags::admissionLevel() const
{
    // Read independently of the abbreviation below; neither stands in for the other.
    return translatedMember(*d, "admissionLevel");
}

QString SemanticTags::admissionLevelAbbreviation() const
{
    return translatedMember(*d, "admissionLevelAbbreviation");
}

QString SemanticTags::attendeeName() const
{
    return translatedMember(*d, "attendeeName");
}

QString SemanticTags::additionalTicketAttributes() const
{
    // One text, not a list: a JSON array under this key reads as empty.
    return translatedMember(*d, "additionalTicketAttributes");
}

QString SemanticTags::entranceDescription() const
{
    return translatedMember(*d, "entranceDescription");
}

bool SemanticTags::isTailgatingAllowed() const
{
    // An absent tag and an explicit false look the same here; hasn't-been-said can only be told
    // from toJson().
    return boolMember(d->obj, "tailgatingAllowed");
}

QString SemanticTags::venueName() const
{
    return translatedMember(*d, "venueName");
}

QString SemanticTags::venueRoom() const
{
    return translatedMember(*d, "venueRoom");
}

QString SemanticTags::venuePhoneNumber() const
{
    // Kept as text through the catalog, with no parsing or reformatting of the number.
    return translatedMember(*d, "venuePhoneNumber");
}

QString SemanticTags::venueEntrance() const
{
    return translatedMember(*d, "venueEntrance");
}

QString SemanticTags::venueRegionName() const
{
    return translatedMember(*d, "venueRegionName");
}

QString SemanticTags::venueEntranceGate() const
{
    // Gate, door and portal are separate tags, and none falls back to venueEntrance().
    return translatedMember(*d, "venueEntranceGate");
}

QString SemanticTags::venueEntranceDoor() const
{
    return translatedMember(*d, "venueEntranceDoor");
}

QString SemanticTags::venueEntrancePortal() const
{
    return translatedMember(*d, "venueEntrancePortal");
}

Location SemanticTags::venueLocation() const
{
    // Without the tag this is a Location made from an empty object, so its own state has to tell
    // whether there is a place.
    return Location(objectMember(d->obj, "venueLocation"));
}

QDateTime SemanticTags::venueOpenDate() const
{
    return lenientDateMember(d->obj, "venueOpenDate");
}

QDateTime SemanticTags::venueCloseDate() const
{
    return lenientDateMember(d->obj, "venueCloseDate");
}

QDateTime SemanticTags::venueDoorsOpenDate() const
{
    // The venue's opening times are unrelated lookups: a missing doors time is not filled in from
    // venueOpenDate() or the gates time.
    return lenientDateMember(d->obj, "venueDoorsOpenDate");
}

QDateTime SemanticTags::venueGatesOpenDate() const
{
    return lenientDateMember(d->obj, "venueGatesOpenDate");
}

QDateTime SemanticTags::venueBoxOfficeOpenDate() const
{
    return lenientDateMember(d->obj, "venueBoxOfficeOpenDate");
}

QDateTime SemanticTags::venueFanZoneOpenDate() const
{
    return lenientDateMember(d->obj, "venueFanZoneOpenDate");
}

QDateTime SemanticTags::venueParkingLotsOpenDate() const
{
    return lenientDateMember(d->obj, "venueParkingLotsOpenDate");
}

QString SemanticTags::homeTeamName() const
{
    // Home and away are read from their own keys; the order of the teams in the JSON plays no
    // part.
    return translatedMember(*d, "homeTeamName");
}

QString SemanticTags::homeTeamLocation() const
{
    return translatedMember(*d, "homeTeamLocation");
}

QString SemanticTags::homeTeamAbbreviation() const
{
    return translatedMember(*d, "homeTeamAbbreviation");
}

QString SemanticTags::awayTeamName() const
{
    return translatedMember(*d, "awayTeamName");
}

QString SemanticTags::awayTeamLocation() const
{
    return translatedMember(*d, "awayTeamLocation");
}

QString SemanticTags::awayTeamAbbreviation() const
{
    return translatedMember(*d, "awayTeamAbbreviation");
}

QString SemanticTags::leagueName() const
{
    return translatedMember(*d, "leagueName");
}

QString SemanticTags::leagueAbbreviation() const
{
    return translatedMember(*d, "leagueAbbreviation");
}

QString SemanticTags::sportName() const
{
    return translatedMember(*d, "sportName");
}

QString SemanticTags::airlineCode() const
{
    return translatedMember(*d, "airlineCode");
}

QString SemanticTags::flightCode() const
{
    // Taken from its own tag and not assembled from airlineCode() and flightNumber().
    return translatedMember(*d, "flightCode");
}

int SemanticTags::flightNumber() const
{
    // Only a whole JSON number within the range of int is taken: 815 gives 815, but "815" and
    // 815.5 give 0. So 0 can mean a missing or unusable tag.
    return d->obj.value(QLatin1String("flightNumber")).toInt(0);
}

QString SemanticTags::departureAirportCode() const
{
    return translatedMember(*d, "departureAirportCode");
}

QString SemanticTags::destinationAirportCode() const
{
    return translatedMember(*d, "destinationAirportCode");
}

QString SemanticTags::departureAirportName() const
{
    // The airport name is not derived from the airport code; either may be empty while the other
    // is set.
    return translatedMember(*d, "departureAirportName");
}

QString SemanticTags::destinationAirportName() const
{
    return translatedMember(*d, "destinationAirportName");
}

QString SemanticTags::departureTerminal() const
{
    // Terminals and gates are texts, so "2E" works, while a bare JSON number 2 reads as empty text
    // before translation.
    return translatedMember(*d, "departureTerminal");
}

QString SemanticTags::destinationTerminal() const
{
    return translatedMember(*d, "destinationTerminal");
}

QString SemanticTags::departureGate() const
{
    return translatedMember(*d, "departureGate");
}

QString SemanticTags::destinationGate() const
{
    return translatedMember(*d, "destinationGate");
}

QString SemanticTags::departureCityName() const
{
    return translatedMember(*d, "departureCityName");
}

QString SemanticTags::destinationCityName() const
{
    return translatedMember(*d, "destinationCityName");
}

QString SemanticTags::departureLocationTimeZone() const
{
    // The location key wins by being present, not by being usable: if it holds null or a number,
    // the result is empty and the airport key is not tried. The zone name is not translated, which
    // would break looking it up as an identifier.
    return d->obj.contains(QLatin1String("departureLocationTimeZone"))
        ? stringMember(d->obj, "departureLocationTimeZone")
        : stringMember(d->obj, "departureAirportTimeZone");
}

QString SemanticTags::destinationLocationTimeZone() const
{
    // The same precedence as for departure, decided separately, so one end may use the location
    // key and the other the airport key.
    return d->obj.contains(QLatin1String("destinationLocationTimeZone"))
        ? stringMember(d->obj, "destinationLocationTimeZone")
        : stringMember(d->obj, "destinationAirportTimeZone");
}

QStringList SemanticTags::departureLocationSecurityPrograms() const
{
    // An empty array under the location key hides the airport list: [] there and ["X"] under the
    // airport key give an empty list.
    return d->obj.contains(QLatin1String("departureLocationSecurityPrograms"))
        ? stringListMember(d->obj, "departureLocationSecurityPrograms")
        : stringListMember(d->obj, "departureAirportSecurityPrograms");
}

QStringList SemanticTags::destinationLocationSecurityPrograms() const
{
    // The lists are alternatives and are not merged when both keys exist.
    return d->obj.contains(QLatin1String("destinationLocationSecurityPrograms"))
        ? stringListMember(d->obj, "destinationLocationSecurityPrograms")
        : stringListMember(d->obj, "destinationAirportSecurityPrograms");
}

QStringList SemanticTags::passengerEligibleSecurityPrograms() const
{
    // Codes are passed on as written, in the JSON's order, with duplicates kept.
    return stringListMember(d->obj, "passengerEligibleSecurityPrograms");
}

QStringList SemanticTags::passengerCapabilities() const
{
    return stringListMember(d->obj, "passengerCapabilities");
}

QStringList SemanticTags::passengerAirlineSsrs() const
{
    // The key spells "SSRs" in capitals, unlike the method name; JSON lookups are case-sensitive.
    return stringListMember(d->obj, "passengerAirlineSSRs");
}

QStringList SemanticTags::passengerInformationSsrs() const
{
    return stringListMember(d->obj, "passengerInformationSSRs");
}

QStringList SemanticTags::passengerServiceSsrs() const
{
    return stringListMember(d->obj, "passengerServiceSSRs");
}

bool SemanticTags::internationalDocumentsAreVerified() const
{
    // Only a JSON true counts; the string "true" or the number 1 gives false.
    return boolMember(d->obj, "internationalDocumentsAreVerified");
}

QString SemanticTags::internationalDocumentsVerifiedDeclarationName() const
{
    return translatedMember(*d, "internationalDocumentsVerifiedDeclarationName");
}

QStringList SemanticTags::loungePlaceIds() const
{
    // The list key wins whenever it exists, even if it is empty or no array.
    if (d->obj.contains(QLatin1String("loungePlaceIDs")))
        return stringListMember(d->obj, "loungePlaceIDs");
    const QString single = stringMember(d->obj, "airlineLoungePlaceID");
    // A single identifier "L1" becomes the list {"L1"}; a missing one becomes an empty list and
    // not a list holding one empty string.
    return single.isEmpty() ? QStringList() : QStringList { single };
}

QString SemanticTags::ticketFareClass() const
{
    return translatedMember(*d, "ticketFareClass");
}

QString SemanticTags::boardingZone() const
{
    // Zone, group and sequence number are three tags read separately, without a fallback between
    // them.
    return translatedMember(*d, "boardingZone");
}

QString SemanticTags::membershipProgramStatus() const
{
    return translatedMember(*d, "membershipProgramStatus");
}

PersonName SemanticTags::passengerName() const
{
    // Its isEmpty() tells whether any name part was found. The parts are not translated, as
    // PersonName gets no catalog.
    return PersonName(objectMember(d->obj, "passengerName"));
}

QString SemanticTags::boardingGroup() const
{
    return translatedMember(*d, "boardingGroup");
}

QString SemanticTags::boardingSequenceNumber() const
{
    // Text despite the name: leading zeros as in "007" reach the catalog intact, but a JSON number
    // is not converted.
    return translatedMember(*d, "boardingSequenceNumber");
}

QString SemanticTags::confirmationNumber() const
{
    return translatedMember(*d, "confirmationNumber");
}

QDateTime SemanticTags::originalDepartureDate() const
{
    // The original times do not change with the current ones; comparing the two sets shows a
    // delay.
    return lenientDateMember(d->obj, "originalDepartureDate");
}

QDateTime SemanticTags::originalBoardingDate() const
{
    return lenientDateMember(d->obj, "originalBoardingDate");
}

QDateTime SemanticTags::originalArrivalDate() const
{
    return lenientDateMember(d->obj, "originalArrivalDate");
}

QDateTime SemanticTags::currentDepartureDate() const
{
    // Invalid when no current time is given; falling back to originalDepartureDate() is up to the
    // caller.
    return lenientDateMember(d->obj, "currentDepartureDate");
}

QDateTime SemanticTags::currentBoardingDate() const
{
    return lenientDateMember(d->obj, "currentBoardingDate");
}

QDateTime SemanticTags::currentArrivalDate() const
{
    // The three current times are not checked against each other for order.
    return lenientDateMember(d->obj, "currentArrivalDate");
}

Location SemanticTags::departureLocation() const
{
    // Coordinates only come from this tag; the airport and station getters are not consulted.
    return Location(objectMember(d->obj, "departureLocation"));
}

Location SemanticTags::destinationLocation() const
{
    return Location(objectMember(d->obj, "destinationLocation"));
}

QString SemanticTags::departureLocationDescription() const
{
    // A tag of its own, not a description generated from departureLocation().
    return translatedMember(*d, "departureLocationDescription");
}

QString SemanticTags::destinationLocationDescription() const
{
    return translatedMember(*d, "destinationLocationDescription");
}

QString SemanticTags::membershipProgramName() const
{
    return translatedMember(*d, "membershipProgramName");
}

QString SemanticTags::membershipProgramNumber() const
{
    // Passes through the catalog like the program name, so a number that is also a catalog key can
    // come back changed.
    return translatedMember(*d, "membershipProgramNumber");
}

QString SemanticTags::priorityStatus() const
{
    return translatedMember(*d, "priorityStatus");
}

QString SemanticTags::securityScreening() const
{
    return translatedMember(*d, "securityScreening");
}

QString SemanticTags::transitProvider() const
{
    return translatedMember(*d, "transitProvider");
}

QString SemanticTags::transitStatus() const
{
    // Free text for display; no status values are recognized or checked here.
    return translatedMember(*d, "transitStatus");
}

QString SemanticTags::transitStatusReason() const
{
    return translatedMember(*d, "transitStatusReason");
}

QString SemanticTags::vehicleName() const
{
    return translatedMember(*d, "vehicleName");
}

QString SemanticTags::vehicleNumber() const
{
    // Read as text, so numbers with letters are possible; it is independent of carNumber().
    return translatedMember(*d, "vehicleNumber");
}

QString SemanticTags::vehicleType() const
{
    return translatedMember(*d, "vehicleType");
}

QString SemanticTags::carNumber() const
{
    return translatedMember(*d, "carNumber");
}

QString SemanticTags::departurePlatform() const
{
    // Platform and station name stay apart here; joining them for display is the caller's task.
    return translatedMember(*d, "departurePlatform");
}

QString SemanticTags::destinationPlatform() const
{
    return translatedMember(*d, "destinationPlatform");
}

QString SemanticTags::departureStationName() const
{
    return translatedMember(*d, "departureStationName");
}

QString SemanticTags::destinationStationName() const
{
    return translatedMember(*d, "destinationStationName");
}

double SemanticTags::duration() const
{
    // Fractions are kept and no unit is converted. A string such as "90" gives 0, the same as a
    // missing tag.
    return d->obj.value(QLatin1String("duration")).toDouble(0);
}

QList<Seat> SemanticTags::seats() const
{
    // Each seat receives this value's catalog and so can translate its texts without these tags.
    // Elements that are no objects are skipped, so the list may be shorter than the JSON array.
    return objectListMember<Seat>(d->obj, "seats", d->catalog);
}

bool SemanticTags::isSilenceRequested() const
{
    return boolMember(d->obj, "silenceRequested");
}

CurrencyAmount SemanticTags::balance() const
{
    // The amount is read from a nested object; a bare number or string here counts as absent and
    // gives an amount made from an empty object.
    return CurrencyAmount(objectMember(d->obj, "balance"));
}

CurrencyAmount SemanticTags::totalPrice() const
{
    return CurrencyAmount(objectMember(d->obj, "totalPrice"));
}

QList<WifiNetwork> SemanticTags::wifiAccess() const
{
    // Builds the list anew on each call, without the catalog.
    return wifiNetworks(d->obj);
}

} // namespace Zentrin
