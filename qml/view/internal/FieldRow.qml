import QtQuick
import QtQuick.Layouts
import ambrel.pkpass

// A section of fields side by side, in the reading order of the application. Each
// field starts from its own width; with fitContent that is all it takes, otherwise
// the fields share what is left of the row; a field that is still too narrow shrinks
// its type down to a floor, and only then elides.
RowLayout {
    id: row

    property var fields: []
    property color labelColor
    property color valueColor
    property real labelSize: 9
    property real valueSize: 14
    property bool fitContent: false
    // The card's CardValues.
    required property QtObject values

    readonly property int count: fields ? fields.length : 0

    layoutDirection: Qt.application.layoutDirection
    visible: count > 0
    spacing: labelSize * 1.5

    Repeater {
        model: row.fields
        delegate: FieldCell {
            required property var modelData
            entry: modelData
            Layout.fillWidth: !row.fitContent
            Layout.preferredWidth: implicitWidth
            // Every field keeps at least its share of a full row.
            Layout.minimumWidth: Math.min(implicitWidth, (row.width - row.spacing * (row.count - 1)) / Math.max(1, row.count))
            Layout.alignment: Qt.AlignTop
            labelColor: row.labelColor
            valueColor: row.valueColor
            labelSize: row.labelSize
            valueSize: row.valueSize
            fit: true
            valueText: row.values.text(modelData)
        }
    }
}
