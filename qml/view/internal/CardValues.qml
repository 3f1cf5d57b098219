import QtQml
import ambrel.pkpass.format
import ambrel.pkpass.view

// How the card writes the texts of its pass: through the formatter, in the card's
// locale and time zone, cut at the card's lengths. Bindings that call these read the
// formatter's revision, so they follow a change of locale or zone.
QtObject {
    id: values

    property var locale
    property string timeZone

    readonly property FieldFormatter formatter: FieldFormatter {
        locale: values.locale
        timeZone: values.timeZone
    }

    // A field's value as plain text.
    function text(field) {
        return formatter.revision, CardText.cutValue(formatter.text(field))
    }
    // A back field's value as escaped rich text with its links, or "" when it has no
    // link and is shown as plain text, its text from text(). A value that holds link
    // markup is read as such markup, also when none of its links is let through. A
    // text that had to be cut is shown as plain text too, cut.
    function links(field, text) {
        if (formatter.revision, text.length >= CardText.maximumValueLength)
            return ""
        const rich = formatter.backRichText(field)
        return rich.indexOf("<a ") >= 0 || /<a\s[^>]*href\s*=/i.test(text) ? rich : ""
    }
    // The card's own text, marked with QT_TRANSLATE_NOOP("PassCard", ...), in the locale's language.
    function tr(text) {
        return CardTranslations.translate("PassCard", text, locale)
    }
    // The links of the formatter's rich text, each as { href, text }: its markup is
    // nothing but "a" and "br" elements and the five escapes.
    function linksOf(rich) {
        const found = []
        const anchor = /<a href="([^"]*)">([\s\S]*?)<\/a>/g
        let match
        while ((match = anchor.exec(rich)) !== null)
            found.push({ href: unescaped(match[1]), text: plainOf(match[2]) })
        return found
    }
    // The text of the formatter's rich text.
    function plainOf(rich) {
        return unescaped(rich.replace(/<br>/g, "\n").replace(/<[^>]*>/g, ""))
    }
    function unescaped(text) {
        return text.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, "\"")
                   .replace(/&#39;/g, "'").replace(/&amp;/g, "&")
    }
    function organizationName(pass) {
        return pass ? (formatter.revision, CardText.cutLabel(formatter.organizationName(pass))) : ""
    }
    function description(pass) {
        return pass ? (formatter.revision, CardText.cutLabel(formatter.description(pass))) : ""
    }
    function logoText(pass) {
        return pass ? (formatter.revision, CardText.cutLabel(formatter.logoText(pass))) : ""
    }
}
