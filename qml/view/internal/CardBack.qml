import QtQuick
import ambrel.pkpass
import ambrel.pkpass.view

// The back of a card: the back fields and additional information fields one under
// the other, with their links. The card
// grows to hold them; when the application gives the card a fixed height, they scroll.
Rectangle {
    id: back

    required property Item card
    required property QtObject values
    readonly property real u: card.unit
    readonly property real padding: 14 * u
    // The back fields, then the newer section of additional information (the poster's,
    // behind the poster face).
    readonly property var fields: CardSections.backSide(card.pass)

    color: card.backgroundColor
    radius: card.cornerRadius
    clip: true
    implicitHeight: fields.implicitHeight + 2 * padding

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
                text: back.values.organizationName(back.card.pass)
                textFormat: Text.PlainText
                color: back.card.foregroundColor
                font.pixelSize: 16 * back.u
                font.bold: true
                horizontalAlignment: Qt.application.layoutDirection === Qt.RightToLeft ? Text.AlignRight : Text.AlignLeft
                wrapMode: Text.Wrap
            }

            Repeater {
                model: back.fields.length
                delegate: Column {
                    required property int index
                    readonly property var modelData: back.fields[index]
                    width: fields.width
                    spacing: 10 * back.u

                    Rectangle {
                        width: parent.width
                        height: Math.max(1, back.u)
                        color: back.card.labelColor
                        opacity: 0.4
                    }
                    FieldCell {
                        id: cell
                        width: parent.width
                        values: back.values
                        entry: parent.modelData
                        valueText: back.values.text(parent.modelData)
                        valueLinks: back.values.links(parent.modelData, cell.valueText)
                        wrap: true
                        labelColor: back.card.labelColor
                        valueColor: back.card.foregroundColor
                        linkColor: back.card.foregroundColor
                        labelSize: 10 * back.u
                        valueSize: 13 * back.u
                    }
                }
            }
        }
    }
}
