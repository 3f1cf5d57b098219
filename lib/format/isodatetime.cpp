/*
 * Reads a date written as text from left to right into its date, time and zone offset, and turns
 * the stored parts into milliseconds. One position moves through the text: the helpers check
 * bounds before they read, and the text may end after the date, the time or the zone. Anything
 * left over or out of range gives a default-constructed value, whose date is invalid.
 */
#include "isodatetime_p.h"

#include <QDateTime>

namespace Zentrin {

namespace {

// Reads exactly `count` ASCII digits at `pos`; -1 when they are not there.
int digits(QStringView text, qsizetype &pos, int count)
{
    // Moves pos only on success, so a caller may try again from the same place with another count.
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    pos += count;
    return value;
}

bool isDigit(QStringView text, qsizetype pos)
{
    return pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9';
}

// Offsets beyond this are not offsets of any zone.
constexpr int maximumOffsetHours = 18;

} // namespace

qint64 IsoDateTime::wallClockMSecs() const
{
    // A value without a time counts from midnight. Reading it as UTC keeps daylight saving changes
    // of the system zone from shifting it.
    return QDateTime(date, hasTime() ? time : QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

IsoDateTime IsoDateTime::parse(QStringView text)
{
    text = text.trimmed();
    qsizetype pos = 0;
    const int year = digits(text, pos, 4);
    if (year < 0 || pos >= text.size() || text[pos++] != u'-')
        return {};
    const int month = digits(text, pos, 2);
    if (month < 0 || pos >= text.size() || text[pos++] != u'-')
        return {};
    const int day = digits(text, pos, 2);
    IsoDateTime result;
    result.date = QDate(year, month, day);
    if (day < 0 || !result.date.isValid())
        return {};
    if (pos == text.size())
        return result;

    if (text[pos] != u'T' && text[pos] != u' ')
        return {};
    ++pos;
    const int hour = digits(text, pos, 2);
    if (hour < 0 || pos >= text.size() || text[pos++] != u':')
        return {};
    const int minute = digits(text, pos, 2);
    int second = 0;
    int msec = 0;
    if (minute < 0)
        return {};
    if (pos < text.size() && text[pos] == u':') {
        ++pos;
        second = digits(text, pos, 2);
        if (second < 0)
            return {};
        if (pos < text.size() && (text[pos] == u'.' || text[pos] == u',')) {
            ++pos;
            if (!isDigit(text, pos))
                return {};
            // Milliseconds from the first three digits; further ones are read and dropped.
            for (int scale = 100; isDigit(text, pos); ++pos, scale /= 10)
                msec += (text[pos].unicode() - u'0') * scale;
        }
    }
    // QTime refuses 24:00 and a second of 60, so either makes the whole text invalid.
    result.time = QTime(hour, minute, second, msec);
    if (!result.time.isValid())
        return {};
    if (pos == text.size())
        return result;

    if (text[pos] == u'Z' && pos + 1 == text.size()) {
        result.hasOffset = true;
        return result;
    }
    if (text[pos] != u'+' && text[pos] != u'-' && text[pos] != u'\u2212')
        return {};
    const int sign = text[pos++] == u'+' ? 1 : -1;
    // Two digits are tried first: in "+5:30" the ":" stops them, pos stays at the 5 and one digit
    // is read. "+530" reads as 53 hours with a lone 0 after it and is refused.
    int offsetHours = digits(text, pos, 2);
    if (offsetHours < 0) {
        offsetHours = digits(text, pos, 1);
        if (offsetHours < 0)
            return {};
    }
    int offsetMinutes = 0;
    if (pos < text.size()) {
        if (text[pos] == u':')
            ++pos;
        offsetMinutes = digits(text, pos, 2);
    }
    if (offsetMinutes < 0 || offsetMinutes > 59 || offsetHours > maximumOffsetHours || pos != text.size())
        return {};
    result.hasOffset = true;
    // The sign covers hours and minutes alike: "-03:30" gives -(10800 + 1800) = -12600.
    result.offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    return result;
}

} // namespace Zentrin
