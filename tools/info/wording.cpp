/*
 * Translates the summary's fixed phrases between English, the language they are written in by
 * callers, and German. A call to wording first asks germanFirst which language applies, then
 * searches the table for the English text and returns its German partner. germanFirst remembers
 * its answer together with the locale it belongs to, and leaves the decision itself to
 * germanFirstIn. A phrase that isn't in the table comes back in English.
 */
#include "wording.h"

#include <QLocale>
#include <QStringList>

#include <cstring>

namespace {

// One translation pair. The English text is the lookup key, so changing it here without changing
// the callers silently loses the translation.
struct Phrase
{
    const char *english;
    const char *german; // UTF-8
};

// Keys are matched exactly, with case, punctuation and spaces: "Voided" and "voided" are separate
// entries, and " major %1" begins with a space that belongs to the key. Both sides of a pair need
// the same "%1" and "%2" markers, since the caller fills them in whichever language is returned.
// Some keys are built at run time: spoken in verification.cpp turns "NotInManifest" into "not in
// manifest", which is found here as "nicht im Manifest". A new enumerator shown that way therefore
// needs an entry too.
const Phrase phrases[] = {
    { "Type", "Art" },
    { "Organization", "Organisation" },
    { "Description", "Beschreibung" },
    { "Serial number", "Seriennummer" },
    { "Pass type ID", "Passtyp-ID" },
    { "Grouping ID", "Gruppen-ID" },
    { "Relevant date", "Relevantes Datum" },
    { "Expires", "Gültig bis" },
    { "Voided", "Entwertet" },
    { "Colours", "Farben" },
    { "Logo text", "Logotext" },
    { "Header fields", "Kopffelder" },
    { "Primary fields", "Hauptfelder" },
    { "Secondary fields", "Nebenfelder" },
    { "Auxiliary fields", "Zusatzfelder" },
    { "Back fields", "Rückseitenfelder" },
    { "on change", "bei Änderung" },
    { "Barcodes", "Barcodes" },
    { "shown as", "angezeigt als" },
    { "Locations", "Orte" },
    { "Locations (relevant within %1 m)", "Orte (relevant im Umkreis von %1 m)" },
    { "%1 m high", "%1 m hoch" },
    { "Images", "Bilder" },
    { "(unreadable)", "(unlesbar)" },
    { "Catalog", "Katalog" },
    { "none in the package", "keiner im Paket" },
    { "none used", "keiner verwendet" },
    { "%1 (packaged: %2)", "%1 (im Paket: %2)" },
    { "Update URL", "Update-URL" },
    { "Update", "Update" },
    { "updated", "aktualisiert" },
    { "not modified", "unverändert" },
    { "no web service", "kein Webdienst" },
    { "not authorized", "nicht berechtigt" },
    { "gone", "nicht mehr vorhanden" },
    { "failed", "fehlgeschlagen" },
    { "Last modified", "Zuletzt geändert" },
    { "Try again at", "Erneut versuchen um" },
    { "Changes", "Änderungen" },
    { "added: %1", "hinzugefügt: %1" },
    { "removed (was %1)", "entfernt (war %1)" },
    { "message", "Meldung" },
    { "Applied", "Übernommen" },
    { "file replaced", "Datei ersetzt" },
    { "not applied: %1", "nicht übernommen: %1" },
    { "bundles are left as they are", "Sammlungen bleiben, wie sie sind" },
    { "Auth token", "Auth-Token" },
    { "present (not shown)", "vorhanden (nicht gezeigt)" },
    { "background", "Hintergrund" },
    { "foreground", "Vordergrund" },
    { "label", "Beschriftung" },
    { "none", "keine" },
    { "yes", "ja" },
    { "no", "nein" },
    { "Boarding pass", "Bordkarte" },
    { "Coupon", "Gutschein" },
    { "Event ticket", "Eintrittskarte" },
    { "Generic pass", "Allgemeiner Pass" },
    { "Store card", "Kundenkarte" },
    { "air", "Flug" },
    { "boat", "Schiff" },
    { "bus", "Bus" },
    { "train", "Zug" },
    { "generic", "allgemein" },
    { "Verification", "Prüfung" },
    { "Signer", "Unterzeichner" },
    { "Signed at", "Signiert am" },
    { "Certificates at", "Zertifikate zum" },
    { "Files", "Dateien" },
    { "verified", "verifiziert" },
    { "untrusted", "nicht vertrauenswürdig" },
    { "self-signed", "selbst signiert" },
    { "identifier mismatch", "Kennungen passen nicht" },
    { "tampered", "verändert" },
    { "unsigned", "nicht signiert" },
    { "malformed", "unlesbar" },
    { "matching", "passt" },
    { "modified", "verändert" },
    { "not in manifest", "nicht im Manifest" },
    { "not in archive", "fehlt im Archiv" },
    { "unreadable", "unlesbar" },
    { "unchecked", "nicht geprüft" },
    // What current passes carry beyond the specified keys.
    { "Additional info fields", "Weitere Angaben" },
    { "Footer fields", "Fußzeilenfelder" },
    { "Layout", "Layout" },
    { "Poster Generic", "Poster (allgemein)" },
    { "poster event ticket", "Poster-Eintrittskarte" },
    { "classic", "klassisch" },
    { "Poster header fields", "Poster: Kopffelder" },
    { "Poster primary fields", "Poster: Hauptfelder" },
    { "Poster secondary fields", "Poster: Nebenfelder" },
    { "Poster auxiliary fields", "Poster: Zusatzfelder" },
    { "Poster back fields", "Poster: Rückseitenfelder" },
    { "Poster additional info fields", "Poster: weitere Angaben" },
    { "Poster footer fields", "Poster: Fußzeilenfelder" },
    { "style", "Stil" },
    { "attributed", "mit Links" },
    { "tags", "Merkmale" },
    { "date %1, time %2", "Datum %1, Zeit %2" },
    { "relative", "relativ" },
    { "in its own zone", "in eigener Zeitzone" },
    { "number %1", "Zahl %1" },
    { "detects %1", "erkennt %1" },
    { "nothing", "nichts" },
    { "row %1", "Zeile %1" },
    { "%1 to %2", "%1 bis %2" },
    { "Relevant dates", "Relevante Zeiten" },
    { "Beacons", "Beacons" },
    { " major %1", " Major %1" },
    { " minor %1", " Minor %1" },
    { "NFC", "NFC" },
    { "public key", "öffentlicher Schlüssel" },
    { "authentication", "Authentifizierung" },
    { "required", "verlangt" },
    { "not required", "nicht verlangt" },
    { "Semantic tags", "Semantische Merkmale" },
    { "Links", "Links" },
    { "Style schemes", "Layouts" },
    { "Footer colour", "Fußzeilenfarbe" },
    { "Strip colour", "Streifenfarbe" },
    { "Automatic colours", "Automatische Farben" },
    { "Header darkening off", "Kopf ohne Abdunklung" },
    { "Strip shine off", "Streifen ohne Glanz" },
    { "Event logo text", "Logotext (Event)" },
    { "Upcoming events", "Weitere Termine" },
    { "date to be announced", "Datum folgt" },
    { "Featured actions", "Aktionen" },
    { "place %1", "Ort %1" },
    { "Sign-up", "Anmeldung" },
    { "asks for", "fragt nach" },
    { "terms", "Bedingungen" },
    { "Team ID", "Team-ID" },
    { "App launch URL", "App-Start-URL" },
    { "App Store IDs", "App-Store-IDs" },
    { "Event guide apps", "Apps im Eventführer" },
    { "Sharing prohibited", "Teilen verboten" },
    { "User info", "Benutzerdaten" },
    { "not given", "nicht angegeben" },
    // Relevance at a moment and a position.
    { "Relevant now", "Jetzt relevant" },
    { "in a relevant interval", "in einem relevanten Zeitraum" },
    { "around its relevant date", "um sein relevantes Datum" },
    { "around its event", "um seine Veranstaltung" },
    { "around its departure", "um seine Abfahrt" },
    { "near one of its places", "nahe einem seiner Orte" },
    { "expired", "abgelaufen" },
    { "voided", "entwertet" },
    { "until", "bis" },
    { "next change", "nächste Änderung" },
    { "place", "Ort" },
    { "%1 (%2 m away)", "%1 (%2 m entfernt)" },
    { "Service moved", "Dienst verlegt" },
    { "verified against the trust anchors", "gegen die Vertrauensanker geprüft" },
    { "allowed by --allow-service-move", "erlaubt durch --allow-service-move" },
};

// Walks the user-interface languages in order of preference and stops at the first that is German
// or English; other languages are passed over. The list "fr", "de-AT", "en" gives true, "fr",
// "en-GB", "de" gives false.
bool germanFirstIn(const QLocale &locale)
{
    for (const QString &tag : locale.uiLanguages()) {
        // The tag is copied because replace changes its string in place. Both separators are
        // accepted: "de_AT" becomes "de-AT", and its first section is "de". Comparing the whole
        // section keeps a longer language code that merely starts with "de" from matching.
        const QString language = QString(tag).replace(u'_', u'-').section(u'-', 0, 0);
        if (language == QLatin1String("de"))
            return true;
        if (language == QLatin1String("en"))
            return false;
    }
    // With neither language in the list, or an empty list, English is used.
    return false;
}

// Asked for every label of every pass: the answer is kept for the default locale it
// was found for, and found again when that changes.
bool germanFirst()
{
    // The order of these two matters: answeredFor takes the default locale at the first call, and
    // answer is then worked out from it. Both keep their values between calls.
    static QLocale answeredFor;
    static bool answer = germanFirstIn(answeredFor);
    const QLocale current;
    // Locale and answer are replaced together, so the stored answer belongs to the stored locale.
    // While the default stays the same, a call costs one comparison and no walk through the
    // languages.
    if (current != answeredFor) {
        answeredFor = current;
        answer = germanFirstIn(current);
    }
    return answer;
}

} // namespace

// Returns a string of its own, so the caller's buffer may be a temporary, as it is in spoken.
// Markers such as "%1" are still in the result and are left for the caller to fill.
QString wording(const char *english)
{
    if (germanFirst()) {
        for (const Phrase &phrase : phrases) {
            // Compares the characters, not the pointers, because a key built at run time has a
            // different address from the literal in the table. The search is linear and the first
            // match wins, so a second entry with the same English text would have no effect.
            if (std::strcmp(phrase.english, english) == 0)
                return QString::fromUtf8(phrase.german);
        }
    }
    return QString::fromUtf8(english);
}
