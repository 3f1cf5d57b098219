/*
 * Calls one accessor after another on a loaded pass and drops the results, so a run shows only
 * whether reading crashes or trips a sanitizer. readContent() is the entry point: it walks the
 * pass and hands each field to readFieldContent(), which passes the field's tags on to readTags().
 * Nothing is compared or kept here; checks on values belong to the caller. The pass has to stay
 * alive for the whole call, so fuzz_pass.cpp calls this before it resets its pointer.
 */
#ifndef ZENTRIN_FUZZ_CONTENTREADING_H
#define ZENTRIN_FUZZ_CONTENTREADING_H

#include <zentrin/pass.h>

// Reads everything a pass carries beyond the reflected properties, the way an
// application of current passes would.
namespace ContentReading {

// Runs once for the pass, once per upcoming event and once per field read, so a call added here is
// multiplied: an event with two back fields and no additional ones costs three runs.
inline void readTags(const Zentrin::SemanticTags &tags)
{
    tags.toVariantMap();
    tags.eventName();
    tags.eventStartDate();
    tags.eventStartDateInfo().date();
    tags.performerNames();
    tags.venueLocation().latitude();
    tags.departureLocationTimeZone();
    tags.destinationLocationSecurityPrograms();
    tags.loungePlaceIds();
    tags.flightNumber();
    tags.passengerName().isEmpty();
    tags.totalPrice().amount();
    tags.balance().isEmpty();
    tags.duration();
    for (const Zentrin::Seat &seat : tags.seats()) {
        seat.section();
        seat.sectionColor();
    }
    for (const Zentrin::WifiNetwork &network : tags.wifiAccess())
        network.ssid();
}

inline void readFieldContent(const Zentrin::Field &field)
{
    const Zentrin::FieldStyle style = field.style();
    style.dateStyle();
    style.timeStyle();
    style.numberStyle();
    style.isDate();
    style.dataDetectorTypes();
    style.row();
    field.attributedValue();
    field.rawValue();
    field.rawAttributedValue();
    readTags(field.semantics());
}

inline void readContent(const Zentrin::Pass &pass)
{
    pass.catalog().language();
    pass.catalogLanguages();
    pass.passJson();
    for (const Zentrin::RelevantDate &date : pass.relevantDates()) {
        date.date();
        date.startDate();
        date.endDate();
    }
    for (const Zentrin::Beacon &beacon : pass.beacons()) {
        beacon.majorNumber();
        beacon.minorNumber();
    }
    pass.nfc().message();
    readTags(pass.semantics());
    pass.associatedStoreIdentifiers();
    pass.userInfo();
    pass.appearance().footerBackgroundColor();
    pass.appearance().stripColor();
    pass.appearance().suppressesStripShine();
    const Zentrin::PassLinks links = pass.links();
    // Only links the pass lists are asked for their url; one it lacks is never looked up.
    for (Zentrin::PassLinks::Link link : links.links())
        links.url(link);
    for (const Zentrin::UpcomingEvent &event : pass.upcomingEvents()) {
        event.date();
        event.links().links();
        readTags(event.semantics());
        // The event's fields carry tags of their own, read in addition to the event's above.
        for (const Zentrin::Field &field : event.additionalInfoFields() + event.backFields())
            readFieldContent(field);
    }
    for (const Zentrin::FeaturedAction &action : pass.featuredActions()) {
        action.url();
        action.placeIdentifier();
    }
    pass.layout();
    const Zentrin::PosterFields poster = pass.posterFields();
    for (const Zentrin::Field &field : poster.headerFields() + poster.primaryFields() + poster.secondaryFields()
             + poster.auxiliaryFields() + poster.backFields() + poster.footerFields() + poster.additionalInfoFields())
        readFieldContent(field);
    pass.personalization().requiredFields();
    for (const Zentrin::Field &field : pass.fields() + pass.additionalInfoFields() + pass.footerFields())
        readFieldContent(field);
    // symbologyName() is a free function, so reading the barcode's members alone would not reach
    // it.
    for (const Zentrin::Barcode &barcode : pass.barcodes())
        Zentrin::symbologyName(barcode.symbology());
}

} // namespace ContentReading

#endif
