import QtQuick
import ambrel.pkpass
import ambrel.pkpass.view

// One field: its label above its value, both aligned as the field asks. Texts are
// plain text: markup in a pass is shown as written.
Item {
    id: cell

    property field entry
    property color labelColor
    property color valueColor
    property color linkColor: valueColor
    property real labelSize: 9
    property real valueSize: 14
    // The value as shown, as plain text.
    property string valueText
    // When not empty, the value as rich text that holds nothing but escaped text and
    // links (the formatter's form); shown instead of valueText, its links clickable.
    property string valueLinks: ""
    // Wrap long values instead of eliding them (the back of the card).
    property bool wrap: false
    // Shrink label and value, down to a floor, before they elide.
    property bool fit: false
    // Lines a label may take before it elides.
    property int labelLines: 1
    // An alignment that wins over the field's own, or 0.
    property int forcedAlignment: 0

    readonly property int alignment: forcedAlignment !== 0
                                     ? forcedAlignment
                                     : entry.textAlignment & (Qt.AlignLeft | Qt.AlignRight | Qt.AlignHCenter)
    readonly property real labelFloor: labelSize * 0.75
    readonly property real valueFloor: valueSize * 0.5
    // Where the texts are drawn inside the cell, for the checks that nothing overlaps.
    readonly property Text labelItem: label
    readonly property Text valueItem: value

    objectName: "field-" + entry.key
    implicitWidth: Math.max(label.implicitWidth, value.implicitWidth)
    implicitHeight: label.height + value.implicitHeight

    Text {
        id: label
        objectName: "label-" + cell.entry.key
        width: cell.width
        text: CardText.label(cell.entry)
        textFormat: Text.PlainText
        visible: text.length > 0
        height: visible ? implicitHeight : 0
        color: cell.labelColor
        font.pixelSize: cell.labelSize
        font.capitalization: Font.AllUppercase
        font.letterSpacing: cell.labelSize * 0.04
        horizontalAlignment: cell.alignment
        fontSizeMode: cell.fit ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: Math.max(1, cell.labelFloor)
        wrapMode: cell.wrap || cell.labelLines > 1 ? Text.Wrap : Text.NoWrap
        maximumLineCount: cell.wrap ? 1000 : cell.labelLines
        elide: cell.wrap ? Text.ElideNone : Text.ElideRight
    }

    Text {
        id: value
        objectName: "value-" + cell.entry.key
        y: label.height
        width: cell.width
        readonly property bool linked: cell.valueLinks.length > 0
        text: linked ? cell.valueLinks : cell.valueText
        textFormat: linked ? Text.StyledText : Text.PlainText
        linkColor: cell.linkColor
        color: cell.valueColor
        font.pixelSize: cell.valueSize
        horizontalAlignment: cell.alignment
        // A shrunk value stays on the middle of its line, where the transit mark is.
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: cell.fit ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: Math.max(1, cell.valueFloor)
        wrapMode: cell.wrap ? Text.Wrap : Text.NoWrap
        elide: cell.wrap ? Text.ElideNone : Text.ElideRight
        // Opened by the desktop's handler; the formatter lets only web, mail and phone links through.
        onLinkActivated: link => Qt.openUrlExternally(link)

        HoverHandler {
            enabled: value.linked
            cursorShape: value.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
