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
    function organizationName(pass) {
        return pass ? (formatter.revision, CardText.cutLabel(formatter.organizationName(pass))) : ""
    }
    function logoText(pass) {
        return pass ? (formatter.revision, CardText.cutLabel(formatter.logoText(pass))) : ""
    }
}
