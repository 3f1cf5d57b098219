#ifndef ZENTRIN_FORMAT_ISODATETIME_P_H
#define ZENTRIN_FORMAT_ISODATETIME_P_H

#include <QDate>
#include <QStringView>
#include <QTime>

namespace Zentrin {

// A date value as a pass writes it: "YYYY-MM-DD", optionally followed by "T" or a
// space and "hh:mm[:ss[.s…]]", optionally followed by a zone "Z", "±hh:mm",
// "±h:mm", "±hhmm" or "±hh". What was left out stays known, so that a value
// without a time is not shown with one and a value without a zone is not moved.
struct IsoDateTime
{
    QDate date;
    QTime time; // null when the text gives none
    bool hasOffset = false;
    int offsetSeconds = 0;

    bool isValid() const { return date.isValid(); }
    bool hasTime() const { return time.isValid(); }
    // The written wall-clock time as milliseconds since the epoch read as UTC.
    qint64 wallClockMSecs() const;
    // The instant: the wall-clock time less the offset (none when there is no offset).
    qint64 instantMSecs() const { return wallClockMSecs() - qint64(offsetSeconds) * 1000; }

    // Invalid unless the whole text (surrounding spaces aside) has that form.
    static IsoDateTime parse(QStringView text);
};

} // namespace Zentrin

#endif
