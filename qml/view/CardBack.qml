import QtQuick
import ambrel.pkpass

// The back of a card: the back fields one under the other, scrolling when they are
// more than the card holds.
Rectangle {
    id: back

    required property Item card
    readonly property real u: card.unit
    readonly property real padding: 14 * u

    color: card.backgroundColor
    radius: card.cornerRadius
    clip: true

    Flickable {
        anchors.fill: parent
        anchors.margins: back.padding
        contentHeight: fields.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        Column {
            id: fields
            width: parent.width
            spacing: 10 * back.u

            Text {
                objectName: "organizationName"
                width: parent.width
                text: back.card.pass ? back.card.pass.organizationName : ""
                color: back.card.foregroundColor
                font.pixelSize: 16 * back.u
                font.bold: true
                horizontalAlignment: Qt.application.layoutDirection === Qt.RightToLeft ? Text.AlignRight : Text.AlignLeft
                elide: Text.ElideRight
            }

            Repeater {
                model: back.card.pass ? back.card.pass.backFields : []
                delegate: Column {
                    required property var modelData
                    width: fields.width
                    spacing: 10 * back.u

                    Rectangle {
                        width: parent.width
                        height: Math.max(1, back.u)
                        color: back.card.labelColor
                        opacity: 0.4
                    }
                    FieldCell {
                        width: parent.width
                        entry: parent.modelData
                        wrap: true
                        labelColor: back.card.labelColor
                        valueColor: back.card.foregroundColor
                        labelSize: 10 * back.u
                        valueSize: 13 * back.u
                    }
                }
            }
        }
    }
}
