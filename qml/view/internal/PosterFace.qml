import QtQuick
import ambrel.pkpass
import ambrel.pkpass.view

// The front of a pass that asks for the Poster Generic face: its artwork fills the
// poster, the primary logo and one header field stand over its top, up to four primary
// fields over its lower part and the footer fields at its foot. The mark of a voided or
// expired pass and the barcode follow under the poster, as on the other faces.
//
// What this takes from sources that are not confirmed, and holds loosely:
// - the picture names "artwork" and "primaryLogo", and the poster's shape, 358 by 448
//   points, from one issuer library's artwork size; the logo is fitted into the
//   126 by 30 points that library gives it. Without artwork the poster shows the
//   background colour.
// - the footer's count: one source says one field, another two; the footer row shows
//   what the pass gives.
// - the first primary field drawn as a title, larger than the others: third parties
//   say an unlabelled first field is; here the first is, labelled or not.
// Confirmed: one header field and up to four primary fields; the poster's sections
// replace those of a classic style key beside it. Where the barcode goes is the card's
// own choice.
Rectangle {
    id: face

    required property Item card
    required property QtObject values
    readonly property Pass pass: card.pass
    readonly property real u: card.unit
    readonly property real padding: 14 * u
    readonly property var headerFields: CardSections.posterSection(pass, "header").slice(0, 1)
    readonly property var primaryFields: CardSections.posterSection(pass, "primary").slice(0, 4)
    readonly property var footerFields: CardSections.posterSection(pass, "footer")

    function picture(name) {
        return PassImages.source(pass, name, card.devicePixelRatio)
    }
    function shade(opacity) {
        const c = card.backgroundColor
        return Qt.rgba(c.r, c.g, c.b, opacity)
    }

    color: card.backgroundColor
    radius: card.cornerRadius
    clip: true
    implicitHeight: poster.height + under.implicitHeight + (under.implicitHeight > 0 ? padding : 0)

    Item {
        id: poster
        objectName: "poster"
        width: face.width
        height: face.width * 448 / 358

        CardImage {
            objectName: "artwork"
            anchors.fill: parent
            source: face.picture("artwork")
            sourceSize: Qt.size(width, height)
            fillMode: Image.PreserveAspectCrop
            visible: status === Image.Ready
        }

        // Shades of the background colour behind the texts at the top and the foot, so
        // that they stay readable on any artwork.
        Rectangle {
            width: parent.width
            height: 0.25 * parent.height
            gradient: Gradient {
                GradientStop { position: 0; color: face.shade(0.55) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 0.55 * parent.height
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: face.shade(0.75) }
            }
        }

        CardImage {
            id: logo
            objectName: "primaryLogo"
            x: Qt.application.layoutDirection === Qt.RightToLeft ? parent.width - width - face.padding : face.padding
            y: face.padding
            height: 30 * face.u
            width: status === Image.Ready ? Math.min(height * implicitWidth / Math.max(1, implicitHeight), 126 * face.u)
                                          : 0
            source: face.picture("primaryLogo")
            fillMode: Image.PreserveAspectFit
            visible: status === Image.Ready
        }

        FieldRow {
            id: header
            values: face.values
            y: face.padding
            fitContent: true
            width: Math.min(implicitWidth, parent.width - logo.width - 3 * face.padding)
            x: Qt.application.layoutDirection === Qt.RightToLeft ? face.padding : parent.width - width - face.padding
            fields: face.headerFields
            labelColor: face.card.labelColor
            valueColor: face.card.foregroundColor
            labelSize: 9 * face.u
            valueSize: 15 * face.u
        }

        Column {
            objectName: "posterPrimary"
            x: face.padding
            width: parent.width - 2 * face.padding
            anchors.bottom: footer.visible ? footer.top : parent.bottom
            anchors.bottomMargin: face.padding
            spacing: 6 * face.u

            Repeater {
                model: face.primaryFields
                delegate: FieldCell {
                    required property var modelData
                    required property int index
                    values: face.values
                    entry: modelData
                    valueText: face.values.text(modelData)
                    width: parent.width
                    height: implicitHeight
                    fit: true
                    labelColor: face.card.labelColor
                    valueColor: face.card.foregroundColor
                    labelSize: 10 * face.u
                    valueSize: (index === 0 ? 26 : 18) * face.u
                }
            }
        }

        FieldRow {
            id: footer
            values: face.values
            x: face.padding
            anchors.bottom: parent.bottom
            anchors.bottomMargin: face.padding
            width: parent.width - 2 * face.padding
            fields: face.footerFields
            labelColor: face.card.labelColor
            valueColor: face.card.foregroundColor
            labelSize: 9 * face.u
            valueSize: 12 * face.u
        }
    }

    Column {
        id: under
        y: poster.height + face.padding
        width: face.width
        spacing: 8 * face.u

        CardMark {
            card: face.card
            values: face.values
            anchors.horizontalCenter: parent.horizontalCenter
        }
        BarcodePanel {
            card: face.card
            values: face.values
            barcodes: face.pass ? face.pass.barcodes : []
        }
    }
}
