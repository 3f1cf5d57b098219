import QtQuick
import ambrel.pkpass

// A section of fields side by side, in the reading order of the application. Each
// field starts from its own width; with fitContent that is all it takes, otherwise
// the fields share what is left of the row. In a row too narrow for all of them, a
// field narrower than an equal share keeps its width and the wider ones share the
// rest equally; a field that is still too narrow shrinks its type down to a floor
// (or wraps, see shrink), and only then elides.
//
// Laid out here rather than by a RowLayout: Qt 6.4's layouts keep pointers to the
// cells a Repeater deletes when the fields change, and lay those out when a
// positioner moves the row before the layout has been polished again.
Item {
    id: row

    property var fields: []
    property color labelColor
    property color valueColor
    property real labelSize: 9
    property real valueSize: 14
    property bool fitContent: false
    // Values shrink to a floor before they wrap to a second line (header and primary
    // fields); otherwise they wrap at their size.
    property bool shrink: true
    // The card's CardValues.
    required property QtObject values

    readonly property int count: fields ? fields.length : 0
    readonly property real spacing: labelSize * 1.5
    readonly property bool rightToLeft: Qt.application.layoutDirection === Qt.RightToLeft
    // The width each cell asks for, in the order of the fields.
    readonly property var naturalWidths: {
        const widths = []
        for (let i = 0; i < cells.count; ++i) {
            const cell = cells.itemAt(i)
            widths.push(cell ? cell.implicitWidth : 0)
        }
        return widths
    }
    readonly property var widths: shareWidth(naturalWidths, width)
    readonly property var offsets: {
        const starts = []
        let x = 0
        for (let i = 0; i < widths.length; ++i) {
            starts.push(x)
            x += widths[i] + spacing
        }
        return starts
    }

    function shareWidth(natural, available) {
        const n = natural.length
        if (n === 0)
            return []
        const room = Math.max(0, available - spacing * (n - 1))
        const total = natural.reduce((sum, w) => sum + w, 0)
        if (total <= room) {
            const extra = fitContent ? 0 : (room - total) / n
            return natural.map(w => w + extra)
        }
        // From the narrowest field up: each keeps its width while it is below an equal
        // share of what the narrower ones left.
        const order = natural.map((w, i) => i).sort((a, b) => natural[a] - natural[b])
        const shared = new Array(n)
        let left = room
        for (let k = 0; k < n; ++k) {
            const fair = left / (n - k)
            const i = order[k]
            shared[i] = Math.min(natural[i], fair)
            left -= shared[i]
        }
        return shared
    }

    visible: count > 0
    implicitWidth: naturalWidths.reduce((sum, w) => sum + w, 0) + spacing * Math.max(0, naturalWidths.length - 1)
    implicitHeight: {
        let tallest = 0
        for (let i = 0; i < cells.count; ++i) {
            const cell = cells.itemAt(i)
            tallest = Math.max(tallest, cell ? cell.implicitHeight : 0)
        }
        return tallest
    }

    Repeater {
        id: cells
        model: row.fields
        delegate: FieldCell {
            required property var modelData
            required property int index
            readonly property real start: index < row.offsets.length ? row.offsets[index] : 0
            entry: modelData
            values: row.values
            width: index < row.widths.length ? row.widths[index] : 0
            height: implicitHeight
            x: row.rightToLeft ? row.width - start - width : start
            labelColor: row.labelColor
            valueColor: row.valueColor
            labelSize: row.labelSize
            valueSize: row.valueSize
            fit: row.shrink
            valueText: row.values.text(modelData)
        }
    }
}
