/*
 * Reads a time and a position from the command line and reports how relevant a pass is then and
 * there. The options have to be registered with addOptions() before the command line is parsed,
 * and the same options are handed to readCommandLine() afterwards. What it reads stays in the
 * members, so one reading serves the reports of several passes. For a pass, write() lets m_rules
 * judge, then sends the verdict in two forms: a JSON object with UTC times, and summary lines in
 * the reader's locale and time zone.
 */
#include "relevancereport.h"

#include "wording.h"

#include <zentrin/pass.h>
#include <zentrin/passrelevance.h>

#include <QJsonObject>
#include <QLocale>
#include <QMetaEnum>

#include <cmath>

using namespace Qt::StringLiterals;
using Zentrin::PassRelevance;
using Zentrin::RelevantPlace;

namespace {

// Converting to UTC first makes the text end in "Z": 14:00 at +02:00 becomes 12:00:00Z.
QJsonValue isoTime(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

// An invalid time gets a word instead of an empty string, because a summary line with an empty
// value shows its label alone.
QString timeText(const QDateTime &time)
{
    return time.isValid() ? QLocale().toString(time.toLocalTime(), QLocale::LongFormat) : wording("none");
}

// "relevantInterval", "location", ...; null for None.
QJsonValue reasonName(PassRelevance::Reason reason)
{
    if (reason == PassRelevance::None)
        return QJsonValue::Null;
    QString name = QString::fromLatin1(QMetaEnum::fromType<PassRelevance::Reason>().valueToKey(reason));
    name[0] = name[0].toLower();
    return name;
}

QString reasonWords(PassRelevance::Reason reason)
{
    switch (reason) {
    // None leaves the switch and yields an empty string; write() tests for it beforehand, so that
    // no dangling ", " is printed.
    case PassRelevance::None:
        break;
    case PassRelevance::RelevantInterval:
        return wording("in a relevant interval");
    case PassRelevance::RelevantDate:
        return wording("around its relevant date");
    case PassRelevance::EventDate:
        return wording("around its event");
    case PassRelevance::Departure:
        return wording("around its departure");
    case PassRelevance::Location:
        return wording("near one of its places");
    case PassRelevance::Expired:
        return wording("expired");
    case PassRelevance::Voided:
        return wording("voided");
    }
    return {};
}

// Null unless the place is near, the same test that decides in write() whether the summary has a
// place line.
QJsonValue placeValue(const RelevantPlace &place)
{
    if (!place.isNear())
        return QJsonValue::Null;
    // The distance is rounded to a tenth: 123.456 becomes 1234.56, then 1235, then 123.5. The
    // summary rounds the same distance to 123.
    return QJsonObject { { u"latitude"_s, place.coordinate().latitude() },
                         { u"longitude"_s, place.coordinate().longitude() },
                         { u"distance"_s, std::round(place.distance() * 10) / 10 },
                         { u"radius"_s, place.radius() },
                         { u"text"_s, place.text() } };
}

} // namespace

RelevanceOptions RelevanceReport::addOptions(QCommandLineParser &parser)
{
    RelevanceOptions options {
        { u"at"_s, u"Judge relevance at this ISO 8601 time, e.g. 2030-06-01T12:00Z (default: now)."_s, u"time"_s },
        { u"position"_s, u"Judge relevance at this position, in degrees (default: none)."_s, u"lat,lon"_s },
    };
    parser.addOptions({ options.at, options.position });
    return options;
}

// An option that is not set leaves its member as default-constructed, that is invalid, and write()
// passes it to the rules like that. `error` is written without a null check, so it must point to a
// string.
bool RelevanceReport::readCommandLine(const QCommandLineParser &parser, const RelevanceOptions &options, QString *error)
{
    if (parser.isSet(options.at)) {
        m_time = QDateTime::fromString(parser.value(options.at), Qt::ISODate);
        if (!m_time.isValid()) {
            *error = u"--at wants an ISO 8601 time such as 2030-06-01T12:00Z, not %1"_s.arg(parser.value(options.at));
            return false;
        }
    }
    if (parser.isSet(options.position)) {
        const QStringList parts = parser.value(options.position).split(u',');
        // Both flags start as false, so a value without exactly one comma fails the check below
        // without being converted.
        bool latitudeRead = false;
        bool longitudeRead = false;
        if (parts.size() == 2) {
            m_position = QGeoCoordinate(parts.at(0).trimmed().toDouble(&latitudeRead),
                                        parts.at(1).trimmed().toDouble(&longitudeRead));
        }
        // Numbers that read can still be out of range: "91,0" converts, but a latitude must lie
        // within -90 to 90, so isValid() refuses it.
        if (!latitudeRead || !longitudeRead || !m_position.isValid()) {
            *error = u"--position wants a latitude and a longitude in degrees such as 52.52,13.41, not %1"_s.arg(
                parser.value(options.position));
            return false;
        }
    }
    return true;
}

void RelevanceReport::write(const Zentrin::Pass &pass, ReportWriter &writer) const
{
    const PassRelevance relevance = m_rules.judge(pass, m_time, m_position);
    const RelevantPlace place = relevance.nearestPlace();
    const QJsonObject value {
        { u"now"_s, relevance.isRelevant() },       { u"reason"_s, reasonName(relevance.reason()) },
        { u"until"_s, isoTime(relevance.until()) }, { u"next"_s, isoTime(relevance.nextChange()) },
        { u"place"_s, placeValue(place) },          { u"text"_s, relevance.text() }
    };
    QString now = relevance.isRelevant() ? wording("yes") : wording("no");
    // The reason follows a "no" as well as a "yes", as in "yes, around its event", since it is
    // tested apart from isRelevant().
    if (relevance.reason() != PassRelevance::None)
        now += u", "_s + reasonWords(relevance.reason());
    SummaryLines lines { { 1, wording("Relevant now"), now } };
    // The summary leaves "until" out when the pass is not relevant, while the JSON object above
    // has the key in either case, null when there is no such time.
    if (relevance.isRelevant())
        lines.append({ 2, wording("until"), timeText(relevance.until()) });
    lines.append({ 2, wording("next change"), timeText(relevance.nextChange()) });
    if (place.isNear())
        lines.append({ 2, wording("place"),
                       wording("%1 (%2 m away)").arg(place.text(), QLocale().toString(qRound(place.distance()))) });
    writer.member(u"relevance"_s, value, lines);
}
