#include "contentreport.h"

#include "formattedvalues.h"
#include "reportvalues.h"
#include "wording.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>

using namespace Zentrin;
using namespace Qt::StringLiterals;

namespace {

template<typename Enum>
QString enumeratorName(Enum value)
{
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(int(value)));
}

QJsonValue optionalFlag(const std::optional<bool> &flag)
{
    return flag.has_value() ? QJsonValue(*flag) : QJsonValue(QJsonValue::Null);
}

QString yesNo(bool value)
{
    return value ? wording("yes") : wording("no");
}

QString flagText(const std::optional<bool> &flag)
{
    return flag.has_value() ? yesNo(*flag) : wording("not given");
}

// JSON in one line, for the summary.
QString compactJson(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // A number, boolean or null inside an array prints without the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QJsonArray identifierArray(const QList<qint64> &identifiers)
{
    QJsonArray array;
    for (qint64 identifier : identifiers)
        array.append(identifier);
    return array;
}

QString identifiersText(const QList<qint64> &identifiers)
{
    QStringList texts;
    for (qint64 identifier : identifiers)
        texts.append(QString::number(identifier));
    return texts.join(", "_L1);
}

QJsonObject styleObject(const FieldStyle &style)
{
    return { { u"dateStyle"_s, enumeratorName(style.dateStyle()) },
             { u"timeStyle"_s, enumeratorName(style.timeStyle()) },
             { u"numberStyle"_s, enumeratorName(style.numberStyle()) },
             { u"isDate"_s, style.isDate() },
             { u"isRelative"_s, style.isRelative() },
             { u"ignoresTimeZone"_s, style.ignoresTimeZone() },
             { u"dataDetectorTypes"_s,
               QJsonArray::fromStringList(FieldStyle::dataDetectorNames(style.dataDetectorTypes())) },
             { u"row"_s, style.hasRow() ? QJsonValue(style.row()) : QJsonValue(QJsonValue::Null) } };
}

// The style keys a field gives, in words; empty when it gives none.
QString styleText(const FieldStyle &style, const QJsonObject &object)
{
    QStringList parts;
    if (style.isDate()) {
        parts.append(
            wording("date %1, time %2").arg(enumeratorName(style.dateStyle()), enumeratorName(style.timeStyle())));
        if (style.isRelative())
            parts.append(wording("relative"));
        if (style.ignoresTimeZone())
            parts.append(wording("in its own zone"));
    }
    if (style.numberStyle() != FieldStyle::NumberStyle::Unspecified)
        parts.append(wording("number %1").arg(enumeratorName(style.numberStyle())));
    const QJsonArray detectors = object["dataDetectorTypes"_L1].toArray();
    if (detectors.size() < 4) {
        QStringList names;
        for (const QJsonValue &name : detectors)
            names.append(name.toString());
        parts.append(wording("detects %1").arg(names.isEmpty() ? wording("nothing") : names.join(u' ')));
    }
    if (style.hasRow())
        parts.append(wording("row %1").arg(style.row()));
    return parts.join(", "_L1);
}

QJsonValue relevantDateValue(const RelevantDate &date)
{
    if (date.isInterval())
        return QJsonObject { { u"startDate"_s, dateValue(date.startDate()) },
                             { u"endDate"_s, dateValue(date.endDate()) } };
    return QJsonObject { { u"date"_s, dateValue(date.date()) } };
}

QString relevantDateText(const QJsonObject &date)
{
    if (date.contains("date"_L1))
        return dateText(date["date"_L1]);
    return wording("%1 to %2").arg(dateText(date["startDate"_L1]), dateText(date["endDate"_L1]));
}

void writeRelevance(const Pass &pass, ReportWriter &writer)
{
    writer.beginArray(u"relevantDates"_s, { 1, wording("Relevant dates"), {} }, {});
    for (const RelevantDate &date : pass.relevantDates()) {
        const QJsonObject value = relevantDateValue(date).toObject();
        writer.element(value, { { 2, relevantDateText(value), {} } });
    }
    writer.endArray();

    writer.beginArray(u"beacons"_s, { 1, wording("Beacons"), {} }, {});
    for (const Beacon &beacon : pass.beacons()) {
        const QJsonValue major = beacon.hasMajor() ? QJsonValue(beacon.majorNumber()) : QJsonValue(QJsonValue::Null);
        const QJsonValue minor = beacon.hasMinor() ? QJsonValue(beacon.minorNumber()) : QJsonValue(QJsonValue::Null);
        const QString localized = localizedRelevantText(pass, beacon);
        QString where = beacon.proximityUuid();
        if (beacon.hasMajor())
            where += wording(" major %1").arg(beacon.majorNumber());
        if (beacon.hasMinor())
            where += wording(" minor %1").arg(beacon.minorNumber());
        writer.element(QJsonObject { { u"proximityUuid"_s, beacon.proximityUuid() },
                                     { u"major"_s, major },
                                     { u"minor"_s, minor },
                                     { u"relevantText"_s, beacon.relevantText() },
                                     { u"localizedRelevantText"_s, localized } },
                       { { 2, where, localized } });
    }
    writer.endArray();
}

void writeNfc(const Pass &pass, ReportWriter &writer)
{
    const NfcPayload nfc = pass.nfc();
    if (!nfc.isPresent()) {
        writer.member(u"nfc"_s, QJsonValue::Null, {});
        return;
    }
    writer.member(u"nfc"_s,
                  QJsonObject { { u"message"_s, nfc.message() },
                                { u"encryptionPublicKey"_s, nfc.encryptionPublicKey() },
                                { u"requiresAuthentication"_s, nfc.requiresAuthentication() } },
                  { { 1, wording("NFC"), nfc.message() },
                    { 2, wording("public key"), nfc.encryptionPublicKey() },
                    { 2, wording("authentication"),
                      nfc.requiresAuthentication() ? wording("required") : wording("not required") } });
}

// Every tag as written, one line each.
void writeSemantics(const Pass &pass, ReportWriter &writer)
{
    const QJsonObject tags = pass.semantics().toJson();
    SummaryLines lines;
    if (!tags.isEmpty())
        lines.append({ 1, wording("Semantic tags"), {} });
    for (auto it = tags.constBegin(); it != tags.constEnd(); ++it)
        lines.append({ 2, it.key(), compactJson(it.value()) });
    writer.member(u"semantics"_s, tags, lines);
}

QJsonObject linksObject(const PassLinks &links)
{
    QJsonObject object;
    for (PassLinks::Link link : links.links())
        object.insert(PassLinks::keyName(link), links.text(link));
    return object;
}

void writeLinks(const Pass &pass, ReportWriter &writer)
{
    const QJsonObject links = linksObject(pass.links());
    SummaryLines lines;
    if (!links.isEmpty())
        lines.append({ 1, wording("Links"), {} });
    for (auto it = links.constBegin(); it != links.constEnd(); ++it)
        lines.append({ 2, it.key(), it.value().toString() });
    writer.member(u"links"_s, links, lines);
}

void writeAppearance(const Pass &pass, ReportWriter &writer)
{
    const PassAppearance appearance = pass.appearance();
    const QJsonValue footer = colorValue(appearance.footerBackgroundColor());
    const QJsonValue strip = colorValue(appearance.stripColor());
    const QStringList schemes = appearance.preferredStyleSchemes();
    writer.member(u"appearance"_s,
                  QJsonObject { { u"footerBackgroundColor"_s, footer },
                                { u"stripColor"_s, strip },
                                { u"usesAutomaticColors"_s, optionalFlag(appearance.usesAutomaticColors()) },
                                { u"suppressesHeaderDarkening"_s, appearance.suppressesHeaderDarkening() },
                                { u"suppressesStripShine"_s, optionalFlag(appearance.suppressesStripShine()) },
                                { u"eventLogoText"_s, appearance.eventLogoText() },
                                { u"preferredStyleSchemes"_s, QJsonArray::fromStringList(schemes) } },
                  { { 1, wording("Style schemes"), schemes.isEmpty() ? wording("none") : schemes.join(", "_L1) },
                    { 1, wording("Footer colour"), footer.isString() ? footer.toString() : wording("none") },
                    { 1, wording("Strip colour"), strip.isString() ? strip.toString() : wording("none") },
                    { 1, wording("Automatic colours"), flagText(appearance.usesAutomaticColors()) },
                    { 1, wording("Header darkening off"), yesNo(appearance.suppressesHeaderDarkening()) },
                    { 1, wording("Strip shine off"), flagText(appearance.suppressesStripShine()) },
                    { 1, wording("Event logo text"), appearance.eventLogoText() } });
}

QString alignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return u"center"_s;
    return alignment & Qt::AlignRight ? u"right"_s : u"left"_s;
}

// The fields as the pass's own are reported, their lines under the event's.
QJsonArray fieldReports(const QList<Field> &fields, SummaryLines &lines)
{
    QJsonArray reports;
    for (const Field &field : fields)
        reports.append(fieldReport(field, 3, lines));
    return reports;
}

void writeUpcomingEvents(const Pass &pass, ReportWriter &writer)
{
    writer.beginArray(u"upcomingEvents"_s, { 1, wording("Upcoming events"), {} }, {});
    for (const UpcomingEvent &event : pass.upcomingEvents()) {
        // Shown in the event's own zone when it names one.
        QJsonValue date = dateValue(event.date());
        if (date.isObject())
            date = QJsonObject { { u"iso"_s, date["iso"_L1] }, { u"text"_s, formattedEventDate(event) } };
        SummaryLines lines { { 2, event.name(), date.isObject() ? dateText(date) : wording("date to be announced") } };
        const QJsonObject links = linksObject(event.links());
        for (auto it = links.constBegin(); it != links.constEnd(); ++it)
            lines.append({ 3, it.key(), it.value().toString() });
        const QJsonArray additionalInfo = fieldReports(event.additionalInfoFields(), lines);
        const QJsonArray back = fieldReports(event.backFields(), lines);
        writer.element(
            QJsonObject { { u"identifier"_s, event.identifier() },
                          { u"name"_s, event.name() },
                          { u"type"_s, event.type() },
                          { u"isActive"_s, event.isActive() },
                          { u"date"_s, date },
                          { u"timeZone"_s, event.timeZone() },
                          { u"ignoresTimeComponents"_s, event.ignoresTimeComponents() },
                          { u"isAllDay"_s, event.isAllDay() },
                          { u"isUnannounced"_s, event.isUnannounced() },
                          { u"isUndetermined"_s, event.isUndetermined() },
                          { u"semantics"_s, event.semantics().toJson() },
                          { u"links"_s, links },
                          { u"images"_s, event.images() },
                          { u"additionalInfoFields"_s, additionalInfo },
                          { u"backFields"_s, back },
                          { u"auxiliaryStoreIdentifiers"_s, identifierArray(event.auxiliaryStoreIdentifiers()) } },
            lines);
    }
    writer.endArray();
}

void writeActionsAndSignUp(const Pass &pass, ReportWriter &writer)
{
    writer.beginArray(u"featuredActions"_s, { 1, wording("Featured actions"), {} }, {});
    for (const FeaturedAction &action : pass.featuredActions()) {
        const QString place = action.placeIdentifier();
        writer.element(QJsonObject { { u"identifier"_s, action.identifier() },
                                     { u"type"_s, action.type() },
                                     { u"url"_s, action.url() },
                                     { u"placeIdentifier"_s, place } },
                       { { 2, action.type(), place.isEmpty() ? action.url() : wording("place %1").arg(place) } });
    }
    writer.endArray();

    const PersonalizationRequest request = pass.personalization();
    if (!request.isPresent()) {
        writer.member(u"personalization"_s, QJsonValue::Null, {});
        return;
    }
    writer.member(u"personalization"_s,
                  QJsonObject { { u"requiredFields"_s, QJsonArray::fromStringList(request.requiredFields()) },
                                { u"description"_s, request.description() },
                                { u"termsAndConditions"_s, request.termsAndConditions() } },
                  { { 1, wording("Sign-up"), request.description() },
                    { 2, wording("asks for"), request.requiredFields().join(", "_L1) },
                    { 2, wording("terms"), request.termsAndConditions() } });
}

} // namespace

QJsonObject fieldReport(const Field &field, int depth, SummaryLines &lines)
{
    const QString label = field.label();
    const QString formatted = formattedValue(field);
    const QString change = field.changeMessage();
    const QString formattedChange = formattedChangeMessage(field);
    lines.append({ depth, label.isEmpty() ? u'[' + field.key() + u']' : label, formatted });
    if (!formattedChange.isEmpty())
        lines.append({ depth + 1, wording("on change"), formattedChange });
    QJsonObject object { { u"key"_s, field.key() },
                         { u"label"_s, label },
                         { u"value"_s, field.valueDisplayString() },
                         { u"changeMessage"_s, change },
                         { u"formattedChangeMessage"_s, formattedChange },
                         { u"currencyCode"_s, field.currencyCode() },
                         { u"textAlignment"_s, alignmentName(field.textAlignment()) } };
    addValueMembers(object, field, formatted);

    const FieldStyle style = field.style();
    const QJsonObject styleJson = styleObject(style);
    const QString styleWords = styleText(style, styleJson);
    if (!styleWords.isEmpty())
        lines.append({ depth + 1, wording("style"), styleWords });
    object.insert(u"style"_s, styleJson);

    // The markup as written (translated), beside "rawValue", the plain value.
    const QJsonValue attributed = field.rawAttributedValue();
    object.insert(u"attributedValue"_s, attributed.isUndefined() ? QJsonValue(QJsonValue::Null) : attributed);
    if (field.attributedValue().isValid())
        lines.append({ depth + 1, wording("attributed"), field.attributedValue().toString() });

    const QJsonObject tags = field.semantics().toJson();
    object.insert(u"semantics"_s, tags);
    if (!tags.isEmpty())
        lines.append({ depth + 1, wording("tags"), compactJson(tags) });
    return object;
}

void writeContentReport(const Pass &pass, ReportWriter &writer)
{
    const QString team = pass.teamIdentifier();
    writer.member(u"teamIdentifier"_s, team, { { 1, wording("Team ID"), team.isEmpty() ? wording("none") : team } });
    const QJsonValue launch = urlValue(pass.appLaunchUrl());
    const QList<qint64> stores = pass.associatedStoreIdentifiers();
    const QList<qint64> auxiliaryStores = pass.auxiliaryStoreIdentifiers();
    writer.member(u"appLaunchUrl"_s, launch,
                  launch.isString() ? SummaryLines { { 1, wording("App launch URL"), launch.toString() } }
                                    : SummaryLines());
    writer.member(u"associatedStoreIdentifiers"_s, identifierArray(stores),
                  stores.isEmpty() ? SummaryLines()
                                   : SummaryLines { { 1, wording("App Store IDs"), identifiersText(stores) } });
    writer.member(u"auxiliaryStoreIdentifiers"_s, identifierArray(auxiliaryStores),
                  auxiliaryStores.isEmpty()
                      ? SummaryLines()
                      : SummaryLines { { 1, wording("Event guide apps"), identifiersText(auxiliaryStores) } });
    writer.member(u"sharingProhibited"_s, pass.isSharingProhibited(),
                  { { 1, wording("Sharing prohibited"), yesNo(pass.isSharingProhibited()) } });
    const QJsonValue userInfo = pass.userInfo();
    writer.member(u"userInfo"_s, userInfo.isUndefined() ? QJsonValue(QJsonValue::Null) : userInfo,
                  userInfo.isUndefined() ? SummaryLines()
                                         : SummaryLines { { 1, wording("User info"), compactJson(userInfo) } });
    writeAppearance(pass, writer);
    writeRelevance(pass, writer);
    writeNfc(pass, writer);
    writeSemantics(pass, writer);
    writeLinks(pass, writer);
    writeUpcomingEvents(pass, writer);
    writeActionsAndSignUp(pass, writer);
}
