import QtQuick
import ambrel.pkpass

// One field: its label above its value, both aligned as the field asks.
Item {
    id: cell

    property field entry
    property color labelColor
    property color valueColor
    property real labelSize: 9
    property real valueSize: 14
    // Wrap long values instead of eliding them (the back of the card).
    property bool wrap: false
    // Shrink the value's type, down to half, rather than elide it.
    property bool fitValue: false

    readonly property int alignment: entry.textAlignment & (Qt.AlignLeft | Qt.AlignRight | Qt.AlignHCenter)

    objectName: "field-" + entry.key
    implicitWidth: Math.max(label.implicitWidth, value.implicitWidth)
    implicitHeight: label.implicitHeight + value.implicitHeight

    Text {
        id: label
        objectName: "label-" + cell.entry.key
        width: cell.width
        text: cell.entry.label
        visible: text.length > 0
        height: visible ? implicitHeight : 0
        color: cell.labelColor
        font.pixelSize: cell.labelSize
        font.capitalization: Font.AllUppercase
        font.letterSpacing: cell.labelSize * 0.04
        horizontalAlignment: cell.alignment
        elide: Text.ElideRight
    }

    Text {
        id: value
        objectName: "value-" + cell.entry.key
        y: label.height
        width: cell.width
        text: cell.entry.valueDisplayString
        color: cell.valueColor
        font.pixelSize: cell.valueSize
        horizontalAlignment: cell.alignment
        fontSizeMode: cell.fitValue ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: Math.max(1, cell.valueSize / 2)
        wrapMode: cell.wrap ? Text.Wrap : Text.NoWrap
        elide: cell.wrap ? Text.ElideNone : Text.ElideRight
    }
}
