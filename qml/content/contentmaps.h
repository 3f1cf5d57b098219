#ifndef ZENTRIN_QML_CONTENTMAPS_H
#define ZENTRIN_QML_CONTENTMAPS_H

#include <zentrin/pass.h>

#include <QVariantList>
#include <QVariantMap>

// The library's value types as the maps and lists documents read. A key the pass does
// not give is left out, so that it reads as undefined rather than as a made-up value.
namespace ContentMaps {

QVariantList relevantDates(const QList<Zentrin::RelevantDate> &dates);
QVariantList beacons(const QList<Zentrin::Beacon> &beacons);
QVariantMap nfc(const Zentrin::NfcPayload &nfc);
QVariantMap appearance(const Zentrin::PassAppearance &appearance);
// Key name ("bagPolicyURL") to its text.
QVariantMap links(const Zentrin::PassLinks &links);
QVariantList upcomingEvents(const QList<Zentrin::UpcomingEvent> &events);
QVariantList featuredActions(const QList<Zentrin::FeaturedAction> &actions);
// The poster's sections by their short names ("header", "footer", ...), as field lists.
QVariantMap posterFields(const Zentrin::PosterFields &poster);
QVariantMap personalization(const Zentrin::PersonalizationRequest &request);
// Enumerator names: "Medium", "NoStyle", "Percent"; detectors as a list of names.
QVariantMap fieldStyle(const Zentrin::FieldStyle &style);
QVariantList identifiers(const QList<qint64> &identifiers);
// The date tags that are given, by tag name, as dates (also those written "-7:00" or
// "+0100", which JavaScript's Date does not read).
QVariantMap semanticDates(const Zentrin::SemanticTags &tags);

} // namespace ContentMaps

#endif
