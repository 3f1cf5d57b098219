/*
 * Collects valid events and writes them as one iCalendar text. toByteArray() first gathers whole
 * lines as strings: the calendar's header, a block for each distinct time zone, then the events in
 * the order they were added. Only then is each line encoded as UTF-8 and folded, so the helpers
 * that build lines need not care about length. Text values are escaped while their line is built,
 * since afterwards a separator could not be told from content.
 */
#include <zentrin/icalendarwriter.h>

#include <QHash>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace Zentrin {

namespace {

// Octets of a content line before its CRLF.
constexpr int maximumLineOctets = 75;
// A zone's observances are written for this long around its events, so that a
// calendar moving an event a little still finds its offset.
constexpr int zoneMarginDays = 366;

// TEXT as RFC 5545 writes it: backslash, semicolon, comma and line breaks escaped,
// other control characters dropped.
QString escapedText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' || c == u';' || c == u',') {
            escaped += u'\\';
            escaped += c;
        } else if (c == u'\r') {
            // A CR LF pair is one line break, so its second half is skipped; a lone CR counts as a
            // break too.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            escaped += QStringLiteral("\\n");
        } else if (c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029)) {
            escaped += QStringLiteral("\\n");
        } else if (c.category() != QChar::Other_Control || c == u'\t') {
            escaped += c;
        }
    }
    return escaped;
}

// A content line folded into lines of at most 75 octets, each further one starting
// with a space; a UTF-8 sequence is never split.
QByteArray foldedLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    QByteArray folded;
    folded.reserve(bytes.size() + bytes.size() / 40 + 2);
    qsizetype start = 0;
    int room = maximumLineOctets;
    // For 160 ASCII octets the lines carry 75, 74 and 11 of them: the space that starts a further
    // line counts towards its 75. A UTF-8 sequence has at most four octets, so backing up never
    // reaches `start` and each round makes progress.
    while (bytes.size() - start > room) {
        qsizetype cut = start + room;
        // Back up to the first octet of a sequence: continuation octets are 10xxxxxx.
        while (cut > start && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        folded += bytes.mid(start, cut - start);
        folded += "\r\n ";
        start = cut;
        room = maximumLineOctets - 1;
    }
    folded += bytes.mid(start);
    folded += "\r\n";
    return folded;
}

QString utcStamp(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Prints the clock reading the value already has, so callers convert it to the wanted zone first.
QString localStamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

// "+0200", "-0330", "+013045".
QString offsetText(int seconds)
{
    // The sign is taken separately so that it survives a zero hour: -1800 gives "-0030". Seconds
    // appear only when there are some: 5445 gives "+013045".
    const int magnitude = std::abs(seconds);
    const auto twoDigits = [](int value) { return QString::number(value).rightJustified(2, u'0'); };
    QString text = (seconds < 0 ? u'-' : u'+') + twoDigits(magnitude / 3600) + twoDigits(magnitude / 60 % 60);
    if (magnitude % 60)
        text += twoDigits(magnitude % 60);
    return text;
}

// The zone's id written here must match the TZID line of that zone's block, or a calendar cannot
// resolve the local time. Without a valid zone the time is written in UTC and needs no block.
QString dateTimeProperty(const char *name, const QDateTime &time, const QTimeZone &zone)
{
    if (!zone.isValid())
        return QLatin1String(name) + u':' + utcStamp(time);
    return QLatin1String(name) + QStringLiteral(";TZID=") + QString::fromUtf8(zone.id()) + u':'
        + localStamp(time.toTimeZone(zone));
}

// The observances of one zone from `from` to `to`: each transition as a STANDARD or
// DAYLIGHT part whose DTSTART is the local time before it, as RFC 5545 wants.
QStringList timeZoneLines(const QTimeZone &zone, const QDateTime &from, const QDateTime &to)
{
    QStringList lines { QStringLiteral("BEGIN:VTIMEZONE"), QStringLiteral("TZID:") + QString::fromUtf8(zone.id()) };
    QTimeZone::OffsetDataList transitions;
    if (zone.hasTransitions()) {
        // The observance in force at `from` is the one its previous transition began.
        const QTimeZone::OffsetData before = zone.previousTransition(from);
        if (before.atUtc.isValid())
            transitions.append(before);
        transitions += zone.transitions(from, to);
    }
    // A zone without known transitions gets a single observance with the same offset on both
    // sides, as the format requires at least one.
    if (transitions.isEmpty()) {
        const int offset = zone.offsetFromUtc(from);
        lines += { QStringLiteral("BEGIN:STANDARD"), QStringLiteral("DTSTART:19700101T000000"),
                   QStringLiteral("TZOFFSETFROM:") + offsetText(offset),
                   QStringLiteral("TZOFFSETTO:") + offsetText(offset), QStringLiteral("END:STANDARD") };
    }
    for (const QTimeZone::OffsetData &transition : std::as_const(transitions)) {
        // The offset one second before the change is the one it changes from.
        const int previous = zone.offsetFromUtc(transition.atUtc.addSecs(-1));
        const char *kind = transition.daylightTimeOffset != 0 ? "DAYLIGHT" : "STANDARD";
        lines += QStringLiteral("BEGIN:") + QLatin1String(kind);
        // Adding the old offset to the UTC time makes its clock show local time before the change:
        // a switch at 01:00 UTC from +0100 to +0200 is written as 020000, not 030000.
        lines += QStringLiteral("DTSTART:") + localStamp(transition.atUtc.toUTC().addSecs(previous));
        lines += QStringLiteral("TZOFFSETFROM:") + offsetText(previous);
        lines += QStringLiteral("TZOFFSETTO:") + offsetText(transition.offsetFromUtc);
        if (!transition.abbreviation.isEmpty())
            lines += QStringLiteral("TZNAME:") + escapedText(transition.abbreviation);
        lines += QStringLiteral("END:") + QLatin1String(kind);
    }
    lines += QStringLiteral("END:VTIMEZONE");
    return lines;
}

} // namespace

class ICalendarWriterPrivate
{
public:
    QList<CalendarEvent> events;
    // Invalid until set, which makes each write use the current time.
    QDateTime timestamp;
};

ICalendarWriter::ICalendarWriter()
    : d(std::make_unique<ICalendarWriterPrivate>())
{ }

ICalendarWriter::ICalendarWriter(const QList<CalendarEvent> &events)
    : ICalendarWriter()
{
    // Events that addEvent() refuses are left out without notice; compare events() with the list
    // to find out.
    for (const CalendarEvent &event : events)
        addEvent(event);
}

ICalendarWriter::ICalendarWriter(ICalendarWriter &&other) noexcept = default;
ICalendarWriter &ICalendarWriter::operator=(ICalendarWriter &&other) noexcept = default;
ICalendarWriter::~ICalendarWriter() = default;

bool ICalendarWriter::addEvent(const CalendarEvent &event)
{
    // The rest of the writer relies on this check: each stored event has a valid start and an end
    // after it, so zone spans and stamps need no tests of their own.
    if (!event.isValid() || d->events.size() >= maximumEvents)
        return false;
    d->events.append(event);
    return true;
}

QList<CalendarEvent> ICalendarWriter::events() const
{
    return d->events;
}

void ICalendarWriter::setTimestamp(const QDateTime &time)
{
    d->timestamp = time;
}

QDateTime ICalendarWriter::timestamp() const
{
    return d->timestamp;
}

QByteArray ICalendarWriter::toByteArray() const
{
    // Taken once, so that all events of one calendar carry the same stamp. Set a timestamp to get
    // the same bytes from repeated writes.
    const QDateTime stamp = d->timestamp.isValid() ? d->timestamp : QDateTime::currentDateTimeUtc();
    QStringList lines { QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                        QStringLiteral("PRODID:-//Zentrin//Wallet passes//EN"), QStringLiteral("CALSCALE:GREGORIAN"),
                        QStringLiteral("METHOD:PUBLISH") };

    // One VTIMEZONE per zone, covering its events.
    QList<QByteArray> zoneOrder;
    // A hash has no dependable order, so the list beside it keeps the zones in order of first use.
    QHash<QByteArray, std::pair<QDateTime, QDateTime>> zoneSpans;
    for (const CalendarEvent &event : std::as_const(d->events)) {
        if (!event.timeZone().isValid())
            continue;
        const QByteArray id = event.timeZone().id();
        auto span = zoneSpans.find(id);
        if (span == zoneSpans.end()) {
            zoneOrder.append(id);
            zoneSpans.insert(id, { event.start(), event.end() });
        } else {
            // A further event in a known zone widens the span to reach from the earliest start to
            // the latest end.
            span->first = std::min(span->first, event.start());
            span->second = std::max(span->second, event.end());
        }
    }
    for (const QByteArray &id : std::as_const(zoneOrder)) {
        // value() returns a temporary, which the const reference keeps alive for the loop body.
        const auto &[from, to] = zoneSpans.value(id);
        lines += timeZoneLines(QTimeZone(id), from.addDays(-zoneMarginDays), to.addDays(zoneMarginDays));
    }

    for (const CalendarEvent &event : std::as_const(d->events)) {
        lines += QStringLiteral("BEGIN:VEVENT");
        lines += QStringLiteral("UID:") + escapedText(event.uid());
        lines += QStringLiteral("DTSTAMP:") + utcStamp(stamp);
        lines += dateTimeProperty("DTSTART", event.start(), event.timeZone());
        lines += dateTimeProperty("DTEND", event.end(), event.timeZone());
        lines += QStringLiteral("SUMMARY:") + escapedText(event.title());
        if (!event.location().isEmpty())
            lines += QStringLiteral("LOCATION:") + escapedText(event.location());
        // The semicolon separates latitude from longitude here and must not be escaped. The
        // numbers are formatted with a decimal point whatever the locale.
        if (event.coordinate().isValid())
            lines += QStringLiteral("GEO:%1;%2")
                         .arg(event.coordinate().latitude(), 0, 'f', 6)
                         .arg(event.coordinate().longitude(), 0, 'f', 6);
        if (!event.description().isEmpty())
            lines += QStringLiteral("DESCRIPTION:") + escapedText(event.description());
        // An encoded URL is pure ASCII, so Latin-1 loses nothing; its value is a URI, not text,
        // and is not escaped.
        if (!event.url().isEmpty())
            lines += QStringLiteral("URL:") + QString::fromLatin1(event.url().toEncoded());
        lines += QStringLiteral("END:VEVENT");
    }
    lines += QStringLiteral("END:VCALENDAR");

    QByteArray calendar;
    // Every line, the last included, ends in CR LF, which foldedLine() adds.
    for (const QString &line : std::as_const(lines))
        calendar += foldedLine(line);
    return calendar;
}

} // namespace Zentrin
