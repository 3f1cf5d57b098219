#include "formattedvalues.h"

#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>

namespace {

const Zentrin::FieldFormatter &formatter()
{
    // Made at the first use, after the command line has set the default locale; its
    // ICU formatters then serve every pass of the run.
    static const Zentrin::FieldFormatter formatter;
    return formatter;
}

} // namespace

QString formattedValue(const Zentrin::Field &field)
{
    return formatter().text(field);
}

QString formattedChangeMessage(const Zentrin::Field &field)
{
    return formatter().changeMessage(field);
}

QString localizedPassText(const Zentrin::Pass &pass, Zentrin::FieldFormatter::PassText which)
{
    return formatter().passText(pass, which);
}

QString localizedRelevantText(const Zentrin::Pass &pass, const Zentrin::Location &location)
{
    return formatter().relevantText(pass, location);
}

QString localizedRelevantText(const Zentrin::Pass &pass, const Zentrin::Beacon &beacon)
{
    return formatter().relevantText(pass, beacon);
}

QString formattedEventDate(const Zentrin::UpcomingEvent &event)
{
    return formatter().eventDate(event);
}
