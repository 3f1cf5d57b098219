import QtQml
import ambrel.pkpass.view

// How the card writes the values of fields, cut at the card's lengths.
QtObject {
    property var locale
    property string timeZone

    // The value as plain text.
    function text(field) {
        return CardText.value(field)
    }
    // The value as rich text with its links, or "" when the value is shown as plain text.
    function links(field) {
        return ""
    }
}
