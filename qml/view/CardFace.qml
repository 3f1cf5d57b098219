import QtQuick
import ambrel.pkpass
import ambrel.pkpass.view

// The front of a card. Its rows follow the pass's type: a strip under the header with
// the primary fields on it, origin and destination of a boarding pass, or the primary
// fields beside a thumbnail.
Rectangle {
    id: face

    required property Item card
    readonly property Pass pass: card.pass
    readonly property real u: card.unit
    readonly property real padding: 12 * u
    readonly property int passType: pass ? pass.type : Pass.Generic
    readonly property bool hasStrip: pass !== null && pass.hasStrip && passType !== Pass.BoardingPass
                                     && passType !== Pass.Generic
    readonly property bool hasBackgroundPicture: pass !== null && pass.hasBackground && passType === Pass.EventTicket
                                                 && !hasStrip
    readonly property bool hasThumbnail: pass !== null && pass.hasThumbnail && !hasStrip
                                         && (passType === Pass.Generic || passType === Pass.EventTicket)

    function picture(name) {
        return PassImages.source(pass, name, card.devicePixelRatio)
    }

    color: card.backgroundColor
    radius: card.cornerRadius
    clip: true
    implicitHeight: content.implicitHeight + padding

    CardImage {
        objectName: "background"
        anchors.fill: parent
        visible: face.hasBackgroundPicture && status === Image.Ready
        source: face.hasBackgroundPicture ? face.picture("background") : ""
        fillMode: Image.PreserveAspectCrop
    }

    Column {
        id: content
        width: face.width
        spacing: 8 * face.u

        // Logo, logo text and the header fields at the trailing side.
        Item {
            id: header
            x: face.padding
            width: face.width - 2 * face.padding
            height: Math.max(38 * face.u, headerFields.implicitHeight + face.padding)

            Row {
                id: brand
                y: face.padding
                height: 22 * face.u
                spacing: 6 * face.u
                layoutDirection: Qt.application.layoutDirection
                anchors.left: Qt.application.layoutDirection === Qt.RightToLeft ? undefined : parent.left
                anchors.right: Qt.application.layoutDirection === Qt.RightToLeft ? parent.right : undefined

                CardImage {
                    id: logo
                    objectName: "logo"
                    height: parent.height
                    width: status === Image.Ready ? Math.min(height * implicitWidth / implicitHeight, 110 * face.u) : 0
                    source: face.pass && face.pass.hasLogo ? face.picture("logo") : ""
                    fillMode: Image.PreserveAspectFit
                    visible: status === Image.Ready
                }
                Text {
                    objectName: "logoText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: face.pass ? face.pass.logoText : ""
                    color: face.card.foregroundColor
                    font.pixelSize: 15 * face.u
                    font.bold: true
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10 * face.u
                    elide: Text.ElideRight
                    width: Math.max(0, Math.min(implicitWidth, header.width - headerFields.width - logo.width - brand.spacing * 3))
                }
            }

            FieldRow {
                id: headerFields
                y: face.padding * 0.6
                fitContent: true
                width: Math.min(implicitWidth, header.width * 0.6)
                anchors.right: Qt.application.layoutDirection === Qt.RightToLeft ? undefined : parent.right
                anchors.left: Qt.application.layoutDirection === Qt.RightToLeft ? parent.left : undefined
                fields: face.pass ? face.pass.headerFields : []
                labelColor: face.card.labelColor
                valueColor: face.card.foregroundColor
                labelSize: 9 * face.u
                valueSize: 15 * face.u
            }
        }

        // The strip, edge to edge, with the primary fields over it.
        Item {
            width: face.width
            height: face.width * (face.passType === Pass.EventTicket ? 98 : 123) / 375
            visible: face.hasStrip

            CardImage {
                objectName: "strip"
                anchors.fill: parent
                source: face.hasStrip ? face.picture("strip") : ""
                fillMode: Image.PreserveAspectCrop
                visible: status === Image.Ready
            }
            FieldRow {
                x: face.padding
                anchors.bottom: parent.bottom
                anchors.bottomMargin: face.padding * 0.5
                width: parent.width - 2 * face.padding
                fields: face.hasStrip && face.pass ? face.pass.primaryFields : []
                labelColor: face.card.foregroundColor
                valueColor: face.card.foregroundColor
                labelSize: 11 * face.u
                valueSize: 30 * face.u
                fitValues: true
            }
        }

        // Origin, transit mark and destination of a boarding pass.
        Item {
            x: face.padding
            width: face.width - 2 * face.padding
            height: visible ? boardingPrimary.implicitHeight : 0
            visible: face.passType === Pass.BoardingPass

            FieldRow {
                id: boardingPrimary
                width: parent.width
                fields: face.passType === Pass.BoardingPass && face.pass ? face.pass.primaryFields : []
                labelColor: face.card.labelColor
                valueColor: face.card.foregroundColor
                labelSize: 11 * face.u
                valueSize: 34 * face.u
                fitValues: true
                spacing: 40 * face.u
            }
            Text {
                objectName: "transit"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: boardingPrimary.bottom
                anchors.bottomMargin: 4 * face.u
                visible: boardingPrimary.count === 2
                text: face.pass && face.pass.transitType === BoardingPass.Air ? "\u2708" : "\u2192"
                color: face.card.foregroundColor
                font.pixelSize: 26 * face.u
            }
        }

        // The primary fields of the other types without a strip, beside the thumbnail.
        Item {
            x: face.padding
            width: face.width - 2 * face.padding
            height: visible ? Math.max(otherPrimary.implicitHeight, thumbnail.visible ? thumbnail.height : 0) : 0
            visible: face.passType !== Pass.BoardingPass && !face.hasStrip && otherPrimary.count > 0

            FieldRow {
                id: otherPrimary
                width: parent.width - (thumbnail.visible ? thumbnail.width + face.padding : 0)
                x: Qt.application.layoutDirection === Qt.RightToLeft && thumbnail.visible ? thumbnail.width + face.padding : 0
                fields: face.passType !== Pass.BoardingPass && !face.hasStrip && face.pass ? face.pass.primaryFields : []
                labelColor: face.card.labelColor
                valueColor: face.card.foregroundColor
                labelSize: 11 * face.u
                valueSize: 26 * face.u
                fitValues: true
            }
            CardImage {
                id: thumbnail
                objectName: "thumbnail"
                x: Qt.application.layoutDirection === Qt.RightToLeft ? 0 : parent.width - width
                width: 72 * face.u
                height: 72 * face.u
                source: face.hasThumbnail ? face.picture("thumbnail") : ""
                fillMode: Image.PreserveAspectFit
                visible: face.hasThumbnail && status === Image.Ready
            }
        }

        FieldRow {
            x: face.padding
            width: face.width - 2 * face.padding
            fields: face.pass ? face.pass.secondaryFields : []
            labelColor: face.card.labelColor
            valueColor: face.card.foregroundColor
            labelSize: 9 * face.u
            valueSize: 14 * face.u
        }

        FieldRow {
            x: face.padding
            width: face.width - 2 * face.padding
            fields: face.pass ? face.pass.auxiliaryFields : []
            labelColor: face.card.labelColor
            valueColor: face.card.foregroundColor
            labelSize: 9 * face.u
            valueSize: 14 * face.u
        }

        CardImage {
            objectName: "footer"
            x: face.padding
            width: face.width - 2 * face.padding
            height: status === Image.Ready ? width * implicitHeight / Math.max(1, implicitWidth) : 0
            source: face.pass && face.pass.hasFooter && face.passType === Pass.BoardingPass ? face.picture("footer") : ""
            fillMode: Image.PreserveAspectFit
            visible: status === Image.Ready
        }

        // Set above the barcode, which stays readable.
        Rectangle {
            objectName: "mark"
            visible: face.card.voided || face.card.expired
            anchors.horizontalCenter: parent.horizontalCenter
            width: markText.implicitWidth + 16 * face.u
            height: markText.implicitHeight + 6 * face.u
            radius: height / 2
            color: "#c8372d"

            Text {
                id: markText
                anchors.centerIn: parent
                text: face.card.voided ? qsTr("VOID") : qsTr("EXPIRED")
                color: "#ffffff"
                font.pixelSize: 11 * face.u
                font.bold: true
                font.letterSpacing: 1.5 * face.u
            }
        }

        BarcodePanel {
            anchors.horizontalCenter: parent.horizontalCenter
            card: face.card
            barcodes: face.pass ? face.pass.barcodes : []
        }
    }
}
