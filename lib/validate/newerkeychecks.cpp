/*
 * Judges parts of a decoded pass.json that hold semantic tags, the NFC payload, featured actions
 * and upcoming events, and appends what it finds to the caller's Findings. checkNewerKeys is the
 * entry point and runs four independent checks in turn, so their order decides only the order of
 * the findings. The semantic check is driven by a table that pairs a tag name with the shape its
 * value must have. It serves twice: for the pass itself and again for the semantics object inside
 * an upcoming event. Qt's conversions turn absent or mistyped JSON into empty objects and arrays,
 * and much of the control flow leans on that.
 */
#include "checks_p.h"

#include <QJsonArray>
#include <QSet>

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <iterator>

namespace Zentrin {

namespace {

using Type = QJsonValue::Type;

// Kinds name the JSON shape to test, not the meaning of a tag, so many tags share one. A new kind
// needs its own case in checkSemantic: the switch there has no default, and a kind without a case
// would let any value through.
enum class Semantic { Text, Number, Flag, Date, TextList, Place, Person, Money, Seats, Networks, DateInfo };

struct SemanticKey
{
    const char *name;
    Semantic kind;
};

// The semantic tags of today's format and what each holds; tags not listed are not judged.
constexpr SemanticKey semanticKeys[] = {
    { "eventName", Semantic::Text },
    { "eventType", Semantic::Text },
    { "eventStartDate", Semantic::Date },
    { "eventEndDate", Semantic::Date },
    { "eventStartDateInfo", Semantic::DateInfo },
    { "genre", Semantic::Text },
    { "performerNames", Semantic::TextList },
    { "artistIDs", Semantic::TextList },
    { "albumIDs", Semantic::TextList },
    { "playlistIDs", Semantic::TextList },
    { "admissionLevel", Semantic::Text },
    { "attendeeName", Semantic::Text },
    { "tailgatingAllowed", Semantic::Flag },
    { "venueName", Semantic::Text },
    { "venueRoom", Semantic::Text },
    { "venueRegionName", Semantic::Text },
    { "venueLocation", Semantic::Place },
    { "venueOpenDate", Semantic::Date },
    { "venueDoorsOpenDate", Semantic::Date },
    { "venueGatesOpenDate", Semantic::Date },
    { "homeTeamName", Semantic::Text },
    { "awayTeamName", Semantic::Text },
    { "homeTeamAbbreviation", Semantic::Text },
    { "awayTeamAbbreviation", Semantic::Text },
    { "airlineCode", Semantic::Text },
    { "flightCode", Semantic::Text },
    { "flightNumber", Semantic::Number },
    { "departureAirportCode", Semantic::Text },
    { "destinationAirportCode", Semantic::Text },
    { "departureGate", Semantic::Text },
    { "destinationGate", Semantic::Text },
    { "departureLocationTimeZone", Semantic::Text },
    { "destinationLocationTimeZone", Semantic::Text },
    { "passengerCapabilities", Semantic::TextList },
    { "internationalDocumentsAreVerified", Semantic::Flag },
    { "loungePlaceIDs", Semantic::TextList },
    { "passengerName", Semantic::Person },
    { "confirmationNumber", Semantic::Text },
    { "originalDepartureDate", Semantic::Date },
    { "originalBoardingDate", Semantic::Date },
    { "originalArrivalDate", Semantic::Date },
    { "currentDepartureDate", Semantic::Date },
    { "currentBoardingDate", Semantic::Date },
    { "currentArrivalDate", Semantic::Date },
    { "departureLocation", Semantic::Place },
    { "destinationLocation", Semantic::Place },
    { "duration", Semantic::Number },
    { "seats", Semantic::Seats },
    { "silenceRequested", Semantic::Flag },
    { "balance", Semantic::Money },
    { "totalPrice", Semantic::Money },
    { "wifiAccess", Semantic::Networks },
};

// Compared as whole strings with case, so "bookcar" does not match "bookCar".
constexpr const char *actionTypes[] = {
    "viewSchedule",
    "watchTrailer",
    "listenToMusic",
    "call",
    "place",
    "addToBalance",
    "order",
    "shop",
    "membershipBenefits",
    "bookAppointment",
    "bookCar",
    "bookFlight",
    "bookStay",
    "viewOffersRewards",
};

// The expected text is a phrase that completes "must be", article included. All three values go
// into one arg() call, which replaces them in a single pass, so a percent sign inside a path is
// not taken for another placeholder.
void semanticTypeFinding(const QString &place, const QString &expected, const QJsonValue &value, Findings &findings)
{
    findings.add(
        Rules::SemanticType, place,
        QStringLiteral("%1 must be %2, not %3; Wallet ignores the tag").arg(place, expected, jsonTypeName(value)));
}

// True for an empty array, so an empty list of strings or of objects counts as well typed.
bool allOf(const QJsonArray &array, Type type)
{
    return std::all_of(array.cbegin(), array.cend(), [&](const QJsonValue &value) { return value.type() == type; });
}

// Semantic tags are hints: a wrong type loses the tag, not the pass, hence warnings.
void checkSemantic(const SemanticKey &key, const QJsonValue &value, const QString &place, Findings &findings)
{
    // toObject() gives an empty object when the value is something else. Lookups in it are then
    // undefined and fail isString() and isDouble(), so the Place and Money cases need no
    // isObject() test of their own.
    const QJsonObject object = value.toObject();
    switch (key.kind) {
    case Semantic::Text:
        if (!value.isString())
            semanticTypeFinding(place, QStringLiteral("a string"), value, findings);
        break;
    case Semantic::Number:
        if (!value.isDouble())
            semanticTypeFinding(place, QStringLiteral("a number"), value, findings);
        break;
    case Semantic::Flag:
        if (!value.isBool())
            semanticTypeFinding(place, QStringLiteral("a boolean"), value, findings);
        break;
    case Semantic::Date:
        // The type test comes first so that dateForm sees only real strings.
        if (!value.isString() || dateForm(value.toString()) == DateForm::Invalid)
            semanticTypeFinding(place, QStringLiteral("a date such as 2025-06-01T19:30+02:00"), value, findings);
        break;
    case Semantic::TextList:
        // isArray() cannot be dropped: toArray() turns a plain string into an empty array, and
        // allOf accepts an empty array.
        if (!value.isArray() || !allOf(value.toArray(), Type::String))
            semanticTypeFinding(place, QStringLiteral("an array of strings"), value, findings);
        break;
    case Semantic::Place:
        // Both coordinates must be JSON numbers: a latitude of "52.5" in quotes is reported, 52.5
        // is not. Their range is not tested, nor are other members of the object.
        if (!object.value(QLatin1String("latitude")).isDouble() || !object.value(QLatin1String("longitude")).isDouble())
            semanticTypeFinding(place, QStringLiteral("an object with a numeric latitude and longitude"), value,
                                findings);
        break;
    case Semantic::Person:
        // The parts inside the object are not looked at, so an empty object passes.
        if (!value.isObject())
            semanticTypeFinding(place, QStringLiteral("an object of name parts"), value, findings);
        break;
    // For example, { "amount": "12.50", "currencyCode": "EUR" } passes, while an amount of 12.5
    // without quotes is reported.
    case Semantic::Money:
        // The amount is a string, unlike a field's number.
        if (!object.value(QLatin1String("amount")).isString()
            || !object.value(QLatin1String("currencyCode")).isString())
            semanticTypeFinding(place, QStringLiteral("an object with a string amount and currencyCode"), value,
                                findings);
        break;
    case Semantic::Seats:
    case Semantic::Networks:
        // Only the outer shape is tested here; the members of a seat or a network are not read.
        if (!value.isArray() || !allOf(value.toArray(), Type::Object))
            semanticTypeFinding(place, QStringLiteral("an array of objects"), value, findings);
        break;
    case Semantic::DateInfo:
        // The date must be a string, but unlike a Date tag its form is not passed through
        // dateForm.
        if (!value.isObject() || !object.value(QLatin1String("date")).isString())
            semanticTypeFinding(place, QStringLiteral("an object with a date"), value, findings);
        break;
    }
}

void checkNfc(const QJsonObject &pass, Findings &findings)
{
    const QString path = QStringLiteral("nfc");
    // A pass without an nfc object has nothing to judge here, and an nfc of another type also ends
    // the check without a finding.
    if (!pass.value(path).isObject())
        return;
    const QJsonObject nfc = pass.value(path).toObject();
    // Reference: at most 64 bytes; longer messages are cut.
    static constexpr qsizetype longestMessage = 64;
    if (expectType(nfc, path, QStringLiteral("message"), Type::String, true, findings)) {
        // The limit counts UTF-8 bytes, not characters: 40 letters "é" are 40 QChars but 80 bytes,
        // and are reported. Exactly 64 bytes still pass.
        const qsizetype bytes = nfc.value(QLatin1String("message")).toString().toUtf8().size();
        if (bytes > longestMessage) {
            findings.add(Rules::NfcMessageLength, QStringLiteral("nfc.message"),
                         QStringLiteral("nfc.message has %1 bytes; Wallet sends at most %2 and cuts the rest")
                             .arg(bytes)
                             .arg(longestMessage));
        }
    }
    expectType(nfc, path, QStringLiteral("requiresAuthentication"), Type::Bool, false, findings);
    // Without a string there is no key to decode, and leaving here keeps the key form finding from
    // being added on top of the type finding.
    if (!expectType(nfc, path, QStringLiteral("encryptionPublicKey"), Type::String, true, findings))
        return;
    // One writer's form: the Base64 of an X.509 SubjectPublicKeyInfo of a P-256 key.
    const QByteArray der = QByteArray::fromBase64(nfc.value(QLatin1String("encryptionPublicKey")).toString().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // d2i_PUBKEY moves the pointer it is given past what it has read, so it gets this separate
    // cursor. It points into der, which has to stay alive and unchanged until the parse is done.
    const auto *cursor = reinterpret_cast<const unsigned char *>(der.constData());
    // With AbortOnBase64DecodingErrors a bad character yields an empty array, so malformed Base64
    // and an empty string both end up as a null key and skip the parser. The null first argument
    // makes OpenSSL allocate a new key, which this function then owns.
    EVP_PKEY *key = der.isEmpty() ? nullptr : d2i_PUBKEY(nullptr, &cursor, long(der.size()));
    bool p256 = false;
    if (key) {
        char group[64] = {};
        size_t length = 0;
        // OpenSSL calls the P-256 curve "prime256v1". The call returns 1 only on success, and
        // length, which leaves out the final NUL, is read only after that. A key without a named
        // group, such as an RSA key, fails the first half and leaves p256 false.
        p256 = EVP_PKEY_get_group_name(key, group, sizeof group, &length) == 1
            && QByteArrayView(group, qsizetype(length)) == "prime256v1";
        // Releases the key that d2i_PUBKEY allocated. An early return added between the parse and
        // this line would leak it.
        EVP_PKEY_free(key);
    }
    // One finding stands for several causes: undecodable Base64, bytes that are no public key, and
    // a key of another type or curve.
    if (!p256) {
        findings.add(
            Rules::NfcKeyForm, QStringLiteral("nfc.encryptionPublicKey"),
            QStringLiteral("nfc.encryptionPublicKey is not the Base64 of an X.509 public key on the P-256 curve"));
    }
}

void checkFeaturedActions(const PassJson &pass, Findings &findings)
{
    const QString key = QStringLiteral("featuredActions");
    // An absent key gives an empty array, so neither the count test nor the loop reports anything.
    const QJsonArray actions = pass.object.value(key).toArray();
    // Unconfirmed beyond posterGeneric, where the article allows two.
    if (pass.styleKey == u"posterGeneric" && actions.size() > 2) {
        findings.add(
            Rules::FeaturedActionsTooMany, key,
            QStringLiteral("featuredActions has %1 entries; a poster pass shows at most 2").arg(actions.size()));
    }
    // Identifiers met so far. With a, b, a the third entry is reported and the first is not,
    // because an entry is compared only with those before it.
    QSet<QString> identifiers;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QString path = elementPath(key, i);
        // An entry that is not an object becomes an empty one and so gets two findings, one for
        // the identifier and one for the type.
        const QJsonObject action = actions.at(i).toObject();
        const QJsonValue identifier = action.value(QLatin1String("identifier"));
        const QString type = action.value(QLatin1String("type")).toString();
        if (!identifier.isString()) {
            findings.add(Rules::FeaturedActionInvalid, memberPath(path, QStringLiteral("identifier")),
                         QStringLiteral("%1 needs an identifier string").arg(path));
        } else if (identifiers.contains(identifier.toString())) {
            findings.add(Rules::FeaturedActionInvalid, memberPath(path, QStringLiteral("identifier")),
                         QStringLiteral("%1 repeats the identifier %2").arg(path, quoted(identifier.toString())));
        }
        identifiers.insert(identifier.toString());
        // A missing or non-string type has become an empty string by now, which is not in the
        // list, so it is reported here without a separate type test.
        if (std::none_of(std::begin(actionTypes), std::end(actionTypes),
                         [&](const char *name) { return type == QLatin1String(name); })) {
            findings.add(Rules::FeaturedActionInvalid, memberPath(path, QStringLiteral("type")),
                         QStringLiteral("%1.type is %2, not a predefined action such as viewSchedule or call")
                             .arg(path, quoted(type)));
        }
    }
}

void checkUpcomingEvents(const QJsonObject &pass, Findings &findings)
{
    const QString key = QStringLiteral("upcomingPassInformation");
    const QJsonArray entries = pass.value(key).toArray();
    // Holds identifiers of this array only; featured actions keep a set of their own, so the same
    // identifier may occur in both.
    QSet<QString> identifiers;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString path = elementPath(key, i);
        const QJsonObject entry = entries.at(i).toObject();
        // The identifier is read and remembered only when expectType returns true, so two entries
        // that both lack one are not reported as repeating each other.
        if (expectType(entry, path, QStringLiteral("identifier"), Type::String, true, findings)) {
            const QString identifier = entry.value(QLatin1String("identifier")).toString();
            if (identifiers.contains(identifier)) {
                findings.add(Rules::UpcomingEventDuplicate, memberPath(path, QStringLiteral("identifier")),
                             QStringLiteral("%1 repeats the identifier %2; entries need their own")
                                 .arg(path, quoted(identifier)));
            }
            identifiers.insert(identifier);
        }
        expectType(entry, path, QStringLiteral("name"), Type::String, true, findings);
        // The && keeps the value test from running on a type that expectType has already turned
        // down, which would give two findings for one mistake.
        if (expectType(entry, path, QStringLiteral("type"), Type::String, true, findings)
            && entry.value(QLatin1String("type")).toString() != u"event") {
            findings.add(Rules::ValueUnknown, memberPath(path, QStringLiteral("type")),
                         QStringLiteral("%1.type is %2, not \"event\"")
                             .arg(path, quoted(entry.value(QLatin1String("type")).toString())));
        }
        expectType(entry, path, QStringLiteral("isActive"), Type::Bool, false, findings);
        // Built from the entry's own path so that a finding about the nested date can be traced to
        // the entry it belongs to.
        const QString datePath = memberPath(path, QStringLiteral("dateInformation"));
        if (expectType(entry, path, QStringLiteral("dateInformation"), Type::Object, false, findings))
            checkDate(entry.value(QLatin1String("dateInformation")).toObject(), datePath, QStringLiteral("date"),
                      findings);
        // Runs the same tag table as for the whole pass, with a path that begins at this entry.
        // checkSemantics is defined further down, outside the unnamed namespace, so its
        // declaration has to precede this call.
        if (expectType(entry, path, QStringLiteral("semantics"), Type::Object, false, findings))
            checkSemantics(entry.value(QLatin1String("semantics")).toObject(),
                           memberPath(path, QStringLiteral("semantics")), findings);
    }
}

} // namespace

// Walks the table rather than the object, so findings come in table order whatever the order in
// the JSON. path is the prefix put before each tag name in a finding.
void checkSemantics(const QJsonObject &semantics, const QString &path, Findings &findings)
{
    for (const SemanticKey &key : semanticKeys) {
        // Undefined means the tag is absent, which is fine. An explicit null is not undefined, so
        // it is judged and fails the type test of its kind.
        const QJsonValue value = semantics.value(QLatin1String(key.name));
        if (!value.isUndefined())
            checkSemantic(key, value, memberPath(path, QLatin1String(key.name)), findings);
    }
}

void checkNewerKeys(const PassJson &pass, Findings &findings)
{
    // A semantics value that is absent or not an object becomes an empty object, in which no tag
    // is found.
    checkSemantics(pass.object.value(QLatin1String("semantics")).toObject(), QStringLiteral("semantics"), findings);
    checkNfc(pass.object, findings);
    checkFeaturedActions(pass, findings);
    checkUpcomingEvents(pass.object, findings);
}

} // namespace Zentrin
