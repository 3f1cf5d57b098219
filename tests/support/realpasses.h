/*
 * Gives tests two complete passes as raw JSON bytes, one for a flight and one for a football
 * match. Both functions return a fresh copy of a raw string literal, so quotes and percent signs
 * reach the reader as typed, and they share no state. The flight text is not strict JSON: a comma
 * follows the last value of its "destination" field, so a strict parser such as QJsonDocument
 * refuses it until that comma is removed. The ticket text parses as it stands. Both set
 * well-formed entries beside odd ones in the same arrays, so the order and count of entries matter
 * to a test that indexes them.
 */
#ifndef ZENTRIN_TESTS_REALPASSES_H
#define ZENTRIN_TESTS_REALPASSES_H

#include <QByteArray>

// "pass.json" texts shaped like the passes airlines and ticket sellers ship: every
// newer key, both forms of relevance entries, lenient zones, and the faults real
// files have (Apple's comma after the last value of a field).

// An airline boarding pass. Its barcode message holds "}  ,  }", which the trailing-
// comma repair must leave alone; the comma after "ZRH" is Apple's.
inline QByteArray boardingPassJson()
{
    // The relevance list mixes zones written "-7:00", "+0100", "Z" and "+02:00" with a start that
    // has no end, an interval that ends an hour before it starts, one whose ends are equal, a text
    // that is no date, and a bare string where an object is expected. Among the beacons, major 0
    // is a given value and differs from an absent one, 70000 does not fit 16 bits, 2.5 is no whole
    // number, and the last has no UUID. The two departure zones differ on purpose of comparison:
    // Los Angeles and Denver give different local times, so a result shows which key was read.
    return R"json({
  "formatVersion": 1,
  "passTypeIdentifier": "pass.com.example.air",
  "serialNumber": "EX123-20260703-12A",
  "teamIdentifier": "A1B2C3D4E5",
  "organizationName": "org_name",
  "description": "Example Air boarding pass",
  "appLaunchURL": "exampleair://boarding/EX123",
  "associatedStoreIdentifiers": [123456789, "987", 1.5, 42],
  "sharingProhibited": true,
  "preferredStyleSchemes": ["semanticBoardingPass", "boardingPass"],
  "relevantDate": "2026-07-03T09:30-07:00",
  "relevantDates": [
    {"date": "2026-07-03T08:00-7:00"},
    {"startDate": "2026-07-03T16:00+0100", "endDate": "2026-07-03T21:00+0100"},
    {"relevantDate": "2026-07-04T06:20Z"},
    {"startDate": "2026-07-05T08:00Z"},
    {"startDate": "2026-07-05T10:00Z", "endDate": "2026-07-05T09:00Z"},
    {"date": "at boarding"},
    "2026-07-06T08:00Z",
    {"startDate": "2026-07-07T10:00:30.5+02:00", "endDate": "2026-07-07T10:00:30.5+02:00"}
  ],
  "beacons": [
    {"proximityUUID": "E2C56DB5-DFFB-48D2-B060-D0F5A71096E0", "major": 0, "minor": 7, "relevantText": "Gate B7"},
    {"proximityUUID": "F7826DA6-4FA2-4E98-8024-BC5B71E0893E", "relevantText": "Lounge"},
    {"proximityUUID": "B9407F30-F5F8-466E-AFF9-25556B57FE6D", "major": 70000, "minor": 2.5},
    {"major": 1, "relevantText": "no UUID"}
  ],
  "changeSeatURL": "https://example.com/seat",
  "transitProviderEmail": "help@example.com",
  "trackBagsURL": "https://example.com/bags",
  "businessChatIdentifier": "chat-123",
  "semantics": {
    "airlineCode": "EX",
    "flightCode": "EX123",
    "flightNumber": 123,
    "departureAirportCode": "SFO",
    "departureAirportName": "San Francisco International",
    "departureCityName": "San Francisco",
    "departureLocationTimeZone": "America/Los_Angeles",
    "departureAirportTimeZone": "America/Denver",
    "destinationAirportCode": "ZRH",
    "destinationCityName": "city_zurich",
    "destinationAirportTimeZone": "Europe/Zurich",
    "departureTerminal": "I",
    "departureGate": "B7",
    "boardingZone": "2",
    "boardingGroup": "B",
    "boardingSequenceNumber": "042",
    "ticketFareClass": "Economy",
    "membershipProgramStatus": "Gold",
    "originalDepartureDate": "2026-07-03T10:15-07:00",
    "originalBoardingDate": "2026-07-03T09:30-07:00",
    "originalArrivalDate": "2026-07-04T06:20+02:00",
    "currentDepartureDate": "2026-07-03T10:45-7:00",
    "passengerName": {"givenName": "Ada", "familyName": "Lovelace", "namePrefix": "Dr."},
    "seats": [{"seatRow": "12", "seatNumber": "A", "seatType": "seat_window"}],
    "departureLocation": {"latitude": 37.6213, "longitude": -122.379},
    "departureLocationDescription": "San Francisco, SFO",
    "departureLocationSecurityPrograms": ["PKTransitSecurityProgramTSAPreCheck"],
    "destinationAirportSecurityPrograms": ["PKTransitSecurityProgramGlobalEntry", 7],
    "passengerEligibleSecurityPrograms": ["PKTransitSecurityProgramTSAPreCheck"],
    "passengerCapabilities": ["PKPassengerCapabilityPriorityBoarding", "PKPassengerCapabilityLapInfant"],
    "passengerServiceSSRs": ["WCHR"],
    "airlineLoungePlaceID": "I63F0D5E1",
    "confirmationNumber": "QX7P2L",
    "transitProvider": "Example Air",
    "transitStatus": "Delayed",
    "transitStatusReason": "Thunderstorms",
    "membershipProgramName": "Example Miles",
    "membershipProgramNumber": "EM 1234 5678",
    "internationalDocumentsAreVerified": true,
    "internationalDocumentsVerifiedDeclarationName": "DOCS OK",
    "totalPrice": {"amount": "1234.50", "currencyCode": "USD"},
    "duration": 41700,
    "silenceRequested": true,
    "wifiAccess": [{"ssid": "ExampleAir-Lounge", "password": "lounge-2026"}],
    "eventLiveMessage": "not read by any accessor"
  },
  "barcodes": [
    {"format": "PKBarcodeFormatPDF417", "message": "M1LOVELACE/ADA }  ,  } QX7P2L SFOZRHEX 0123", "messageEncoding": "iso-8859-1", "altText": "QX7P2L"},
    {"format": "PKBarcodeFormatAztec", "message": "QX7P2L", "messageEncoding": "iso-8859-1"}
  ],
  "boardingPass": {
    "transitType": "PKTransitTypeAir",
    "headerFields": [
      {"key": "gate", "label": "GATE", "value": "B7", "changeMessage": "Gate changed to %@",
       "semantics": {"departureGate": "B7"}}
    ],
    "primaryFields": [
      {"key": "origin", "label": "San Francisco", "value": "SFO"},
      {"key": "destination", "label": "city_zurich", "value": "ZRH",}
    ],
    "auxiliaryFields": [
      {"key": "boarding", "label": "BOARDING", "value": "2026-07-03T09:30-07:00",
       "dateStyle": "PKDateStyleNone", "timeStyle": "PKDateStyleShort",
       "semantics": {"originalBoardingDate": "2026-07-03T09:30-07:00"}},
      {"key": "seat", "label": "SEAT", "value": "12A", "semantics": {"seats": [{"seatRow": "12", "seatNumber": "A"}]}}
    ],
    "backFields": [
      {"key": "help", "label": "Help", "value": "Call +1 555 0100 or see https://example.com",
       "attributedValue": "Call +1 555 0100 or see <a href='https://example.com'>example.com</a>",
       "dataDetectorTypes": ["PKDataDetectorTypePhoneNumber"]}
    ]
  }
})json";
}

// A poster event ticket for a football match with NFC entry, a season of further
// matches and action cards.
inline QByteArray eventTicketJson()
{
    // The delimiter "json" is needed: a colour such as "rgb(0, 80, 160)" ends in a parenthesis and
    // a quote, which would close a literal without one. Amounts come as a number (89) and as a
    // string ("15.00"), and the link object of a further match is spelled "URLs" in one and "urls"
    // in the other. The actions hold one address without a scheme, one action without an address,
    // and a string in place of an object. An empty "dataDetectorTypes" array, "row": 0 and an
    // empty footer label are given values, which a reader must keep apart from missing keys.
    return R"json({
  "formatVersion": 1,
  "passTypeIdentifier": "pass.com.example.tickets",
  "serialNumber": "T-2026-0815",
  "teamIdentifier": "Z9Y8X7W6V5",
  "organizationName": "Example Tickets",
  "description": "Home match",
  "preferredStyleSchemes": ["posterEventTicket", "eventTicket"],
  "footerBackgroundColor": "rgb(0, 80, 160)",
  "useAutomaticColors": false,
  "suppressHeaderDarkening": true,
  "suppressStripShine": false,
  "eventLogoText": "logo_text",
  "auxiliaryStoreIdentifiers": [555000111],
  "userInfo": {"customer": 77, "tags": ["vip"]},
  "sharingProhibited": false,
  "nfc": {"message": "TICKET-0815-ENTRY", "encryptionPublicKey": "MDkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDIgAC", "requiresAuthentication": true},
  "authenticationToken": "vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc",
  "webServiceURL": "https://example.com/passes/",
  "bagPolicyURL": "https://example.com/bags",
  "contactVenuePhoneNumber": "+41 44 000 00 00",
  "orderFoodURL": "not a url with spaces",
  "relevantDates": [
    {"startDate": "2026-08-15T13:00+02:00", "endDate": "2026-08-15T23:00+02:00"},
    {"date": "2026-08-15T18:30+02:00"}
  ],
  "semantics": {
    "eventName": "event_name",
    "eventType": "PKEventTypeSports",
    "eventStartDate": "2026-08-15T18:30+02:00",
    "eventEndDate": "2026-08-15T20:30+0200",
    "eventStartDateInfo": {"date": "2026-08-15T18:30+02:00", "timeZone": "Europe/Zurich", "unannounced": true},
    "genre": "Football",
    "performerNames": ["FC Example", "performer_guest"],
    "artistIDs": ["123"],
    "admissionLevel": "Stand",
    "admissionLevelAbbreviation": "ST",
    "attendeeName": "Grace Hopper",
    "tailgatingAllowed": true,
    "venueName": "Example Arena",
    "venueRoom": "North Stand",
    "venueRegionName": "Zurich",
    "venueEntranceGate": "G4",
    "venueLocation": {"latitude": 47.3829, "longitude": 8.5042},
    "venueDoorsOpenDate": "2026-08-15T17:00+02:00",
    "venueParkingLotsOpenDate": "2026-08-15T15:00+02:00",
    "homeTeamName": "FC Example",
    "homeTeamAbbreviation": "FCE",
    "awayTeamName": "Sample United",
    "awayTeamAbbreviation": "SAU",
    "awayTeamLocation": "Basel",
    "leagueName": "Example League",
    "leagueAbbreviation": "EL",
    "sportName": "Football",
    "seats": [
      {"seatSection": "N2", "seatRow": "14", "seatNumber": "7", "seatAisle": "3", "seatLevel": "Upper", "seatSectionColor": "rgb(200, 30, 30)", "seatDescription": "seat_view"},
      {"seatSection": "N2", "seatRow": "14", "seatNumber": "8", "seatIdentifier": "N2-14-8"}
    ],
    "totalPrice": {"amount": 89, "currencyCode": "CHF"},
    "balance": {"amount": "15.00", "currencyCode": "CHF"},
    "airplay": [{"airplayDeviceGroupToken": 1}]
  },
  "upcomingPassInformation": [
    {"identifier": "m2", "name": "Second match", "type": "event", "isActive": true,
     "dateInformation": {"date": "2026-08-29T18:30+02:00", "timeZone": "Europe/Zurich", "isAllDay": false, "isUnannounced": true},
     "semantics": {"awayTeamName": "Third City", "venueName": "Example Arena"},
     "URLs": {"bagPolicyURL": "https://example.com/m2/bags", "transferURL": "https://example.com/m2/transfer"},
     "images": {"headerImage": {"reuseExisting": true}},
     "additionalInfoFields": [{"key": "m2info", "label": "Kick-off", "value": "18:30"}],
     "auxiliaryStoreIdentifiers": [1, 2]},
    {"identifier": "m3", "name": "Cup match", "type": "event",
     "urls": {"sellURL": "https://example.com/m3/sell"}}
  ],
  "featuredActions": [
    {"identifier": "a1", "type": "viewSchedule", "url": "www.example.com/schedule"},
    {"identifier": "a2", "type": "order"},
    "not an action"
  ],
  "barcodes": [{"format": "PKBarcodeFormatEAN13", "message": "4006381333931", "messageEncoding": "iso-8859-1"},
               {"format": "PKBarcodeFormatQR", "message": "T-2026-0815", "messageEncoding": "iso-8859-1"}],
  "eventTicket": {
    "headerFields": [{"key": "date", "label": "DATE", "value": "2026-08-15T18:30+02:00", "dateStyle": "PKDateStyleMedium", "timeStyle": "PKDateStyleNone", "ignoresTimeZone": true}],
    "primaryFields": [{"key": "match", "label": "MATCH", "value": "FCE – SAU"}],
    "secondaryFields": [{"key": "kickoff", "label": "KICK-OFF", "value": "2026-08-15T18:30+02:00", "isRelative": true}],
    "auxiliaryFields": [
      {"key": "section", "label": "SECTION", "value": "N2", "row": 0},
      {"key": "row", "label": "ROW", "value": "14", "row": 1},
      {"key": "price", "label": "PRICE", "value": 89, "currencyCode": "CHF"},
      {"key": "share", "label": "SHARE", "value": 0.25, "numberStyle": "PKNumberStylePercent"}
    ],
    "backFields": [{"key": "terms", "label": "TERMS", "value": "See example.com", "dataDetectorTypes": []}],
    "additionalInfoFields": [{"key": "parking", "label": "PARKING", "value": "Lot P3"}],
    "footerFields": [{"key": "footer", "label": "", "value": "Enjoy the match"}]
  }
})json";
}

#endif
