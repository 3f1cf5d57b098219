/*
 * Checks the keys that tell when and where a pass is relevant: dates, date intervals, locations,
 * beacons and the maximum distance. checkRelevance hands the same pass object to one helper after
 * another; they only add findings and share no other state, so none relies on another having run
 * first. A list that is absent or not an array has no entries here and so yields no finding.
 * Findings about a list entry carry the path of that element, so a reader can tell which one is
 * meant.
 */
#include "checks_p.h"

#include <QJsonArray>
#include <QUuid>

#include <cmath>

namespace Zentrin {

namespace {

using Type = QJsonValue::Type;

// Reference: at most 10 locations and up to ten beacons.
constexpr qsizetype mostPlaces = 10;

// An entry needs either a single date or a startDate with an endDate. The if chain below stops at
// the first problem, so an entry gets at most one finding about its interval, besides those that
// checkDate adds.
void checkRelevantDates(const QJsonObject &pass, Findings &findings)
{
    const QString key = QStringLiteral("relevantDates");
    const QJsonArray entries = pass.value(key).toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString path = elementPath(key, i);
        // Skipped because toObject() would turn the entry into an empty object, which would then
        // be reported as having no date as well.
        if (!entries.at(i).isObject()) {
            findings.add(Rules::ValueType, path,
                         QStringLiteral("%1 must be an object, not %2").arg(path, jsonTypeName(entries.at(i))));
            continue;
        }
        const QJsonObject entry = entries.at(i).toObject();
        QDateTime start;
        QDateTime end;
        checkDate(entry, path, QStringLiteral("date"), findings);
        // Unconfirmed older spelling of "date"; accepted.
        checkDate(entry, path, QStringLiteral("relevantDate"), findings);
        checkDate(entry, path, QStringLiteral("startDate"), findings, &start);
        checkDate(entry, path, QStringLiteral("endDate"), findings, &end);
        // Presence is asked of the keys, not of the parsed times, so a startDate that is there but
        // malformed is not reported as missing too.
        const bool single = entry.contains(QLatin1String("date")) || entry.contains(QLatin1String("relevantDate"));
        const bool hasStart = entry.contains(QLatin1String("startDate"));
        const bool hasEnd = entry.contains(QLatin1String("endDate"));
        // An entry with only an endDate ends here. The next branch catches the other lone bounds,
        // for example a startDate alone, or a date together with an endDate.
        if (!single && !hasStart) {
            findings.add(Rules::RelevantDateInterval, path,
                         QStringLiteral("%1 has neither a date nor a startDate").arg(path));
        } else if (hasStart != hasEnd) {
            findings.add(Rules::RelevantDateInterval, path,
                         QStringLiteral("%1 has a %2 without an %3")
                             .arg(path, hasStart ? QStringLiteral("startDate") : QStringLiteral("endDate"),
                                  hasStart ? QStringLiteral("endDate") : QStringLiteral("startDate")));
        } else if (start.isValid() && end.isValid()) {
            // Equal times pass as an interval of length zero. Exactly 24 hours, 86400 seconds,
            // passes too; 109800 seconds, thirty and a half hours, are reported as 30, since the
            // division drops the fraction.
            if (end < start) {
                findings.add(Rules::RelevantDateInterval, memberPath(path, QStringLiteral("endDate")),
                             QStringLiteral("%1 ends before it starts").arg(path));
            } else if (start.secsTo(end) > 24 * 3600) {
                // Unconfirmed: one writer's rule; Apple's own multi-day example uses one entry per day.
                findings.add(Rules::RelevantDateSpan, path,
                             QStringLiteral("%1 spans %2 hours; an interval of at most 24 hours is expected")
                                 .arg(path)
                                 .arg(start.secsTo(end) / 3600));
            }
        }
    }
}

void checkLocations(const QJsonObject &pass, Findings &findings)
{
    const QString key = QStringLiteral("locations");
    const QJsonArray locations = pass.value(key).toArray();
    // Ten entries pass and eleven give one finding for the whole list; the entries past the limit
    // are still checked one by one.
    if (locations.size() > mostPlaces) {
        findings.add(
            Rules::LocationsTooMany, key,
            QStringLiteral("locations has %1 entries; Wallet uses at most %2").arg(locations.size()).arg(mostPlaces));
    }
    for (qsizetype i = 0; i < locations.size(); ++i) {
        const QString path = elementPath(key, i);
        const QJsonObject location = locations.at(i).toObject();
        const bool latitude = expectType(location, path, QStringLiteral("latitude"), Type::Double, true, findings);
        const bool longitude = expectType(location, path, QStringLiteral("longitude"), Type::Double, true, findings);
        expectType(location, path, QStringLiteral("altitude"), Type::Double, false, findings);
        expectType(location, path, QStringLiteral("relevantText"), Type::String, false, findings);
        const double lat = location.value(QLatin1String("latitude")).toDouble();
        const double lon = location.value(QLatin1String("longitude")).toDouble();
        if (latitude && std::abs(lat) > 90) {
            findings.add(Rules::LocationInvalid, memberPath(path, QStringLiteral("latitude")),
                         QStringLiteral("%1.latitude is %2; a latitude lies between -90 and 90").arg(path).arg(lat));
        }
        if (longitude && std::abs(lon) > 180) {
            findings.add(
                Rules::LocationInvalid, memberPath(path, QStringLiteral("longitude")),
                QStringLiteral("%1.longitude is %2; a longitude lies between -180 and 180").arg(path).arg(lon));
        }
    }
}

void checkBeacons(const QJsonObject &pass, Findings &findings)
{
    const QString key = QStringLiteral("beacons");
    const QJsonArray beacons = pass.value(key).toArray();
    if (beacons.size() > mostPlaces) {
        findings.add(
            Rules::BeaconsTooMany, key,
            QStringLiteral("beacons has %1 entries; Wallet uses at most %2").arg(beacons.size()).arg(mostPlaces));
    }
    for (qsizetype i = 0; i < beacons.size(); ++i) {
        const QString path = elementPath(key, i);
        const QJsonObject beacon = beacons.at(i).toObject();
        if (expectType(beacon, path, QStringLiteral("proximityUUID"), Type::String, true, findings)) {
            const QString uuid = beacon.value(QLatin1String("proximityUUID")).toString();
            // QUuid also parses the form in braces, so the second test is needed to refuse it. An
            // all-zero UUID parses to a null one and is reported like text that does not parse at
            // all.
            if (QUuid::fromString(uuid).isNull() || uuid.startsWith(u'{')) {
                const QString place = memberPath(path, QStringLiteral("proximityUUID"));
                findings.add(Rules::BeaconUuid, place,
                             QStringLiteral("%1 is %2, not a UUID such as E2C56DB5-DFFB-48D2-B060-D0F5A71096E0")
                                 .arg(place, quoted(uuid)));
            }
        }
        for (const QString &number : { QStringLiteral("major"), QStringLiteral("minor") }) {
            if (!expectType(beacon, path, number, Type::Double, false, findings))
                continue;
            const double value = beacon.value(number).toDouble();
            // The range is that of an unsigned 16-bit number. 65535 passes, 65536 does not, and
            // 1.5 fails because its floor is 1.
            if (value < 0 || value > 65535 || value != std::floor(value)) {
                const QString place = memberPath(path, number);
                findings.add(
                    Rules::BeaconNumber, place,
                    QStringLiteral("%1 is %2; it must be a whole number from 0 to 65535").arg(place).arg(value));
            }
        }
    }
}

void checkMaxDistance(const QJsonObject &pass, Findings &findings)
{
    const QString key = QStringLiteral("maxDistance");
    const QJsonValue value = pass.value(key);
    // Undefined means the key is absent, which is allowed. A JSON null is a value of its own and
    // is reported below as not being a number.
    if (value.isUndefined())
        return;
    if (!value.isDouble()) {
        // Unconfirmed: one writer says Wallet drops a text such as "100".
        findings.add(Rules::MaxDistance, key,
                     QStringLiteral("maxDistance must be a number of metres, not %1").arg(jsonTypeName(value)));
    } else if (value.toDouble() <= 0) {
        findings.add(Rules::MaxDistance, key,
                     QStringLiteral("maxDistance is %1; a distance in metres is more than 0").arg(value.toDouble()));
    }
}

} // namespace

// The two dates at the top level have an empty parent path and are checked one by one; nothing
// here compares them with each other or with now.
void checkRelevance(const PassJson &pass, Findings &findings)
{
    checkDate(pass.object, QString(), QStringLiteral("relevantDate"), findings);
    checkDate(pass.object, QString(), QStringLiteral("expirationDate"), findings);
    checkRelevantDates(pass.object, findings);
    checkLocations(pass.object, findings);
    checkBeacons(pass.object, findings);
    checkMaxDistance(pass.object, findings);
}

} // namespace Zentrin
