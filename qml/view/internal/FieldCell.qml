import QtQuick
import ambrel.pkpass
import ambrel.pkpass.view

// One field: its label above its value, both aligned as the field asks. Texts are
// plain text: markup in a pass is shown as written.
//
// A value too wide for its cell shrinks (with fit, and always for a date or time) down
// to a floor, then wraps to a second line, and only then elides: a date keeps its time
// and AM/PM while two lines hold them. On the back (wrap) values take every line they need.
Item {
    id: cell

    property field entry
    property color labelColor
    property color valueColor
    property color linkColor: valueColor
    property real labelSize: 9
    property real valueSize: 14
    // The card's CardValues.
    required property QtObject values
    // The value as shown, as plain text.
    property string valueText
    // When not empty, the value as rich text that holds nothing but escaped text and
    // links (the formatter's form); shown instead of valueText, its links clickable.
    property string valueLinks: ""
    // Wrap long values instead of eliding them (the back of the card).
    property bool wrap: false
    // Shrink label and value, down to a floor, before they wrap or elide.
    property bool fit: false
    // Lines a label may take before it elides.
    property int labelLines: 1
    // An alignment that wins over the field's own, or 0.
    property int forcedAlignment: 0
    // Set by cells that share their type (origin and destination): the sizes that
    // label and value are drawn at and the height the label takes, or 0 for their own.
    property real sharedValueSize: 0
    property real sharedLabelSize: 0
    property real sharedLabelHeight: 0

    readonly property int alignment: forcedAlignment !== 0
                                     ? forcedAlignment
                                     : entry.textAlignment & (Qt.AlignLeft | Qt.AlignRight | Qt.AlignHCenter)
    readonly property real labelFloor: labelSize * 0.75
    readonly property real valueFloor: valueSize * 0.5
    readonly property bool isDate: entry.value instanceof Date
    readonly property bool shrinks: (fit || isDate) && !wrap && sharedValueSize <= 0
    // The widths of label and value at their full size on one line.
    readonly property real labelNaturalWidth: labelMetrics.advanceWidth
    readonly property real valueNaturalWidth: valueMetrics.advanceWidth
    // Whether the value fits on one line once shrunk to its floor.
    readonly property bool fitsAtFloor: valueMetrics.advanceWidth * valueFloor / valueSize <= width
    readonly property bool twoLines: !wrap && sharedValueSize <= 0 && (!shrinks || !fitsAtFloor)
    // Where the texts are drawn inside the cell, for the checks that nothing overlaps.
    readonly property Text labelItem: label
    readonly property Text valueItem: value

    objectName: "field-" + entry.key
    // Label and value are one text for assistive technology; links are their own.
    Accessible.role: Accessible.StaticText
    Accessible.name: {
        const shown = value.linked ? values.plainOf(cell.valueLinks) : cell.valueText
        return label.text.length > 0 ? label.text + ": " + shown : shown
    }
    // From the texts at full size, not from the items, whose size follows the width.
    implicitWidth: Math.ceil(Math.max(labelNaturalWidth, valueNaturalWidth))
    implicitHeight: label.height + value.implicitHeight

    TextMetrics {
        id: labelMetrics
        font.family: Qt.application.font.family
        font.pixelSize: cell.labelSize
        font.letterSpacing: cell.labelSize * 0.04
        // The metrics do not apply the font's capitalization.
        text: label.text.toUpperCase()
    }
    FontMetrics {
        id: labelLine
        font.family: Qt.application.font.family
        font.pixelSize: cell.labelSize
    }
    TextMetrics {
        id: valueMetrics
        font.family: Qt.application.font.family
        font.pixelSize: cell.valueSize
        text: cell.valueText
    }

    Text {
        id: label
        objectName: "label-" + cell.entry.key
        width: cell.width
        text: CardText.label(cell.entry)
        textFormat: Text.PlainText
        visible: text.length > 0
        // One line of the label's full size unless it wraps: a height that follows the
        // shrunk type would change while the cell's width is shared out.
        height: cell.sharedLabelHeight > 0 ? cell.sharedLabelHeight
                                           : !visible ? 0 : cell.wrap ? implicitHeight : Math.ceil(labelLine.height)
        color: cell.labelColor
        font.pixelSize: cell.sharedLabelSize > 0 ? cell.sharedLabelSize : cell.labelSize
        font.capitalization: Font.AllUppercase
        font.letterSpacing: cell.labelSize * 0.04
        horizontalAlignment: cell.alignment
        // The last lines of labels of different heights stand on one line.
        verticalAlignment: cell.sharedLabelHeight > 0 ? Text.AlignBottom : Text.AlignTop
        fontSizeMode: cell.fit && cell.sharedLabelSize <= 0 ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: Math.max(1, cell.labelFloor)
        wrapMode: cell.wrap || cell.labelLines > 1 ? Text.Wrap : Text.NoWrap
        maximumLineCount: cell.wrap ? 1000 : cell.labelLines
        elide: cell.wrap ? Text.ElideNone : Text.ElideRight
        Accessible.ignored: true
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
        font.pixelSize: cell.sharedValueSize > 0 ? cell.sharedValueSize
                                                 : cell.shrinks && !cell.fitsAtFloor ? cell.valueFloor : cell.valueSize
        horizontalAlignment: cell.alignment
        // A shrunk value stays on the middle of its line, where the transit mark is.
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: cell.shrinks && cell.fitsAtFloor ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: Math.max(1, cell.valueFloor)
        wrapMode: cell.wrap || cell.twoLines ? Text.Wrap : Text.NoWrap
        maximumLineCount: cell.wrap ? 1000 : cell.twoLines ? 2 : 1
        elide: cell.wrap ? Text.ElideNone : Text.ElideRight
        // Opened by the desktop's handler; the formatter lets only web, mail and phone links through.
        onLinkActivated: link => Qt.openUrlExternally(link)

        Accessible.ignored: true

        HoverHandler {
            enabled: value.linked
            cursorShape: value.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }

    // Each link of the value, reached with Tab and opened with Enter or Space, and
    // named for assistive technology by its text. They lie over the value, which shows
    // a frame while one of them has the focus.
    Repeater {
        model: value.linked ? cell.values.linksOf(cell.valueLinks) : []
        delegate: Item {
            id: link
            required property var modelData
            objectName: "link-" + cell.entry.key
            x: value.x
            y: value.y
            width: value.width
            height: value.height
            activeFocusOnTab: true
            Accessible.role: Accessible.Link
            Accessible.name: modelData.text
            Accessible.focusable: true
            Accessible.onPressAction: open()
            Keys.onReturnPressed: open()
            Keys.onEnterPressed: open()
            Keys.onSpacePressed: open()

            function open() {
                Qt.openUrlExternally(modelData.href)
            }

            Rectangle {
                anchors.fill: parent
                anchors.margins: -2
                visible: link.activeFocus
                color: "transparent"
                border.color: cell.linkColor
                border.width: 1
                radius: 2
            }
        }
    }
}
