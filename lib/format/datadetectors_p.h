#ifndef ZENTRIN_FORMAT_DATADETECTORS_P_H
#define ZENTRIN_FORMAT_DATADETECTORS_P_H

#include "textspans_p.h"

namespace Zentrin {

struct DataDetection
{
    bool phoneNumbers = false;
    // Web addresses ("https://…", "www.…") and e-mail addresses.
    bool links = false;
    // Two-letter region that numbers without a country code are read in ("DE");
    // unknown regions find only numbers written with "+".
    QString region;
};

// Turns what `detection` asks for in the spans that are no links yet into links,
// up to TextLimits::maximumLinks in all.
void detectLinks(TextSpans &spans, const DataDetection &detection);

} // namespace Zentrin

#endif
