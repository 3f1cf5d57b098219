/*
 * Defines the rules a finding can refer to, each a constant with its code, severity and certainty.
 * The checks name a constant when they add a finding, and the array after the constants lists
 * their addresses so that code can walk over them. A compile-time test does just that and stops
 * the build when an unconfirmed rule is an error. A new rule therefore needs two steps, its
 * definition and its entry in the array, because the test does not see a constant that is not
 * listed.
 */
#ifndef ZENTRIN_VALIDATE_RULES_P_H
#define ZENTRIN_VALIDATE_RULES_P_H

#include <zentrin/validationfinding.h>

#include <iterator>

namespace Zentrin {

// How sure the format's reference is of a rule. Only a rule the reference states
// (or one that follows from another standard) may refuse a pass: what one source alone
// says, or what the sources disagree on, is a warning at most.
enum class Certainty {
    Reference, // stated by the reference
    Standard, // follows from ZIP, PNG, X.509, the symbologies, WCAG, ISO 4217 or our own bounds
    Unconfirmed, // one source only, or the sources disagree
};

// Filled by position in the braces below, so moving a member would mean moving its value in each
// rule.
struct Rule
{
    // This text, not the constant's name, goes into the finding that validateFile builds, so
    // changing it changes what readers of a report may match on.
    const char *code;
    ValidationFinding::Severity severity;
    // Read by the compile-time test below; validateFile puts the code and the severity into its
    // finding, but not this.
    Certainty certainty;
};

namespace Rules {
using S = ValidationFinding::Severity;
using C = Certainty;
// clang-format off
// The package
inline constexpr Rule PackageUnreadable      { "package-unreadable", S::Error, C::Standard };
// An error, yet validation goes on with this reader's own view of the archive.
inline constexpr Rule PackageAmbiguous       { "package-ambiguous", S::Error, C::Standard };
inline constexpr Rule PackageIsBundle        { "package-is-bundle", S::Error, C::Reference };
// This and the next three failures to load pass.json let validation go on to the pictures,
// catalogs and signature.
inline constexpr Rule PassJsonMissing        { "pass-json-missing", S::Error, C::Reference };
inline constexpr Rule PassJsonUnreadable     { "pass-json-unreadable", S::Error, C::Standard };
inline constexpr Rule PassJsonTooLarge       { "pass-json-too-large", S::Error, C::Standard };
inline constexpr Rule PassJsonInvalid        { "pass-json-invalid", S::Error, C::Reference };
// Needs a load that worked, while PassJsonInvalid needs one that failed, so a report holds at most
// one of the two.
inline constexpr Rule PassJsonRepaired       { "pass-json-repaired", S::Warning, C::Unconfirmed };
inline constexpr Rule PassJsonByteOrderMark  { "pass-json-byte-order-mark", S::Warning, C::Unconfirmed };
// Keys and their types
inline constexpr Rule FormatVersion          { "format-version", S::Error, C::Reference };
inline constexpr Rule KeyMissing             { "key-missing", S::Error, C::Reference };
// Also serves for list entries of the wrong type, such as a number in relevantDates where an
// object is expected.
inline constexpr Rule ValueType              { "value-type", S::Error, C::Reference };
inline constexpr Rule ValueUnknown           { "value-unknown", S::Warning, C::Reference };
// Certainty does not force severity upwards: the build test only keeps Unconfirmed from being an
// error, so a rule the reference states may still be mere information.
inline constexpr Rule KeyUnknown             { "key-unknown", S::Info, C::Reference };
inline constexpr Rule PassTypeIdentifierForm { "pass-type-identifier-form", S::Warning, C::Reference };
inline constexpr Rule StyleMissing           { "style-missing", S::Error, C::Reference };
inline constexpr Rule StyleSeveral           { "style-several", S::Error, C::Reference };
inline constexpr Rule TransitType            { "transit-type", S::Error, C::Reference };
// Fields
inline constexpr Rule FieldKeyDuplicate      { "field-key-duplicate", S::Error, C::Reference };
inline constexpr Rule FieldValueType         { "field-value-type", S::Error, C::Reference };
inline constexpr Rule FieldDateInvalid       { "field-date-invalid", S::Warning, C::Reference };
inline constexpr Rule TextAlignmentIgnored   { "text-alignment-ignored", S::Warning, C::Reference };
inline constexpr Rule ChangeMessageFormat    { "change-message-format", S::Warning, C::Reference };
inline constexpr Rule CurrencyUnknown        { "currency-unknown", S::Warning, C::Standard };
inline constexpr Rule CurrencyMisused        { "currency-misused", S::Warning, C::Reference };
inline constexpr Rule FieldDisplayLimit      { "field-display-limit", S::Warning, C::Unconfirmed };
// Dates anywhere
inline constexpr Rule DateInvalid            { "date-invalid", S::Error, C::Reference };
inline constexpr Rule DateLenient            { "date-lenient", S::Warning, C::Unconfirmed };
// Colours
inline constexpr Rule ColorHex               { "color-hex", S::Warning, C::Unconfirmed };
inline constexpr Rule ColorInvalid           { "color-invalid", S::Warning, C::Reference };
inline constexpr Rule ColorContrast          { "color-contrast", S::Warning, C::Standard };
// Barcodes
inline constexpr Rule BarcodeFormatUnknown   { "barcode-format-unknown", S::Error, C::Reference };
inline constexpr Rule BarcodeLegacyFormat    { "barcode-legacy-format", S::Error, C::Reference };
inline constexpr Rule BarcodeEncodingUnknown { "barcode-encoding-unknown", S::Error, C::Reference };
inline constexpr Rule BarcodeUnencodable     { "barcode-message-unencodable", S::Warning, C::Unconfirmed };
inline constexpr Rule BarcodeSymbologyContent{ "barcode-symbology-content", S::Error, C::Standard };
// Pictures
inline constexpr Rule IconMissing            { "icon-missing", S::Error, C::Reference };
inline constexpr Rule ImageUndecodable       { "image-undecodable", S::Error, C::Reference };
inline constexpr Rule ImageSize              { "image-size", S::Warning, C::Unconfirmed };
inline constexpr Rule ImageDensityMissing    { "image-density-missing", S::Info, C::Reference };
// Catalogs
inline constexpr Rule StringsSyntax          { "strings-syntax", S::Error, C::Reference };
inline constexpr Rule StringsKeyMissing      { "strings-key-missing", S::Warning, C::Reference };
inline constexpr Rule StringsKeysDiffer      { "strings-keys-differ", S::Warning, C::Reference };
// Relevance and places
inline constexpr Rule RelevantDateInterval   { "relevant-date-interval", S::Error, C::Reference };
// An interval with a missing bound or a reversed order falls under RelevantDateInterval instead;
// one entry gets at most one of the two.
inline constexpr Rule RelevantDateSpan       { "relevant-date-span", S::Warning, C::Unconfirmed };
inline constexpr Rule LocationsTooMany       { "locations-too-many", S::Warning, C::Reference };
inline constexpr Rule BeaconsTooMany         { "beacons-too-many", S::Warning, C::Reference };
inline constexpr Rule LocationInvalid        { "location-invalid", S::Error, C::Standard };
// Covers both a value that is not a number and a number that is 0 or less.
inline constexpr Rule MaxDistance            { "max-distance", S::Warning, C::Unconfirmed };
inline constexpr Rule BeaconUuid             { "beacon-uuid", S::Error, C::Reference };
inline constexpr Rule BeaconNumber           { "beacon-number", S::Warning, C::Reference };
// Web service
inline constexpr Rule WebServiceHttp         { "web-service-http", S::Warning, C::Reference };
inline constexpr Rule WebServiceUrl          { "web-service-url", S::Error, C::Reference };
inline constexpr Rule WebServiceUrlMissing   { "web-service-url-missing", S::Warning, C::Reference };
inline constexpr Rule TokenMissing           { "authentication-token-missing", S::Error, C::Reference };
inline constexpr Rule TokenShort             { "authentication-token-short", S::Error, C::Reference };
// Signature
inline constexpr Rule SignatureMissing       { "signature-missing", S::Error, C::Reference };
// Ends the signature checks, as SignatureMissing does, so the identifiers and certificates are not
// judged.
inline constexpr Rule SignatureMalformed     { "signature-malformed", S::Error, C::Reference };
// The fallback for a tampered package in which no file could be named; otherwise each file with a
// problem gets its own ManifestMismatch.
inline constexpr Rule SignatureMismatch      { "signature-mismatch", S::Error, C::Reference };
inline constexpr Rule ManifestMismatch       { "manifest-mismatch", S::Error, C::Reference };
inline constexpr Rule SignatureUntrusted     { "signature-untrusted", S::Error, C::Reference };
// Takes the place of SignatureUntrusted when no trust anchors were given.
inline constexpr Rule SignatureChainUnchecked{ "signature-chain-unchecked", S::Info, C::Reference };
// Can occur twice in one report, once for the pass type identifier and once for the team
// identifier.
inline constexpr Rule SignerIdentifier       { "signer-identifier-mismatch", S::Error, C::Reference };
// Excludes CertificateExpired for the same certificate, which is then not judged at the present
// time as well.
inline constexpr Rule CertificateAtSigning   { "certificate-invalid-at-signing", S::Error, C::Standard };
// Also used for a certificate that is not valid yet, or whose period cannot be read, when it is
// judged as of now.
inline constexpr Rule CertificateExpired     { "certificate-expired", S::Warning, C::Standard };
inline constexpr Rule SigningTimeFuture      { "signing-time-future", S::Warning, C::Standard };
inline constexpr Rule SigningTimeMissing     { "signing-time-missing", S::Info, C::Unconfirmed };
// Newer keys
inline constexpr Rule SemanticType           { "semantic-type", S::Warning, C::Reference };
inline constexpr Rule NfcMessageLength       { "nfc-message-length", S::Warning, C::Reference };
inline constexpr Rule NfcKeyForm             { "nfc-key-form", S::Warning, C::Unconfirmed };
inline constexpr Rule FeaturedActionInvalid  { "featured-action-invalid", S::Warning, C::Unconfirmed };
inline constexpr Rule FeaturedActionsTooMany { "featured-actions-too-many", S::Warning, C::Unconfirmed };
inline constexpr Rule UpcomingEventDuplicate { "upcoming-event-duplicate", S::Error, C::Reference };
// The report itself
inline constexpr Rule FindingsTruncated      { "findings-truncated", S::Info, C::Standard };
// clang-format on

inline constexpr const Rule *all[] = {
    &PackageUnreadable,
    &PackageAmbiguous,
    &PackageIsBundle,
    &PassJsonMissing,
    &PassJsonUnreadable,
    &PassJsonTooLarge,
    &PassJsonInvalid,
    &PassJsonRepaired,
    &PassJsonByteOrderMark,
    &FormatVersion,
    &KeyMissing,
    &ValueType,
    &ValueUnknown,
    &KeyUnknown,
    &PassTypeIdentifierForm,
    &StyleMissing,
    &StyleSeveral,
    &TransitType,
    &FieldKeyDuplicate,
    &FieldValueType,
    &FieldDateInvalid,
    &TextAlignmentIgnored,
    &ChangeMessageFormat,
    &CurrencyUnknown,
    &CurrencyMisused,
    &FieldDisplayLimit,
    &DateInvalid,
    &DateLenient,
    &ColorHex,
    &ColorInvalid,
    &ColorContrast,
    &BarcodeFormatUnknown,
    &BarcodeLegacyFormat,
    &BarcodeEncodingUnknown,
    &BarcodeUnencodable,
    &BarcodeSymbologyContent,
    &IconMissing,
    &ImageUndecodable,
    &ImageSize,
    &ImageDensityMissing,
    &StringsSyntax,
    &StringsKeyMissing,
    &StringsKeysDiffer,
    &RelevantDateInterval,
    &RelevantDateSpan,
    &LocationsTooMany,
    &BeaconsTooMany,
    &LocationInvalid,
    &MaxDistance,
    &BeaconUuid,
    &BeaconNumber,
    &WebServiceHttp,
    &WebServiceUrl,
    &WebServiceUrlMissing,
    &TokenMissing,
    &TokenShort,
    &SignatureMissing,
    &SignatureMalformed,
    &SignatureMismatch,
    &ManifestMismatch,
    &SignatureUntrusted,
    &SignatureChainUnchecked,
    &SignerIdentifier,
    &CertificateAtSigning,
    &CertificateExpired,
    &SigningTimeFuture,
    &SigningTimeMissing,
    &SemanticType,
    &NfcMessageLength,
    &NfcKeyForm,
    &FeaturedActionInvalid,
    &FeaturedActionsTooMany,
    &UpcomingEventDuplicate,
    &FindingsTruncated,
};

// Walks the array and gives false at the first rule that is both Unconfirmed and an error.
// PassJsonRepaired passes as an unconfirmed warning and PassJsonMissing as an error the reference
// states; raising PassJsonRepaired to S::Error would make the result false.
constexpr bool unconfirmedRulesAreNoErrors()
{
    for (const Rule *rule : all) {
        if (rule->certainty == C::Unconfirmed && rule->severity == S::Error)
            return false;
    }
    return true;
}
// Evaluated while compiling each source file that includes this header, so it costs nothing at run
// time.
static_assert(unconfirmedRulesAreNoErrors(), "a rule that the reference does not confirm may not refuse a pass");

} // namespace Rules

} // namespace Zentrin

#endif
