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
    value shares: they stay translated after the pass is gone.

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
    QVariantMap toVariantMap() const;

    //! Texts are translated as field texts are; dates are read as ISO 8601 and with the
    //! zone forms "-7:00" and "+0100"; absent tags read as empty, invalid, false or 0.
    //! Events
    QString eventName() const;
    QString eventType() const;
    QDateTime eventStartDate() const;
    QDateTime eventEndDate() const;
    EventDateInfo eventStartDateInfo() const;
    QString genre() const;
    QStringList performerNames() const;
    QStringList artistIds() const;
    QStringList albumIds() const;
    QStringList playlistIds() const;
    QString admissionLevel() const;
    QString admissionLevelAbbreviation() const;
    QString attendeeName() const;
    QString additionalTicketAttributes() const;
    QString entranceDescription() const;
    bool isTailgatingAllowed() const;
    QString venueName() const;
    QString venueRoom() const;
    QString venuePhoneNumber() const;
    QString venueEntrance() const;
    QString venueRegionName() const;
    QString venueEntranceGate() const;
    QString venueEntranceDoor() const;
    QString venueEntrancePortal() const;
    //! Coordinates only: altitude() is NaN and relevantText() empty.
    Location venueLocation() const;
    QDateTime venueOpenDate() const;
    QDateTime venueCloseDate() const;
    QDateTime venueDoorsOpenDate() const;
    QDateTime venueGatesOpenDate() const;
    QDateTime venueBoxOfficeOpenDate() const;
    QDateTime venueFanZoneOpenDate() const;
    QDateTime venueParkingLotsOpenDate() const;

    //! Sports events
    QString homeTeamName() const;
    QString homeTeamLocation() const;
    QString homeTeamAbbreviation() const;
    QString awayTeamName() const;
    QString awayTeamLocation() const;
    QString awayTeamAbbreviation() const;
    QString leagueName() const;
    QString leagueAbbreviation() const;
    QString sportName() const;

    //! Flights
    QString airlineCode() const;
    QString flightCode() const;
    //! 0 when absent.
    int flightNumber() const;
    QString departureAirportCode() const;
    QString destinationAirportCode() const;
    QString departureAirportName() const;
    QString destinationAirportName() const;
    QString departureTerminal() const;
    QString destinationTerminal() const;
    QString departureGate() const;
    QString destinationGate() const;
    QString departureCityName() const;
    QString destinationCityName() const;
    //! IANA names; "departureAirportTimeZone" is read when the first spelling is absent.
    QString departureLocationTimeZone() const;
    QString destinationLocationTimeZone() const;
    //! "…AirportSecurityPrograms" is read when the first spelling is absent.
    QStringList departureLocationSecurityPrograms() const;
    QStringList destinationLocationSecurityPrograms() const;
    QStringList passengerEligibleSecurityPrograms() const;
    QStringList passengerCapabilities() const;
    QStringList passengerAirlineSsrs() const;
    QStringList passengerInformationSsrs() const;
    QStringList passengerServiceSsrs() const;
    bool internationalDocumentsAreVerified() const;
    QString internationalDocumentsVerifiedDeclarationName() const;
    //! "loungePlaceIDs", or the single "airlineLoungePlaceID" when that is absent.
    QStringList loungePlaceIds() const;
    QString ticketFareClass() const;
    QString boardingZone() const;
    QString membershipProgramStatus() const;

    //! Boarding passes of any transit
    PersonName passengerName() const;
    QString boardingGroup() const;
    QString boardingSequenceNumber() const;
    QString confirmationNumber() const;
    QDateTime originalDepartureDate() const;
    QDateTime originalBoardingDate() const;
    QDateTime originalArrivalDate() const;
    QDateTime currentDepartureDate() const;
    QDateTime currentBoardingDate() const;
    QDateTime currentArrivalDate() const;
    Location departureLocation() const;
    Location destinationLocation() const;
    QString departureLocationDescription() const;
    QString destinationLocationDescription() const;
    QString membershipProgramName() const;
    QString membershipProgramNumber() const;
    QString priorityStatus() const;
    QString securityScreening() const;
    QString transitProvider() const;
    QString transitStatus() const;
    QString transitStatusReason() const;
    QString vehicleName() const;
    QString vehicleNumber() const;
    QString vehicleType() const;
    QString carNumber() const;
    QString departurePlatform() const;
    QString destinationPlatform() const;
    QString departureStationName() const;
    QString destinationStationName() const;

    //! Shared by several styles; balance for store cards
    //! In seconds; 0 when absent.
    double duration() const;
    QList<Seat> seats() const;
    bool isSilenceRequested() const;
    CurrencyAmount balance() const;
    CurrencyAmount totalPrice() const;
    QList<WifiNetwork> wifiAccess() const;

private:
    QExplicitlySharedDataPointer<const SemanticTagsPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::SemanticTags)

#endif
