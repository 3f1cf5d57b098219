#ifndef ZENTRIN_SEMANTICTAGS_H
#define ZENTRIN_SEMANTICTAGS_H

#include <zentrin/currencyamount.h>
#include <zentrin/eventdateinfo.h>
#include <zentrin/location.h>
#include <zentrin/passcatalog.h>
#include <zentrin/personname.h>
#include <zentrin/seat.h>
#include <zentrin/wifinetwork.h>
#include <zentrin/zentrin_export.h>

#include <QDateTime>
#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace Zentrin {

class SemanticTagsPrivate;

/*!
    Machine-readable tags of a pass or of one field: flight, gate, seats, venue, balance
    and more. An immutable, implicitly shared value, from Pass::semantics() and
    Field::semantics().

    Texts are translated through the catalog of the pass they came from, which the
    value shares: they stay translated after the pass is gone. Dates are read as ISO
    8601, also with the zone forms "-7:00" and "+0100"; a tag that is absent or of
    another JSON type reads as empty, invalid, false or 0.

    \code
    const Zentrin::SemanticTags tags = pass->semantics();
    for (const Zentrin::Seat &seat : tags.seats())
        qDebug() << tags.flightCode() << seat.row() << seat.number();
    \endcode
*/
class ZENTRIN_EXPORT SemanticTags
{
public:
    SemanticTags();
    //! From one object of "pass.json"; texts are translated through `catalog`.
    SemanticTags(const QJsonObject &object, const PassCatalog &catalog);
    //! Copies \a other; both share the same immutable data.
    SemanticTags(const SemanticTags &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    SemanticTags(SemanticTags &&other) noexcept;
    //! Makes this value share the data of \a other.
    SemanticTags &operator=(const SemanticTags &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    SemanticTags &operator=(SemanticTags &&other) noexcept;
    //! Releases this value's share of the data.
    ~SemanticTags();

    //! Exchanges this value with \a other; never fails.
    void swap(SemanticTags &other) noexcept { d.swap(other.d); }

    //! True when there are no tags.
    bool isEmpty() const;
    //! The whole "semantics" object, every tag as written (untranslated), including
    //! those no accessor reads.
    QJsonObject toJson() const;
    //! toJson() as a QVariantMap, for QML.
    QVariantMap toVariantMap() const;

    // Events
    //! The "eventName" tag, translated; empty when absent.
    QString eventName() const;
    //! The "eventType" tag as written; empty when absent.
    QString eventType() const;
    //! The "eventStartDate" tag; invalid when absent or unreadable.
    QDateTime eventStartDate() const;
    //! The "eventEndDate" tag; invalid when absent or unreadable.
    QDateTime eventEndDate() const;
    //! The "eventStartDateInfo" tag; an empty value when absent.
    EventDateInfo eventStartDateInfo() const;
    //! The "genre" tag, translated; empty when absent.
    QString genre() const;
    //! The "performerNames" tag's texts, translated; empty when absent.
    QStringList performerNames() const;
    //! The "artistIDs" tag's texts, translated; empty when absent.
    QStringList artistIds() const;
    //! The "albumIDs" tag's texts, translated; empty when absent.
    QStringList albumIds() const;
    //! The "playlistIDs" tag's texts, translated; empty when absent.
    QStringList playlistIds() const;
    //! The "admissionLevel" tag, translated; empty when absent.
    QString admissionLevel() const;
    //! The "admissionLevelAbbreviation" tag, translated; empty when absent.
    QString admissionLevelAbbreviation() const;
    //! The "attendeeName" tag, translated; empty when absent.
    QString attendeeName() const;
    //! The "additionalTicketAttributes" tag, translated; empty when absent.
    QString additionalTicketAttributes() const;
    //! The "entranceDescription" tag, translated; empty when absent.
    QString entranceDescription() const;
    //! The "tailgatingAllowed" tag; false when absent.
    bool isTailgatingAllowed() const;
    //! The "venueName" tag, translated; empty when absent.
    QString venueName() const;
    //! The "venueRoom" tag, translated; empty when absent.
    QString venueRoom() const;
    //! The "venuePhoneNumber" tag, translated; empty when absent.
    QString venuePhoneNumber() const;
    //! The "venueEntrance" tag, translated; empty when absent.
    QString venueEntrance() const;
    //! The "venueRegionName" tag, translated; empty when absent.
    QString venueRegionName() const;
    //! The "venueEntranceGate" tag, translated; empty when absent.
    QString venueEntranceGate() const;
    //! The "venueEntranceDoor" tag, translated; empty when absent.
    QString venueEntranceDoor() const;
    //! The "venueEntrancePortal" tag, translated; empty when absent.
    QString venueEntrancePortal() const;
    //! The "venueLocation" tag. Coordinates only: altitude() is NaN and relevantText() empty.
    Location venueLocation() const;
    //! The "venueOpenDate" tag; invalid when absent or unreadable.
    QDateTime venueOpenDate() const;
    //! The "venueCloseDate" tag; invalid when absent or unreadable.
    QDateTime venueCloseDate() const;
    //! The "venueDoorsOpenDate" tag; invalid when absent or unreadable.
    QDateTime venueDoorsOpenDate() const;
    //! The "venueGatesOpenDate" tag; invalid when absent or unreadable.
    QDateTime venueGatesOpenDate() const;
    //! The "venueBoxOfficeOpenDate" tag; invalid when absent or unreadable.
    QDateTime venueBoxOfficeOpenDate() const;
    //! The "venueFanZoneOpenDate" tag; invalid when absent or unreadable.
    QDateTime venueFanZoneOpenDate() const;
    //! The "venueParkingLotsOpenDate" tag; invalid when absent or unreadable.
    QDateTime venueParkingLotsOpenDate() const;

    // Sports events
    //! The "homeTeamName" tag, translated; empty when absent.
    QString homeTeamName() const;
    //! The "homeTeamLocation" tag, translated; empty when absent.
    QString homeTeamLocation() const;
    //! The "homeTeamAbbreviation" tag, translated; empty when absent.
    QString homeTeamAbbreviation() const;
    //! The "awayTeamName" tag, translated; empty when absent.
    QString awayTeamName() const;
    //! The "awayTeamLocation" tag, translated; empty when absent.
    QString awayTeamLocation() const;
    //! The "awayTeamAbbreviation" tag, translated; empty when absent.
    QString awayTeamAbbreviation() const;
    //! The "leagueName" tag, translated; empty when absent.
    QString leagueName() const;
    //! The "leagueAbbreviation" tag, translated; empty when absent.
    QString leagueAbbreviation() const;
    //! The "sportName" tag, translated; empty when absent.
    QString sportName() const;

    // Flights
    //! The "airlineCode" tag, translated; empty when absent.
    QString airlineCode() const;
    //! The "flightCode" tag, translated; empty when absent.
    QString flightCode() const;
    //! The "flightNumber" tag; 0 when absent or not a number.
    int flightNumber() const;
    //! The "departureAirportCode" tag, translated; empty when absent.
    QString departureAirportCode() const;
    //! The "destinationAirportCode" tag, translated; empty when absent.
    QString destinationAirportCode() const;
    //! The "departureAirportName" tag, translated; empty when absent.
    QString departureAirportName() const;
    //! The "destinationAirportName" tag, translated; empty when absent.
    QString destinationAirportName() const;
    //! The "departureTerminal" tag, translated; empty when absent.
    QString departureTerminal() const;
    //! The "destinationTerminal" tag, translated; empty when absent.
    QString destinationTerminal() const;
    //! The "departureGate" tag, translated; empty when absent.
    QString departureGate() const;
    //! The "destinationGate" tag, translated; empty when absent.
    QString destinationGate() const;
    //! The "departureCityName" tag, translated; empty when absent.
    QString departureCityName() const;
    //! The "destinationCityName" tag, translated; empty when absent.
    QString destinationCityName() const;
    //! The "departureLocationTimeZone" tag (an IANA name), or "departureAirportTimeZone"
    //! when that is absent; empty when neither is given.
    QString departureLocationTimeZone() const;
    //! The "destinationLocationTimeZone" tag (an IANA name), or "destinationAirportTimeZone"
    //! when that is absent; empty when neither is given.
    QString destinationLocationTimeZone() const;
    //! The "departureLocationSecurityPrograms" tag, or "departureAirportSecurityPrograms"
    //! when that is absent; empty when neither is given.
    QStringList departureLocationSecurityPrograms() const;
    //! The "destinationLocationSecurityPrograms" tag, or "destinationAirportSecurityPrograms"
    //! when that is absent; empty when neither is given.
    QStringList destinationLocationSecurityPrograms() const;
    //! The "passengerEligibleSecurityPrograms" tag's texts as written; empty when absent.
    QStringList passengerEligibleSecurityPrograms() const;
    //! The "passengerCapabilities" tag's texts as written; empty when absent.
    QStringList passengerCapabilities() const;
    //! The "passengerAirlineSSRs" tag's texts as written; empty when absent.
    QStringList passengerAirlineSsrs() const;
    //! The "passengerInformationSSRs" tag's texts as written; empty when absent.
    QStringList passengerInformationSsrs() const;
    //! The "passengerServiceSSRs" tag's texts as written; empty when absent.
    QStringList passengerServiceSsrs() const;
    //! The "internationalDocumentsAreVerified" tag; false when absent.
    bool internationalDocumentsAreVerified() const;
    //! The "internationalDocumentsVerifiedDeclarationName" tag, translated; empty when absent.
    QString internationalDocumentsVerifiedDeclarationName() const;
    //! "loungePlaceIDs", or the single "airlineLoungePlaceID" when that is absent.
    QStringList loungePlaceIds() const;
    //! The "ticketFareClass" tag, translated; empty when absent.
    QString ticketFareClass() const;
    //! The "boardingZone" tag, translated; empty when absent.
    QString boardingZone() const;
    //! The "membershipProgramStatus" tag, translated; empty when absent.
    QString membershipProgramStatus() const;

    // Boarding passes of any transit
    //! The "passengerName" tag; an empty value when absent.
    PersonName passengerName() const;
    //! The "boardingGroup" tag, translated; empty when absent.
    QString boardingGroup() const;
    //! The "boardingSequenceNumber" tag, translated; empty when absent.
    QString boardingSequenceNumber() const;
    //! The "confirmationNumber" tag, translated; empty when absent.
    QString confirmationNumber() const;
    //! The "originalDepartureDate" tag; invalid when absent or unreadable.
    QDateTime originalDepartureDate() const;
    //! The "originalBoardingDate" tag; invalid when absent or unreadable.
    QDateTime originalBoardingDate() const;
    //! The "originalArrivalDate" tag; invalid when absent or unreadable.
    QDateTime originalArrivalDate() const;
    //! The "currentDepartureDate" tag; invalid when absent or unreadable.
    QDateTime currentDepartureDate() const;
    //! The "currentBoardingDate" tag; invalid when absent or unreadable.
    QDateTime currentBoardingDate() const;
    //! The "currentArrivalDate" tag; invalid when absent or unreadable.
    QDateTime currentArrivalDate() const;
    //! The "departureLocation" tag; an empty value when absent.
    Location departureLocation() const;
    //! The "destinationLocation" tag; an empty value when absent.
    Location destinationLocation() const;
    //! The "departureLocationDescription" tag, translated; empty when absent.
    QString departureLocationDescription() const;
    //! The "destinationLocationDescription" tag, translated; empty when absent.
    QString destinationLocationDescription() const;
    //! The "membershipProgramName" tag, translated; empty when absent.
    QString membershipProgramName() const;
    //! The "membershipProgramNumber" tag, translated; empty when absent.
    QString membershipProgramNumber() const;
    //! The "priorityStatus" tag, translated; empty when absent.
    QString priorityStatus() const;
    //! The "securityScreening" tag, translated; empty when absent.
    QString securityScreening() const;
    //! The "transitProvider" tag, translated; empty when absent.
    QString transitProvider() const;
    //! The "transitStatus" tag, translated; empty when absent.
    QString transitStatus() const;
    //! The "transitStatusReason" tag, translated; empty when absent.
    QString transitStatusReason() const;
    //! The "vehicleName" tag, translated; empty when absent.
    QString vehicleName() const;
    //! The "vehicleNumber" tag, translated; empty when absent.
    QString vehicleNumber() const;
    //! The "vehicleType" tag, translated; empty when absent.
    QString vehicleType() const;
    //! The "carNumber" tag, translated; empty when absent.
    QString carNumber() const;
    //! The "departurePlatform" tag, translated; empty when absent.
    QString departurePlatform() const;
    //! The "destinationPlatform" tag, translated; empty when absent.
    QString destinationPlatform() const;
    //! The "departureStationName" tag, translated; empty when absent.
    QString departureStationName() const;
    //! The "destinationStationName" tag, translated; empty when absent.
    QString destinationStationName() const;

    // Shared by several styles; balance for store cards
    //! The "duration" tag in seconds; 0 when absent.
    double duration() const;
    //! The "seats" tag's entries, their texts translated; empty when absent.
    QList<Seat> seats() const;
    //! The "silenceRequested" tag; false when absent.
    bool isSilenceRequested() const;
    //! The "balance" tag; an empty value when absent.
    CurrencyAmount balance() const;
    //! The "totalPrice" tag; an empty value when absent.
    CurrencyAmount totalPrice() const;
    //! The "wifiAccess" tag's networks; empty when absent.
    QList<WifiNetwork> wifiAccess() const;

private:
    QExplicitlySharedDataPointer<const SemanticTagsPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::SemanticTags)

#endif
