/*
 * Writes the contents of a pass to a ReportWriter, which can take JSON, summary lines or both. A
 * writer call carries a key with its JSON value and, beside it, the summary lines as depth, label
 * and text; empty braces mean that the summary shows nothing for it. writeContentReport() adds
 * members to the object the caller has open, and writeField() adds one element to an array the
 * caller has open. No state is kept here, so the writer's position depends on each begin call
 * being matched by its end call, in both output forms.
 */
#include "contentreport.h"

#include "formattedvalues.h"
#include "reportvalues.h"
#include "resultvalues.h"
#include "wording.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Zentrin;
using namespace Qt::StringLiterals;

namespace {

// Keeps three states apart: true, false, and null for a flag the pass does not give. Turning null
// into false would report a choice the pass never made.
QJsonValue optionalFlag(const std::optional<bool> &flag)
{
    return flag.has_value() ? QJsonValue(*flag) : QJsonValue(QJsonValue::Null);
}

QString yesNo(bool value)
{
    return value ? wording("yes") : wording("no");
}

// The summary's counterpart of optionalFlag(), with the same three states in words.
QString flagText(const std::optional<bool> &flag)
{
    return flag.has_value() ? yesNo(*flag) : wording("not given");
}

// JSON in one line, for the summary.
QString compactJson(const QJsonValue &value)
{
    // A string is shown bare, without quotes or escapes, so the text "7" and the number 7 look
    // alike in the summary; the JSON report keeps them apart.
    if (value.isString())
        return value.toString();
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // A number, boolean or null inside an array prints without the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    // QJsonDocument takes only an object or an array at its top, hence the array of one. The
    // number 2.5 becomes "[2.5]", five bytes long, and mid(1, 3) leaves "2.5".
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// No identifiers give an empty array, not null, so the member has the same type in every report.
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

// The members of a field's "style", in key order.
void writeStyle(const FieldStyle &style, ReportWriter &writer)
{
    // The members are written one by one, so their order in the output is the order of these
    // calls; a new one belongs at its alphabetical place.
    writer.beginObject(u"style"_s);
    writer.beginArray(u"dataDetectorTypes"_s, {}, {});
    for (const QString &name : FieldStyle::dataDetectorNames(style.dataDetectorTypes()))
        writer.element(name, {});
    writer.endArray();
    writer.member(u"dateStyle"_s, enumKey(style.dateStyle()), {});
    writer.member(u"ignoresTimeZone"_s, style.ignoresTimeZone(), {});
    writer.member(u"isDate"_s, style.isDate(), {});
    writer.member(u"isRelative"_s, style.isRelative(), {});
    writer.member(u"numberStyle"_s, enumKey(style.numberStyle()), {});
    // Row 0 is a row like any other, so hasRow() decides between number and null, not the number
    // itself.
    writer.member(u"row"_s, style.hasRow() ? QJsonValue(style.row()) : QJsonValue(QJsonValue::Null), {});
    writer.member(u"timeStyle"_s, enumKey(style.timeStyle()), {});
    writer.endObject();
}

// The style keys a field gives, in words; empty when it gives none.
QString styleText(const FieldStyle &style)
{
    QStringList parts;
    // "Relative" and "in its own zone" are said only of dates, while writeStyle() writes both
    // flags for every field.
    if (style.isDate()) {
        parts.append(wording("date %1, time %2").arg(enumKey(style.dateStyle()), enumKey(style.timeStyle())));
        if (style.isRelative())
            parts.append(wording("relative"));
        if (style.ignoresTimeZone())
            parts.append(wording("in its own zone"));
    }
    if (style.numberStyle() != FieldStyle::NumberStyle::Unspecified)
        parts.append(wording("number %1").arg(enumKey(style.numberStyle())));
    const QStringList detectors = FieldStyle::dataDetectorNames(style.dataDetectorTypes());
    // Four names or more add no words. Fewer are listed with spaces between them, and none at all
    // reads "detects nothing", which is different from leaving the part out.
    if (detectors.size() < 4)
        parts.append(wording("detects %1").arg(detectors.isEmpty() ? wording("nothing") : detectors.join(u' ')));
    if (style.hasRow())
        parts.append(wording("row %1").arg(style.row()));
    // With no parts the result is an empty string, which appendFieldLines() takes as the sign to
    // leave the style line out.
    return parts.join(", "_L1);
}

// Gives one of two shapes: "startDate" with "endDate" for an interval, or "date" alone. No object
// has both, and relevantDateText() relies on that to tell them apart.
QJsonValue relevantDateValue(const RelevantDate &date)
{
    if (date.isInterval())
        return QJsonObject { { u"startDate"_s, dateValue(date.startDate()) },
                             { u"endDate"_s, dateValue(date.endDate()) } };
    return QJsonObject { { u"date"_s, dateValue(date.date()) } };
}

// Works from the JSON object instead of the RelevantDate, so the summary shows the very values the
// JSON report holds.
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
        // A beacon may give 0 as its major or minor number, so the has-methods are asked first,
        // and null stands for a number that is not given.
        const QJsonValue major = beacon.hasMajor() ? QJsonValue(beacon.majorNumber()) : QJsonValue(QJsonValue::Null);
        const QJsonValue minor = beacon.hasMinor() ? QJsonValue(beacon.minorNumber()) : QJsonValue(QJsonValue::Null);
        const QString localized = localizedRelevantText(pass, beacon);
        // The wordings begin with a space, so the parts can be appended directly: a UUID with
        // major 0 and minor 7 is followed by " major 0 minor 7", and a beacon with neither shows
        // its UUID alone.
        QString where = beacon.proximityUuid();
        if (beacon.hasMajor())
            where += wording(" major %1").arg(beacon.majorNumber());
        if (beacon.hasMinor())
            where += wording(" minor %1").arg(beacon.minorNumber());
        // The JSON keeps the text both as given and localized, while the summary shows only the
        // localized one.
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
    // A pass without NFC data still gets the member, as null, but no summary lines. The return
    // ends the whole function, so anything added below is written only for passes that have the
    // data.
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
    // The heading is added only when there are tags to put under it. The member itself is written
    // either way, as an empty object when there are none.
    if (!tags.isEmpty())
        lines.append({ 1, wording("Semantic tags"), {} });
    // A QJsonObject is walked in key order, so the lines are sorted by tag name and not in the
    // order of the pass's text.
    for (auto it = tags.constBegin(); it != tags.constEnd(); ++it)
        lines.append({ 2, it.key(), compactJson(it.value()) });
    writer.member(u"semantics"_s, tags, lines);
}

// Serves both the pass's own links and those of each upcoming event. The object sorts its keys, so
// the order in which links() lists them has no effect on the output.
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
    // Each colour is converted once for both outputs. A result that is not a string means there is
    // no colour, which is why the summary tests isString() before it shows one.
    const QJsonValue footer = colorValue(appearance.footerBackgroundColor());
    const QJsonValue strip = colorValue(appearance.stripColor());
    const QStringList schemes = appearance.preferredStyleSchemes();
    // Automatic colours and strip shine are optional flags and can read "not given"; header
    // darkening is a plain bool and reads only yes or no. The summary lines appear even when the
    // pass sets none of this.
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

// Looks at the horizontal flags only, the centre first. What is neither centred nor right-aligned
// is "left", including a value with no horizontal flag at all.
QString alignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return u"center"_s;
    return alignment & Qt::AlignRight ? u"right"_s : u"left"_s;
}

// A field's JSON members, in key order.
void writeFieldMembers(const Field &field, ReportWriter &writer)
{
    const QString display = field.valueDisplayString();
    // The markup as written (translated), beside "rawValue", the plain value.
    const QJsonValue attributed = field.rawAttributedValue();
    // JSON has no undefined value, so a field without attributed text gets null and the key stays
    // in the output. "rawValue" below is treated the same way.
    writer.member(u"attributedValue"_s, attributed.isUndefined() ? QJsonValue(QJsonValue::Null) : attributed, {});
    // changeMessage() composes with the display string, which is made once for both.
    writer.member(u"changeMessage"_s, field.composedChangeMessage(display), {});
    writer.member(u"currencyCode"_s, field.currencyCode(), {});
    writer.member(u"formattedChangeMessage"_s, formattedChangeMessage(field), {});
    writer.member(u"formattedValue"_s, formattedValue(field), {});
    writer.member(u"key"_s, field.key(), {});
    writer.member(u"label"_s, field.label(), {});
    const QJsonValue raw = field.rawValue();
    writer.member(u"rawValue"_s, raw.isUndefined() ? QJsonValue(QJsonValue::Null) : raw, {});
    writer.member(u"semantics"_s, field.semantics().toJson(), {});
    // The style is an object of its own, opened here because "style" sorts between "semantics" and
    // "textAlignment".
    writeStyle(field.style(), writer);
    writer.member(u"textAlignment"_s, alignmentName(field.textAlignment()), {});
    // This is the string for display, whereas "rawValue" keeps the JSON type: a value of 0.25
    // stays a number there.
    writer.member(u"value"_s, display, {});
}

// Fields as the pass's own are reported, in an array member of the element being written.
void writeFieldArray(const QString &key, const QList<Field> &fields, ReportWriter &writer)
{
    // No summary lines are passed at any level here, because writeUpcomingEvents() has already put
    // the lines of these fields into its own element; passing them again would show them twice.
    writer.beginArray(key, {}, {});
    for (const Field &field : fields) {
        writer.beginElement({});
        writeFieldMembers(field, writer);
        writer.endElement();
    }
    writer.endArray();
}

void writeUpcomingEvents(const Pass &pass, ReportWriter &writer)
{
    writer.beginArray(u"upcomingEvents"_s, { 1, wording("Upcoming events"), {} }, {});
    for (const UpcomingEvent &event : pass.upcomingEvents()) {
        // Shown in the event's own zone when it names one.
        QJsonValue date = dateValue(event.date());
        // Only the text is replaced, and "iso" is carried over. An event without a date gives a
        // value that is not an object, which is left alone and reads "date to be announced" in the
        // summary.
        if (date.isObject())
            date = QJsonObject { { u"iso"_s, date["iso"_L1] }, { u"text"_s, formattedEventDate(event) } };
        const QJsonObject links = linksObject(event.links());
        // The event's fields have their lines under the event's.
        SummaryLines lines;
        // The lines must be complete before beginElement(), which takes them all at once. The
        // event stands at depth 2 under its heading, its links and fields at depth 3, and the
        // details of a field at depth 4.
        if (writer.showsSummary()) {
            lines.append({ 2, event.name(), date.isObject() ? dateText(date) : wording("date to be announced") });
            for (auto it = links.constBegin(); it != links.constEnd(); ++it)
                lines.append({ 3, it.key(), it.value().toString() });
            for (const Field &field : event.additionalInfoFields())
                appendFieldLines(field, 3, lines);
            for (const Field &field : event.backFields())
                appendFieldLines(field, 3, lines);
        }
        writer.beginElement(lines);
        // Spares the work of making the values when no JSON is written. beginElement() and
        // endElement() stay outside the condition, so that the element is opened and closed in
        // both forms.
        if (writer.writesJson()) {
            writeFieldArray(u"additionalInfoFields"_s, event.additionalInfoFields(), writer);
            writer.member(u"auxiliaryStoreIdentifiers"_s, identifierArray(event.auxiliaryStoreIdentifiers()), {});
            writeFieldArray(u"backFields"_s, event.backFields(), writer);
            writer.member(u"date"_s, date, {});
            writer.member(u"identifier"_s, event.identifier(), {});
            writer.member(u"ignoresTimeComponents"_s, event.ignoresTimeComponents(), {});
            writer.member(u"images"_s, event.images(), {});
            writer.member(u"isActive"_s, event.isActive(), {});
            writer.member(u"isAllDay"_s, event.isAllDay(), {});
            writer.member(u"isUnannounced"_s, event.isUnannounced(), {});
            writer.member(u"isUndetermined"_s, event.isUndetermined(), {});
            writer.member(u"links"_s, links, {});
            writer.member(u"name"_s, event.name(), {});
            writer.member(u"semantics"_s, event.semantics().toJson(), {});
            writer.member(u"timeZone"_s, event.timeZone(), {});
            writer.member(u"type"_s, event.type(), {});
        }
        writer.endElement();
    }
    writer.endArray();
}

void writeActionsAndSignUp(const Pass &pass, ReportWriter &writer)
{
    writer.beginArray(u"featuredActions"_s, { 1, wording("Featured actions"), {} }, {});
    for (const FeaturedAction &action : pass.featuredActions()) {
        const QString place = action.placeIdentifier();
        // The JSON holds both the address and the place identifier. The summary has room for one,
        // and the place is preferred when there is one.
        writer.element(QJsonObject { { u"identifier"_s, action.identifier() },
                                     { u"type"_s, action.type() },
                                     { u"url"_s, action.url() },
                                     { u"placeIdentifier"_s, place } },
                       { { 2, action.type(), place.isEmpty() ? action.url() : wording("place %1").arg(place) } });
    }
    writer.endArray();

    const PersonalizationRequest request = pass.personalization();
    // The return skips only the sign-up, since it is the last thing this function writes. A member
    // added after it would be missing for every pass without a sign-up, so new ones belong above
    // this test.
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

// Appends to the lines already gathered, so a caller can collect several fields in one list. The
// field's own line goes at the given depth and its details one level deeper; a detail the field
// does not have adds no line.
void appendFieldLines(const Field &field, int depth, SummaryLines &lines)
{
    const QString label = field.label();
    // A field without a label is shown by its key in brackets, so that its line still says which
    // field it is: the footer field in eventTicketJson() has an empty label and appears as
    // "[footer]".
    lines.append({ depth, label.isEmpty() ? u'[' + field.key() + u']' : label, formattedValue(field) });
    const QString formattedChange = formattedChangeMessage(field);
    if (!formattedChange.isEmpty())
        lines.append({ depth + 1, wording("on change"), formattedChange });
    const QString styleWords = styleText(field.style());
    if (!styleWords.isEmpty())
        lines.append({ depth + 1, wording("style"), styleWords });
    // The summary shows the attributed value as the field returns it, while the JSON member is
    // taken from rawAttributedValue(), the markup as written.
    if (field.attributedValue().isValid())
        lines.append({ depth + 1, wording("attributed"), field.attributedValue().toString() });
    const QJsonObject tags = field.semantics().toJson();
    if (!tags.isEmpty())
        lines.append({ depth + 1, wording("tags"), compactJson(tags) });
}

// Needs an open array in the writer, to which it adds one element. The lines and the members are
// each made only for the output that wants them, yet the element is opened and closed in every
// case.
void writeField(const Field &field, int depth, ReportWriter &writer)
{
    SummaryLines lines;
    if (writer.showsSummary())
        appendFieldLines(field, depth, lines);
    writer.beginElement(lines);
    if (writer.writesJson())
        writeFieldMembers(field, writer);
    writer.endElement();
}

// Needs an open object in the writer and leaves it open, so the caller can add further members.
// Unlike the members of a field, these are not in key order, and the order of the calls is the
// order in which the writer gets them.
void writeContentReport(const Pass &pass, ReportWriter &writer)
{
    const QString team = pass.teamIdentifier();
    writer.member(u"teamIdentifier"_s, team, { { 1, wording("Team ID"), team.isEmpty() ? wording("none") : team } });
    const QJsonValue launch = urlValue(pass.appLaunchUrl());
    const QList<qint64> stores = pass.associatedStoreIdentifiers();
    const QList<qint64> auxiliaryStores = pass.auxiliaryStoreIdentifiers();
    // The member is written even without a launch URL; only the summary line depends on there
    // being one. The identifier lists below follow the same rule, unlike the team identifier,
    // whose line then reads "none".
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
    // The user info may be any JSON value, so the summary passes it through compactJson(). For the
    // object in eventTicketJson() the line reads {"customer":77,"tags":["vip"]}.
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
