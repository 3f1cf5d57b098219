/*
 * Checks the top level of "pass.json": required keys, the choice of style, every key against a
 * table of known ones, the colours, and the web service with its token. The three entry points at
 * the end do not depend on each other's results; each reads the same pass and appends its
 * findings. Types of optional members are compared in one place, checkKnownKeys, so the colour and
 * web service checks pass over values that are not strings without a word.
 */
#include "checks_p.h"

#include <QColor>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Zentrin {

namespace {

using Type = QJsonValue::Type;

// A row of the table below, which knownKey searches by name.
struct KnownKey
{
    const char *name;
    Type type;
};

// Every top-level key of today's format with its JSON type; Undefined where any type
// is allowed or where a check of its own looks at it.
constexpr KnownKey knownKeys[] = {
    { "formatVersion", Type::Double },
    { "passTypeIdentifier", Type::String },
    { "serialNumber", Type::String },
    { "teamIdentifier", Type::String },
    { "organizationName", Type::String },
    { "description", Type::String },
    { "boardingPass", Type::Object },
    { "coupon", Type::Object },
    { "eventTicket", Type::Object },
    { "generic", Type::Object },
    { "storeCard", Type::Object },
    { "posterGeneric", Type::Object },
    { "backgroundColor", Type::String },
    { "foregroundColor", Type::String },
    { "labelColor", Type::String },
    { "stripColor", Type::String },
    { "footerBackgroundColor", Type::String },
    { "useAutomaticColors", Type::Bool },
    { "suppressHeaderDarkening", Type::Bool },
    { "logoText", Type::String },
    { "eventLogoText", Type::String },
    { "logoSymbolName", Type::String },
    { "suppressStripShine", Type::Bool },
    { "relevantDate", Type::String },
    { "relevantDates", Type::Array },
    { "locations", Type::Array },
    { "maxDistance", Type::Undefined },
    { "beacons", Type::Array },
    { "expirationDate", Type::String },
    { "voided", Type::Bool },
    { "groupingIdentifier", Type::String },
    { "sharingProhibited", Type::Bool },
    { "associatedStoreIdentifiers", Type::Array },
    { "appLaunchURL", Type::String },
    { "auxiliaryStoreIdentifiers", Type::Array },
    { "userInfo", Type::Undefined },
    { "webServiceURL", Type::String },
    { "authenticationToken", Type::String },
    { "nfc", Type::Object },
    { "semantics", Type::Object },
    { "barcode", Type::Object },
    { "barcodes", Type::Array },
    { "preferredStyleSchemes", Type::Array },
    { "upcomingPassInformation", Type::Array },
    { "featuredActions", Type::Array },
    // Event guide links of poster event tickets.
    { "accessibilityURL", Type::String },
    { "addOnURL", Type::String },
    { "bagPolicyURL", Type::String },
    { "contactVenueEmail", Type::String },
    { "contactVenuePhoneNumber", Type::String },
    { "contactVenueWebsite", Type::String },
    { "directionsInformationURL", Type::String },
    { "merchandiseURL", Type::String },
    { "orderFoodURL", Type::String },
    { "parkingInformationURL", Type::String },
    { "purchaseParkingURL", Type::String },
    { "sellURL", Type::String },
    { "transferURL", Type::String },
    { "transitInformationURL", Type::String },
    // Links of semantic boarding passes.
    { "changeSeatURL", Type::String },
    { "entertainmentURL", Type::String },
    { "managementURL", Type::String },
    { "purchaseAdditionalBaggageURL", Type::String },
    { "purchaseLoungeAccessURL", Type::String },
    { "purchaseWifiURL", Type::String },
    { "registerServiceAnimalURL", Type::String },
    { "reportLostBagURL", Type::String },
    { "requestWheelchairURL", Type::String },
    { "trackBagsURL", Type::String },
    { "transitProviderEmail", Type::String },
    { "transitProviderPhoneNumber", Type::String },
    { "transitProviderWebsiteURL", Type::String },
    { "upgradeURL", Type::String },
    { "businessChatIdentifier", Type::String },
};

// The order here, not that of the JSON, decides which key counts as the second when a pass has
// several. "posterGeneric" is left out because it may stand beside one of these.
constexpr const char *classicStyleKeys[] = { "boardingPass", "coupon", "eventTicket", "generic", "storeCard" };
constexpr const char *transitTypes[]
    = { "PKTransitTypeAir", "PKTransitTypeBoat", "PKTransitTypeBus", "PKTransitTypeGeneric", "PKTransitTypeTrain" };
// The message in checkKnownKeys repeats these names and has to change with them.
constexpr const char *styleSchemes[] = { "posterEventTicket", "eventTicket", "semanticBoardingPass", "boardingPass" };
// Required on every pass, whatever its style.
constexpr const char *requiredStrings[]
    = { "passTypeIdentifier", "serialNumber", "teamIdentifier", "organizationName", "description" };

// An exact comparison with case. A JSON value that is missing or not a string reaches it as empty
// text and so matches no name.
template<std::size_t N>
bool isOneOf(const QString &text, const char *const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char *name) { return text == QLatin1String(name); });
}

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown name.
// Case counts: "logotext" is not "logoText". The table needs no order, as the search goes through
// it from the start.
const KnownKey *knownKey(const QString &name)
{
    const auto found = std::find_if(std::begin(knownKeys), std::end(knownKeys),
                                    [&](const KnownKey &key) { return name == QLatin1String(key.name); });
    return found == std::end(knownKeys) ? nullptr : found;
}

// Reference: formatVersion 1, the five identity strings, one classic style key (or
// posterGeneric, alone or beside one), transitType on boarding passes.
void checkRequiredKeys(const QJsonObject &pass, Findings &findings)
{
    const QString formatVersion = QStringLiteral("formatVersion");
    // The number is compared only when expectType has found one, so a missing or wrongly typed
    // version does not also count as a wrong number. JSON numbers are doubles, and 1 is exact in a
    // double: 1 and 1.0 pass, 2 and 1.5 do not.
    if (expectType(pass, QString(), formatVersion, Type::Double, true, findings)
        && pass.value(formatVersion).toDouble() != 1) {
        findings.add(Rules::FormatVersion, formatVersion,
                     QStringLiteral("formatVersion must be 1, not %1").arg(pass.value(formatVersion).toDouble()));
    }
    // The empty path marks the top level, so the place of a finding is the bare key. Only presence
    // and type are tested here; an empty string passes.
    for (const char *key : requiredStrings)
        expectType(pass, QString(), QLatin1String(key), Type::String, true, findings);

    const QString passTypeIdentifier = pass.value(QLatin1String("passTypeIdentifier")).toString();
    // A missing or non-string identifier reads as empty and has been reported by the loop above.
    // Of the others, "pass.com.example.ticket" passes and "com.example.ticket" is reported.
    if (!passTypeIdentifier.isEmpty() && !passTypeIdentifier.startsWith(QLatin1String("pass."))) {
        findings.add(Rules::PassTypeIdentifierForm, QStringLiteral("passTypeIdentifier"),
                     QStringLiteral("passTypeIdentifier is %1; a pass type identifier begins with \"pass.\"")
                         .arg(quoted(passTypeIdentifier)));
    }
}

// Judges which style keys are there and then the one member that only boarding passes need. Both
// parts always run, so a pass with several styles still has its transitType checked.
void checkStyleKeys(const PassJson &pass, Findings &findings)
{
    QStringList classic;
    for (const char *key : classicStyleKeys) {
        // Presence alone counts, whatever the type: a "coupon" that is null still makes the pass a
        // coupon here.
        if (pass.object.contains(QLatin1String(key)))
            classic.append(QLatin1String(key));
    }
    const bool poster = pass.object.contains(QLatin1String("posterGeneric"));
    // posterGeneric alone is enough. Beside one classic key it is the allowed pair, and neither
    // branch applies.
    if (classic.isEmpty() && !poster) {
        findings.add(Rules::StyleMissing, QString(),
                     QStringLiteral("pass.json has no style key: one of boardingPass, coupon, eventTicket, generic, "
                                    "storeCard (or posterGeneric) is required"));
    } else if (classic.size() > 1) {
        // Placed at the second key in table order. With "generic" and "coupon" in the pass, the
        // list is coupon, generic, and the finding stands at "generic".
        findings.add(Rules::StyleSeveral, classic.at(1),
                     QStringLiteral("pass.json has %1 style keys (%2); exactly one is allowed, with posterGeneric "
                                    "beside it at most")
                         .arg(classic.size())
                         .arg(classic.join(QStringLiteral(", "))));
    }

    const QJsonValue boardingPass = pass.object.value(QLatin1String("boardingPass"));
    // Passes of other styles leave here, and so does a boardingPass that is not an object, whose
    // type checkKnownKeys reports.
    if (boardingPass.isObject()) {
        const QString place = QStringLiteral("boardingPass.transitType");
        const QJsonValue transitType = boardingPass.toObject().value(QLatin1String("transitType"));
        // A missing or non-string transitType becomes empty text, so this one test catches those
        // cases as well as an unknown name.
        if (!isOneOf(transitType.toString(), transitTypes)) {
            // The three causes get different texts: missing, an unknown name in quotes, or the
            // name of the wrong JSON type.
            findings.add(
                Rules::TransitType, place,
                transitType.isUndefined()
                    ? QStringLiteral("a boarding pass needs a transitType such as PKTransitTypeAir")
                    : QStringLiteral("%1 is %2, not one of PKTransitTypeAir, PKTransitTypeBoat, "
                                     "PKTransitTypeBus, PKTransitTypeGeneric, PKTransitTypeTrain")
                          .arg(place,
                               transitType.isString() ? quoted(transitType.toString()) : jsonTypeName(transitType)));
        }
    }
}

// Walks the keys that are in the pass, not those of the table, so absent keys are no concern here;
// checkRequiredKeys looks for them.
void checkKnownKeys(const QJsonObject &pass, Findings &findings)
{
    for (auto it = pass.constBegin(); it != pass.constEnd(); ++it) {
        const KnownKey *key = knownKey(it.key());
        if (!key) {
            // Apple keeps adding keys, and readers ignore those they do not know.
            findings.add(Rules::KeyUnknown, it.key(),
                         QStringLiteral("%1 is not a key of today's format; readers ignore it").arg(quoted(it.key())));
        } else if (key->type != Type::Undefined && it.value().type() != key->type) {
            // Building a QJsonValue from the table's type gives jsonTypeName something to name, as
            // in "voided must be a boolean, not a string".
            findings.add(Rules::ValueType, it.key(),
                         QStringLiteral("%1 must be %2, not %3")
                             .arg(it.key(), jsonTypeName(QJsonValue(key->type)), jsonTypeName(it.value())));
        }
    }
    // The table covers only the array itself, so its elements are checked here. A missing key or
    // another type gives an empty array and no further finding.
    const QJsonArray schemes = pass.value(QLatin1String("preferredStyleSchemes")).toArray();
    for (qsizetype i = 0; i < schemes.size(); ++i) {
        // An element that is not a string is reported as well, with empty quotes.
        if (!isOneOf(schemes.at(i).toString(), styleSchemes)) {
            const QString place = elementPath(QStringLiteral("preferredStyleSchemes"), i);
            findings.add(Rules::ValueUnknown, place,
                         QStringLiteral("%1 is %2, not one of posterEventTicket, eventTicket, semanticBoardingPass, "
                                        "boardingPass")
                             .arg(place, quoted(schemes.at(i).toString())));
        }
    }
}

// The colour of an "rgb(r, g, b)" text, or of "#RRGGBB" / "#RGB" with *hex set; invalid otherwise.
QColor readColor(const QString &text, bool *hex)
{
    // Spaces are allowed inside the brackets, around each number, but not before "rgb" or after
    // the closing bracket. Being static, the patterns are compiled once.
    static const QRegularExpression rgb(QStringLiteral(R"(^rgb\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*\)$)"));
    static const QRegularExpression hexForm(QStringLiteral("^#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"));
    *hex = false;
    if (const QRegularExpressionMatch match = rgb.match(text); match.hasMatch()) {
        const int red = match.capturedView(1).toInt();
        const int green = match.capturedView(2).toInt();
        const int blue = match.capturedView(3).toInt();
        // Three digits can go up to 999, so the range is tested after the match: "rgb(300, 0, 0)"
        // fits the pattern but gives an invalid colour. A part cannot be negative, because the
        // pattern takes no sign.
        return red <= 255 && green <= 255 && blue <= 255 ? QColor(red, green, blue) : QColor();
    }
    if (hexForm.match(text).hasMatch()) {
        *hex = true;
        // The pattern has to come first, since QColor::fromString also takes colour names and
        // other lengths of hex. In the short form each digit is doubled: "#F80" becomes 255, 136,
        // 0.
        return QColor::fromString(text);
    }
    return {};
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor &color)
{
    // Turns a stored channel value from 0 to 1 into linear light, with a straight line for the
    // darkest values and a power curve above them.
    const auto channel
        = [](double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so black gives 0 and white gives 1; green counts most.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// Gives the same result whichever colour is the text. The ratio runs from 1 for equal colours to
// 1.05 / 0.05 = 21 for black and white, and the 0.05 keeps the divisor above zero for black.
double contrast(const QColor &a, const QColor &b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// Writes a colour in the form Wallet expects, so the finding for a hex colour can offer its
// replacement: "#F80" is answered with "rgb(255, 136, 0)".
QString rgbText(const QColor &color)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

} // namespace

// The order matters when the findings reach their limit, because later ones are dropped: missing
// keys and style errors go in before what may be a long list of unknown keys.
void checkIdentity(const PassJson &pass, Findings &findings)
{
    checkRequiredKeys(pass.object, findings);
    checkStyleKeys(pass, findings);
    checkKnownKeys(pass.object, findings);
}

// First reads each colour by itself, then compares the text colours with the background. The
// second part uses only colours that the first could read.
void checkColors(const PassJson &pass, Findings &findings)
{
    static constexpr const char *keys[]
        = { "backgroundColor", "foregroundColor", "labelColor", "stripColor", "footerBackgroundColor" };
    // Holds valid colours only, so looking up any other key gives an invalid QColor.
    QHash<QString, QColor> colors;
    for (const char *name : keys) {
        const QString key = QLatin1String(name);
        const QJsonValue value = pass.object.value(key);
        if (!value.isString())
            continue;
        bool hex = false;
        const QColor color = readColor(value.toString(), &hex);
        // Tested before validity because a hex colour is valid but still worth a finding. A text
        // that is neither form leaves hex false and falls to the next branch.
        if (hex) {
            // Other readers take it; whether Wallet does is not known, and it is said to ignore it.
            findings.add(
                Rules::ColorHex, key,
                QStringLiteral("%1 is %2; Wallet expects %3").arg(key, quoted(value.toString()), rgbText(color)));
        } else if (!color.isValid()) {
            findings.add(Rules::ColorInvalid, key,
                         QStringLiteral("%1 is %2, not a colour of the form rgb(r, g, b) with each part 0 to 255")
                             .arg(key, quoted(value.toString())));
        }
        // Hex colours are kept too, so a pass that uses them still gets its contrast checked.
        if (color.isValid())
            colors.insert(key, color);
    }

    // Below 3:1, text is hard to read for many people (WCAG's bound for large text).
    static constexpr double leastContrast = 3.0;
    // With no readable background there is nothing to compare the text with, and no default is
    // assumed.
    const QColor background = colors.value(QStringLiteral("backgroundColor"));
    if (!background.isValid())
        return;
    // These two are the text colours; the strip and footer colours are checked for their form
    // only.
    for (const QString &key : { QStringLiteral("foregroundColor"), QStringLiteral("labelColor") }) {
        const QColor text = colors.value(key);
        if (!text.isValid())
            continue;
        // For example, rgb(170, 170, 170) on white gives about 2.3 and is reported, while black on
        // white gives 21.
        const double ratio = contrast(text, background);
        if (ratio < leastContrast) {
            // The first arg() call fills the three texts; the second fills %4 with one decimal, as
            // in "2.3:1".
            findings.add(Rules::ColorContrast, key,
                         QStringLiteral("%1 %2 on backgroundColor %3 has a contrast of %4:1; at least 3:1 is needed "
                                        "to read it")
                             .arg(key, rgbText(text), rgbText(background))
                             .arg(ratio, 0, 'f', 1));
        }
    }
}

// Looks at the address, then at the token, then at whether each has the other. These steps are
// separate, so a bad address does not hide a missing token.
void checkWebService(const PassJson &pass, Findings &findings)
{
    const QString urlKey = QStringLiteral("webServiceURL");
    const QString tokenKey = QStringLiteral("authenticationToken");
    // Kept as JSON values, not strings, so that a missing member can be told from an empty one or
    // one of another type.
    const QJsonValue url = pass.object.value(urlKey);
    const QJsonValue token = pass.object.value(tokenKey);

    if (url.isString()) {
        // StrictMode refuses a malformed address, where QUrl's default mode would try to repair
        // it.
        const QUrl parsed(url.toString(), QUrl::StrictMode);
        const QString scheme = parsed.scheme().toLower();
        if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != u"https" && scheme != u"http")) {
            findings.add(
                Rules::WebServiceUrl, urlKey,
                QStringLiteral("webServiceURL is %1, not an https URL with a host").arg(quoted(url.toString())));
        } else if (scheme == u"http") {
            // Reached only by an otherwise usable address, so http gets this finding alone.
            findings.add(Rules::WebServiceHttp, urlKey,
                         QStringLiteral("webServiceURL is %1: http is for development only, Wallet updates over https")
                             .arg(quoted(url.toString())));
        }
    }
    // The token is a secret: messages give its length, never its text.
    if (url.isString() && token.isUndefined()) {
        // Placed at the token's key although it is absent, since that is the member to add.
        findings.add(Rules::TokenMissing, tokenKey,
                     QStringLiteral("a pass with a webServiceURL needs an authenticationToken"));
    } else if (token.isString() && token.toString().size() < 16) {
        // An empty token is present, so it is counted here, as 0 characters, and not as missing.
        findings.add(Rules::TokenShort, tokenKey,
                     QStringLiteral("authenticationToken has %1 characters; at least 16 are required")
                         .arg(token.toString().size()));
    }
    // A separate test, so a short token without an address gets both findings. A webServiceURL of
    // the wrong type is not undefined and therefore counts as given here.
    if (!token.isUndefined() && url.isUndefined()) {
        findings.add(Rules::WebServiceUrlMissing, tokenKey,
                     QStringLiteral("authenticationToken is given without a webServiceURL, so it is never used"));
    }
}

} // namespace Zentrin
