#ifndef ZENTRIN_INFO_FORMATTEDVALUES_H
#define ZENTRIN_INFO_FORMATTEDVALUES_H

#include <zentrin/field.h>
#include <zentrin/fieldformatter.h>

#include <QString>

namespace Zentrin {
class Beacon;
class Location;
class Pass;
class UpcomingEvent;
} // namespace Zentrin

// A field's value as the formatter shows it: in the default locale (the
// environment's language, or --lang) and the environment's time zone.
QString formattedValue(const Zentrin::Field &field);

// The field's change message composed with its formatted value.
QString formattedChangeMessage(const Zentrin::Field &field);

// A pass-level text translated through the pass's catalog, as the formatter gives it.
QString localizedPassText(const Zentrin::Pass &pass, Zentrin::FieldFormatter::PassText which);

// A location's or a beacon's relevant text translated through the pass's catalog.
QString localizedRelevantText(const Zentrin::Pass &pass, const Zentrin::Location &location);
QString localizedRelevantText(const Zentrin::Pass &pass, const Zentrin::Beacon &beacon);

// An upcoming event's date as the formatter shows it: in the event's zone when it
// names one, else the environment's.
QString formattedEventDate(const Zentrin::UpcomingEvent &event);

#endif
