/*
 * Checks the fields of the pass, style by style and section by section, and then how many of them
 * Wallet can show. Each field object goes to a FieldChecker, which runs the checks of its members
 * and remembers the field keys it has met in that style. The checker must therefore live through
 * all sections of one style and be replaced for the next. The name tables at the top drive both
 * the tests and the lists of allowed values in the messages, so a new name is added in one place.
 */
#include "checks_p.h"

#include <QHash>
#include <QJsonArray>

#include <unicode/ucurr.h>

#include <algorithm>
#include <iterator>

namespace Zentrin {

namespace {

using Type = QJsonValue::Type;

// Fields are visited in this order, so it also decides which of two fields with the same key
// counts as the first.
constexpr const char *sections[] = { "headerFields", "primaryFields",        "secondaryFields", "auxiliaryFields",
                                     "backFields",   "additionalInfoFields", "footerFields" };
// All of these are checked when present, even where PassJson::styleKey is empty because the pass
// has several classic styles.
constexpr const char *styleKeys[]
    = { "boardingPass", "coupon", "eventTicket", "generic", "storeCard", "posterGeneric" };
// Serves both dateStyle and timeStyle.
constexpr const char *dateStyles[]
    = { "PKDateStyleNone", "PKDateStyleShort", "PKDateStyleMedium", "PKDateStyleLong", "PKDateStyleFull" };
constexpr const char *numberStyles[]
    = { "PKNumberStyleDecimal", "PKNumberStylePercent", "PKNumberStyleScientific", "PKNumberStyleSpellOut" };
constexpr const char *alignments[]
    = { "PKTextAlignmentLeft", "PKTextAlignmentCenter", "PKTextAlignmentRight", "PKTextAlignmentNatural" };
constexpr const char *detectors[] = { "PKDataDetectorTypePhoneNumber", "PKDataDetectorTypeLink",
                                      "PKDataDetectorTypeAddress", "PKDataDetectorTypeCalendarEvent" };

// Compares exactly, with case. The array is taken by reference so that N follows the table. Empty
// text matches nothing, which callers rely on when a member is missing or is not a string.
template<std::size_t N>
bool isOneOf(const QString &text, const char *const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char *name) { return text == QLatin1String(name); });
}

// Joins a table for a message, as in "PKDateStyleNone, PKDateStyleShort, ...".
template<std::size_t N>
QString listed(const char *const (&names)[N])
{
    QStringList list;
    for (const char *name : names)
        list.append(QLatin1String(name));
    return list.join(QStringLiteral(", "));
}

// Checks an optional member that takes one of a fixed set of names. A missing member passes
// without a finding and a wrong type is reported by expectType; in both cases there is no text to
// look up.
template<std::size_t N>
void checkName(const QJsonObject &field, const QString &path, const char *key, const char *const (&names)[N],
               Findings &findings)
{
    if (!expectType(field, path, QLatin1String(key), Type::String, false, findings))
        return;
    const QString text = field.value(QLatin1String(key)).toString();
    if (!isOneOf(text, names)) {
        const QString place = memberPath(path, QLatin1String(key));
        findings.add(Rules::ValueUnknown, place,
                     QStringLiteral("%1 is %2, not one of %3").arg(place, quoted(text), listed(names)));
    }
}

bool isCurrency(const QString &code)
{
    // Must come before the ICU call, which gets a pointer without a length and expects a code of
    // three letters.
    if (code.size() != 3)
        return false;
    // Any currency that was in use at some time.
    UErrorCode status = U_ZERO_ERROR;
    // ICU dates are milliseconds since 1970, so 1e16 is about 317,000 years either way. The range
    // thus takes in withdrawn currencies such as DEM, which old passes may still carry.
    const UBool available = ucurr_isAvailable(reinterpret_cast<const UChar *>(code.utf16()), -1e16, 1e16, &status);
    return U_SUCCESS(status) && available;
}

// Holds what must be shared between the fields of one style. Using one checker for two styles
// would report the keys that a fallback style repeats as duplicates.
struct FieldChecker
{
    // The caller's collection, only referred to here; it has to outlive the checker.
    Findings &findings;
    // From a field key to the path of the first field that used it, such as
    // "coupon.headerFields[0]".
    QHash<QString, QString> keyPlaces;

    // Runs the checks one after another. None of them ends the others, so a single field can yield
    // several findings.
    void checkField(const QJsonObject &field, const QString &path, const QString &section)
    {
        if (expectType(field, path, QStringLiteral("key"), Type::String, true, findings)) {
            const QString key = field.value(QLatin1String("key")).toString();
            const auto first = keyPlaces.constFind(key);
            // Later fields are compared with the first use, which is never replaced. If
            // headerFields[0], primaryFields[1] and backFields[0] share a key, two findings are
            // added and both name headerFields[0].
            if (first != keyPlaces.cend()) {
                findings.add(Rules::FieldKeyDuplicate, memberPath(path, QStringLiteral("key")),
                             QStringLiteral("the field key %1 is also used by %2; keys must be unique in the pass")
                                 .arg(quoted(key), *first));
            } else {
                keyPlaces.insert(key, path);
            }
        }
        // Tested by hand because a value may have two types and expectType knows only one. The
        // value is also passed on to the date and currency checks below.
        const QJsonValue value = field.value(QLatin1String("value"));
        const QString valuePlace = memberPath(path, QStringLiteral("value"));
        // Undefined means the member is not there. A JSON null is there, so it goes to the next
        // branch and is reported as a wrong type.
        if (value.isUndefined()) {
            findings.add(Rules::KeyMissing, valuePlace, QStringLiteral("%1 is required but missing").arg(valuePlace));
        } else if (!value.isString() && !value.isDouble()) {
            findings.add(
                Rules::FieldValueType, valuePlace,
                QStringLiteral("%1 must be a string or a number, not %2").arg(valuePlace, jsonTypeName(value)));
        }
        expectType(field, path, QStringLiteral("label"), Type::String, false, findings);
        expectType(field, path, QStringLiteral("isRelative"), Type::Bool, false, findings);
        expectType(field, path, QStringLiteral("ignoresTimeZone"), Type::Bool, false, findings);
        checkName(field, path, "dateStyle", dateStyles, findings);
        checkName(field, path, "timeStyle", dateStyles, findings);
        checkName(field, path, "numberStyle", numberStyles, findings);
        checkName(field, path, "textAlignment", alignments, findings);
        // Comes after checkName has reported unknown alignments, so checkAlignment can pass over
        // them.
        checkAlignment(field, path, section);
        checkChangeMessage(field, path);
        // This is the member function below: inside the struct its name hides the checkDate
        // declared in the header, which takes a key and treats its member as optional.
        checkDate(field, path, value);
        checkCurrency(field, path, value);
        checkDetectors(field, path, section);
        if (expectType(field, path, QStringLiteral("semantics"), Type::Object, false, findings))
            checkSemantics(field.value(QLatin1String("semantics")).toObject(),
                           memberPath(path, QStringLiteral("semantics")), findings);
    }

    void checkAlignment(const QJsonObject &field, const QString &path, const QString &section)
    {
        // A missing or non-string alignment reads as empty, which the isOneOf test below turns
        // away. A misspelt name is turned away there too, so that it is not reported twice.
        const QString alignment = field.value(QLatin1String("textAlignment")).toString();
        // Reference: not allowed on primary or back fields. One writer sets the natural
        // alignment everywhere, which changes nothing, so only other values are reported.
        if ((section == u"primaryFields" || section == u"backFields") && isOneOf(alignment, alignments)
            && alignment != u"PKTextAlignmentNatural") {
            const QString place = memberPath(path, QStringLiteral("textAlignment"));
            findings.add(Rules::TextAlignmentIgnored, place,
                         QStringLiteral("%1 is %2, but Wallet ignores the alignment of %3")
                             .arg(place, quoted(alignment), section));
        }
    }

    void checkChangeMessage(const QJsonObject &field, const QString &path)
    {
        if (!expectType(field, path, QStringLiteral("changeMessage"), Type::String, false, findings))
            return;
        const QString message = field.value(QLatin1String("changeMessage")).toString();
        // Looks for the marker anywhere in the text: "Gate is now %@" passes, while "Gate changed"
        // and an empty text are reported.
        if (!message.contains(QLatin1String("%@"))) {
            const QString place = memberPath(path, QStringLiteral("changeMessage"));
            // arg() replaces only markers with a number, so the "%@" in this text reaches the
            // reader unchanged.
            findings.add(
                Rules::ChangeMessageFormat, place,
                QStringLiteral("%1 is %2; it needs \"%@\" where the new value goes").arg(place, quoted(message)));
        }
    }

    // Reference: a field with a date or time style, isRelative or ignoresTimeZone is a date.
    void checkDate(const QJsonObject &field, const QString &path, const QJsonValue &value)
    {
        // The presence of a key decides, not its value, so "isRelative": false or PKDateStyleNone
        // also makes the field a date.
        static constexpr const char *dateKeys[] = { "dateStyle", "timeStyle", "isRelative", "ignoresTimeZone" };
        const bool isDate = std::any_of(std::begin(dateKeys), std::end(dateKeys),
                                        [&](const char *key) { return field.contains(QLatin1String(key)); });
        // A missing value was already reported by checkField.
        if (!isDate || value.isUndefined())
            return;
        const QString place = memberPath(path, QStringLiteral("value"));
        // A number has no date text to read and counts as Invalid at once. Only the form matters
        // here, so no instant is asked for.
        const DateForm form = value.isString() ? dateForm(value.toString()) : DateForm::Invalid;
        if (form == DateForm::Invalid) {
            findings.add(Rules::FieldDateInvalid, place,
                         QStringLiteral("%1 has a date style but is %2, not a date of the form 2025-06-01T19:30+02:00; "
                                        "Wallet shows it as plain text")
                             .arg(place, value.isString() ? quoted(value.toString()) : jsonTypeName(value)));
        } else if (form == DateForm::Lenient) {
            // The date can be read but is not in the strict form, for example "2025-06-01
            // 19:30+02:00" with a space for the "T".
            findings.add(Rules::DateLenient, place,
                         QStringLiteral("%1 is %2; Wallet expects the form 2025-06-01T19:30+02:00")
                             .arg(place, quoted(value.toString())));
        }
    }

    // The code and its use are judged apart, so an unknown code on a text value gets two findings.
    // Only a missing or non-string currencyCode ends the check early.
    void checkCurrency(const QJsonObject &field, const QString &path, const QJsonValue &value)
    {
        if (!expectType(field, path, QStringLiteral("currencyCode"), Type::String, false, findings))
            return;
        const QString place = memberPath(path, QStringLiteral("currencyCode"));
        const QString code = field.value(QLatin1String("currencyCode")).toString();
        if (!isCurrency(code)) {
            findings.add(
                Rules::CurrencyUnknown, place,
                QStringLiteral("%1 is %2, not an ISO 4217 currency code such as EUR").arg(place, quoted(code)));
        }
        // Here value is the field's own value, and it must be a JSON number: "12.50" in quotes is
        // reported, 12.50 is not.
        if (!value.isDouble()) {
            findings.add(
                Rules::CurrencyMisused, place,
                QStringLiteral("%1 formats numbers only, but the value is %2").arg(place, jsonTypeName(value)));
        } else if (field.contains(QLatin1String("numberStyle"))) {
            // Looked at only for a number; with any other value the finding above is already
            // given.
            findings.add(Rules::CurrencyMisused, place,
                         QStringLiteral("%1 and numberStyle are both given; a field takes one of them").arg(place));
        }
    }

    // Checks first the section and then the names. A wrong section does not end the check, so
    // unknown names are still listed one by one.
    void checkDetectors(const QJsonObject &field, const QString &path, const QString &section)
    {
        if (!expectType(field, path, QStringLiteral("dataDetectorTypes"), Type::Array, false, findings))
            return;
        const QString place = memberPath(path, QStringLiteral("dataDetectorTypes"));
        if (section != u"backFields") {
            findings.add(
                Rules::ValueUnknown, place,
                QStringLiteral("%1 is given on a field of %2; detectors apply to backFields only").arg(place, section));
        }
        // An empty array passes, since the loop then has nothing to test.
        const QJsonArray names = field.value(QLatin1String("dataDetectorTypes")).toArray();
        for (qsizetype i = 0; i < names.size(); ++i) {
            // An element that is not a string reads as empty, matches no detector and is reported
            // with empty quotes.
            if (!isOneOf(names.at(i).toString(), detectors)) {
                findings.add(Rules::ValueUnknown, elementPath(place, i),
                             QStringLiteral("%1 is %2, not one of %3")
                                 .arg(elementPath(place, i), quoted(names.at(i).toString()), listed(detectors)));
            }
        }
    }
};

// One limit on the fields shown for a style. A style may have several rows in the table, as
// posterGeneric has.
struct DisplayLimit
{
    const char *style;
    // Sections counted together; the second is null when the limit covers one section.
    const char *sections[2];
    // The largest count that is still accepted.
    int most;
    // Follows the count in the message, as in "coupon has 5 secondary and auxiliary fields
    // together".
    const char *note;
};

// Unconfirmed: layout descriptions of the reference's articles and of other writers; the
// sources disagree for generic passes, which are left out.
constexpr DisplayLimit displayLimits[] = {
    { "coupon", { "secondaryFields", "auxiliaryFields" }, 4, "secondary and auxiliary fields together" },
    { "storeCard", { "secondaryFields", "auxiliaryFields" }, 4, "secondary and auxiliary fields together" },
    { "posterGeneric", { "headerFields", nullptr }, 1, "header field" },
    { "posterGeneric", { "primaryFields", nullptr }, 4, "primary fields" },
    { "posterGeneric", { "footerFields", nullptr }, 2, "footer fields" },
};

// Compares the number of fields with what Wallet shows. An absent style or section counts as zero
// and so gives no finding.
void checkDisplayLimits(const QJsonObject &style, const QString &styleKey, Findings &findings)
{
    for (const DisplayLimit &limit : displayLimits) {
        // Goes on instead of stopping at the first match, because later rows may belong to the
        // same style.
        if (styleKey != QLatin1String(limit.style))
            continue;
        qsizetype count = 0;
        for (const char *section : limit.sections) {
            if (section)
                count += style.value(QLatin1String(section)).toArray().size();
        }
        // A coupon with 3 secondary and 2 auxiliary fields has 5, more than 4, and is reported;
        // with 2 and 2 it passes.
        if (count > limit.most) {
            // Points at the second section when two are counted together, so the coupon above is
            // reported at "coupon.auxiliaryFields".
            const QString place
                = memberPath(styleKey, QLatin1String(limit.sections[1] ? limit.sections[1] : limit.sections[0]));
            // Chained arg() calls fill the lowest marker left. That works here because the
            // inserted texts are the tables' own and hold no "%".
            findings.add(Rules::FieldDisplayLimit, place,
                         QStringLiteral("%1 has %2 %3; Wallet shows at most %4")
                             .arg(styleKey)
                             .arg(count)
                             .arg(QLatin1String(limit.note))
                             .arg(limit.most));
        }
    }
    if (styleKey == u"eventTicket") {
        // Event tickets lay out auxiliary fields in rows of four.
        const QJsonArray auxiliary = style.value(QLatin1String("auxiliaryFields")).toArray();
        // Index 1 counts the fields whose "row" is 1. All others, including those without a "row",
        // are counted at index 0.
        int rows[2] = {};
        for (const QJsonValue &field : auxiliary)
            ++rows[field.toObject().value(QLatin1String("row")).toInt() == 1 ? 1 : 0];
        // The rows are judged apart: 5 fields in row 0 and 4 in row 1 give one finding, for row 0.
        for (int row = 0; row < 2; ++row) {
            if (rows[row] > 4) {
                findings.add(
                    Rules::FieldDisplayLimit, QStringLiteral("eventTicket.auxiliaryFields"),
                    QStringLiteral("eventTicket has %1 auxiliary fields in row %2; Wallet shows at most 4 per row")
                        .arg(rows[row])
                        .arg(row));
            }
        }
    }
}

} // namespace

// Goes through all style keys and needs no earlier check to have run. A style that is absent or
// not an object becomes an empty object, in which no section is found.
void checkFields(const PassJson &pass, Findings &findings)
{
    for (const char *name : styleKeys) {
        // A classic style beside posterGeneric is its fallback and repeats its keys.
        FieldChecker checker { findings, {} };
        const QString styleKey = QLatin1String(name);
        const QJsonObject style = pass.object.value(styleKey).toObject();
        for (const char *sectionName : sections) {
            const QString section = QLatin1String(sectionName);
            // Sections are optional, so a missing one is skipped without a finding and a wrong
            // type is reported by expectType.
            if (!expectType(style, styleKey, section, Type::Array, false, findings))
                continue;
            const QString sectionPath = memberPath(styleKey, section);
            const QJsonArray fields = style.value(section).toArray();
            for (qsizetype i = 0; i < fields.size(); ++i) {
                const QString path = elementPath(sectionPath, i);
                // An element of another type is reported and skipped, but it still counts towards
                // the display limits, which go by the length of the array.
                if (!fields.at(i).isObject()) {
                    findings.add(Rules::ValueType, path,
                                 QStringLiteral("%1 must be an object, not %2").arg(path, jsonTypeName(fields.at(i))));
                    continue;
                }
                checker.checkField(fields.at(i).toObject(), path, section);
            }
        }
        checkDisplayLimits(style, styleKey, findings);
    }
}

} // namespace Zentrin
