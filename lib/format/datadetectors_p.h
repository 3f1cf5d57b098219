#ifndef ZENTRIN_FORMAT_DATADETECTORS_P_H
#define ZENTRIN_FORMAT_DATADETECTORS_P_H

#include "textspans_p.h"

#include <QHash>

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

// Turns what a detection asks for in the spans that are no links yet into links, up
// to TextLimits::maximumLinks in all. It keeps what it found in the texts it saw last,
// up to maximumCachedCharacters of them: libphonenumber's matcher costs tens of
// microseconds for each text with digits, and a card formats the same back fields
// whenever it is drawn anew.
class LinkDetector
{
public:
    static constexpr qsizetype maximumCachedCharacters = 256 * 1024;

    void detect(TextSpans &spans, const DataDetection &detection);

private:
    // The text as pieces, the found ones with their links (all of them, up to
    // maximumLinks per text).
    TextSpans found(const QString &text, const DataDetection &detection);

    QHash<QString, TextSpans> m_found;
    qsizetype m_cachedCharacters = 0;
};

} // namespace Zentrin

#endif
