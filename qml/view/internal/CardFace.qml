import QtQuick
import ambrel.pkpass
import ambrel.pkpass.view

// The front of a card. Its rows follow the pass's type: a strip under the header with
// the primary fields on it, origin and destination of a boarding pass, or the primary
// fields beside a thumbnail.
Rectangle {
    id: face

    required property Item card
    required property QtObject values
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

    // The strip of logo, logo text and header fields at the top.
    readonly property real headerHeight: header.height

    // A card whose parent clips it right under its header, as a stack of cards does,
    // shows nothing of its other rows, so they are not made. A blurred background
    // picture fills the whole face, so a card with one keeps its rows and its height.
    readonly property bool bodyHidden: !hasBackgroundPicture && card.parent !== null && card.parent.clip
                                       && card.y + header.height + rowSpacing >= card.parent.height
    // Between the header and each row under it.
    readonly property real rowSpacing: 8 * u

    color: card.backgroundColor
    radius: card.cornerRadius
    clip: true
    // Without its rows the face still reaches past the parent's edge by its radius, so
    // that its lower corners stay out of sight.
    implicitHeight: bodyHidden ? card.parent.height - card.y + card.cornerRadius : content.implicitHeight + padding

    CardImage {
        objectName: "background"
        anchors.fill: parent
        visible: face.hasBackgroundPicture && status === Image.Ready
        // Blurred and filling the card, cropped to its shape, as Wallet draws it.
        source: face.hasBackgroundPicture ? PassImages.blurredSource(face.pass, "background", face.card.devicePixelRatio)
                                          : ""
        fillMode: Image.PreserveAspectCrop
        smooth: true
    }

    Column {
        id: content
        width: face.width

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
                    text: face.values.logoText(face.pass)
                    textFormat: Text.PlainText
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
                values: face.values
                y: face.padding * 0.6
                fitContent: true
                // Every header field is shown: the fields take what they need of the
                // width beside the logo picture, and the logo text gives way to them.
                width: Math.min(implicitWidth, header.width - logo.width - brand.spacing * 2)
                anchors.right: Qt.application.layoutDirection === Qt.RightToLeft ? undefined : parent.right
                anchors.left: Qt.application.layoutDirection === Qt.RightToLeft ? parent.left : undefined
                fields: face.pass ? face.pass.headerFields : []
                labelColor: face.card.labelColor
                valueColor: face.card.foregroundColor
                labelSize: 9 * face.u
                valueSize: 15 * face.u
            }
        }

        // The rows under the header, made only when they can be seen.
        Loader {
            id: body
            width: face.width
            active: !face.bodyHidden
            // Without a row to show it takes no place, not even the spacing above it;
            // every row that shows has some height.
            height: item && item.implicitHeight > item.topPadding ? item.implicitHeight : 0
            sourceComponent: Column {
                topPadding: face.rowSpacing
                spacing: face.rowSpacing

                // The strip, edge to edge, with the primary fields over it.
                Item {
                    width: face.width
                    height: face.width * (face.passType === Pass.EventTicket ? 98 : 123) / 375
                    visible: face.hasStrip

                    CardImage {
                        objectName: "strip"
                        anchors.fill: parent
                        source: face.hasStrip ? face.picture("strip") : ""
                        sourceSize: Qt.size(width, height)
                        fillMode: Image.PreserveAspectCrop
                        visible: status === Image.Ready
                    }
                    FieldRow {
                        values: face.values
                        x: face.padding
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: face.padding * 0.5
                        width: parent.width - 2 * face.padding
                        fields: face.hasStrip && face.pass ? face.pass.primaryFields : []
                        labelColor: face.card.foregroundColor
                        valueColor: face.card.foregroundColor
                        labelSize: 11 * face.u
                        valueSize: 30 * face.u
                    }
                }

                // Origin, transit mark and destination of a boarding pass: two halves beside a
                // mark of its own width, so that no length of labels or values brings them
                // together. Origin keeps to the leading side, destination to the trailing one.
                Item {
                    id: route
                    objectName: "route"
                    readonly property var fields: face.passType === Pass.BoardingPass && face.pass ? face.pass.primaryFields : []
                    readonly property bool paired: fields.length === 2
                    readonly property bool rightToLeft: Qt.application.layoutDirection === Qt.RightToLeft
                    readonly property real markWidth: 34 * face.u
                    readonly property real halfWidth: (width - markWidth) / 2 - 4 * face.u
                    readonly property real valueSize: 34 * face.u

                    x: face.padding
                    width: face.width - 2 * face.padding
                    // The ends are made by the repeater after this is first evaluated; their count brings it back.
                    readonly property Item origin: ends.count === 2 ? ends.itemAt(0) : null
                    readonly property Item destination: ends.count === 2 ? ends.itemAt(1) : null
                    // Both ends are drawn at one size, the largest at which both fit (down to the
                    // floor), so that their labels and their values stand on shared lines.
                    function sharedSize(size, floor, originWidth, destinationWidth) {
                        const widest = Math.max(originWidth, destinationWidth)
                        return widest <= halfWidth ? size : Math.max(floor, size * halfWidth / widest)
                    }
                    readonly property real sharedValueSize: origin && destination
                        ? sharedSize(valueSize, valueSize * 0.5, origin.valueNaturalWidth, destination.valueNaturalWidth) : 0
                    readonly property real sharedLabelSize: origin && destination
                        ? sharedSize(labelSize, labelSize * 0.75, origin.labelNaturalWidth, destination.labelNaturalWidth) : 0
                    // As many lines as the longer label takes at the shared size (two at most).
                    function labelLines(end) {
                        return end.labelItem.text.length === 0 ? 0
                             : end.labelNaturalWidth * sharedLabelSize / labelSize > halfWidth ? 2 : 1
                    }
                    readonly property real sharedLabelHeight: origin && destination
                        ? Math.max(labelLines(origin), labelLines(destination)) * Math.ceil(labelLine.height) : 0
                    FontMetrics {
                        id: labelLine
                        font.pixelSize: route.sharedLabelSize > 0 ? route.sharedLabelSize : route.labelSize
                    }
                    readonly property real labelSize: 11 * face.u
                    readonly property real endsHeight: origin && destination ? Math.max(origin.implicitHeight,
                                                                                        destination.implicitHeight) : 0
                    height: !visible ? 0 : paired ? endsHeight : boardingPrimary.implicitHeight
                    visible: fields.length > 0

                    Repeater {
                        id: ends
                        model: route.paired ? route.fields : []
                        delegate: FieldCell {
                            required property var modelData
                            required property int index
                            readonly property bool leading: index === 0
                            values: face.values
                            entry: modelData
                            valueText: face.values.text(modelData)
                            width: route.halfWidth
                            height: implicitHeight
                            x: leading !== route.rightToLeft ? 0 : route.width - width
                            forcedAlignment: leading !== route.rightToLeft ? Qt.AlignLeft : Qt.AlignRight
                            fit: true
                            labelLines: 2
                            sharedValueSize: route.sharedValueSize
                            sharedLabelSize: route.sharedLabelSize
                            sharedLabelHeight: route.sharedLabelHeight
                            labelColor: face.card.labelColor
                            valueColor: face.card.foregroundColor
                            labelSize: route.labelSize
                            valueSize: route.valueSize
                        }
                    }
                    Text {
                        id: transit
                        objectName: "transit"
                        visible: route.paired
                        x: (route.width - width) / 2
                        width: route.markWidth
                        // Centred on the line of the values.
                        y: route.origin ? route.origin.valueItem.y + route.origin.valueItem.height / 2 - height / 2
                                        : route.height / 2 - height / 2
                        horizontalAlignment: Text.AlignHCenter
                        text: face.pass && face.pass.transitType === BoardingPass.Air ? "\u2708" : "\u2192"
                        color: face.card.foregroundColor
                        font.pixelSize: 26 * face.u
                        // Pointing from origin to destination.
                        transform: Scale {
                            origin.x: transit.width / 2
                            xScale: route.rightToLeft ? -1 : 1
                        }
                    }
                    FieldRow {
                        id: boardingPrimary
                        values: face.values
                        width: parent.width
                        visible: !route.paired
                        fields: route.paired ? [] : route.fields
                        labelColor: face.card.labelColor
                        valueColor: face.card.foregroundColor
                        labelSize: 11 * face.u
                        valueSize: route.valueSize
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
                        values: face.values
                        width: parent.width - (thumbnail.visible ? thumbnail.width + face.padding : 0)
                        x: Qt.application.layoutDirection === Qt.RightToLeft && thumbnail.visible ? thumbnail.width + face.padding : 0
                        fields: face.passType !== Pass.BoardingPass && !face.hasStrip && face.pass ? face.pass.primaryFields : []
                        labelColor: face.card.labelColor
                        valueColor: face.card.foregroundColor
                        labelSize: 11 * face.u
                        valueSize: 26 * face.u
                    }
                    CardImage {
                        id: thumbnail
                        objectName: "thumbnail"
                        x: Qt.application.layoutDirection === Qt.RightToLeft ? 0 : parent.width - width
                        width: 72 * face.u
                        height: 72 * face.u
                        source: face.hasThumbnail ? face.picture("thumbnail") : ""
                        sourceSize: Qt.size(width, height)
                        fillMode: Image.PreserveAspectFit
                        visible: face.hasThumbnail && status === Image.Ready
                    }
                }

                FieldRow {
                    values: face.values
                    x: face.padding
                    width: face.width - 2 * face.padding
                    fields: face.pass ? face.pass.secondaryFields : []
                    shrink: false
                    labelColor: face.card.labelColor
                    valueColor: face.card.foregroundColor
                    labelSize: 9 * face.u
                    valueSize: 14 * face.u
                }

                FieldRow {
                    values: face.values
                    x: face.padding
                    width: face.width - 2 * face.padding
                    fields: face.pass ? face.pass.auxiliaryFields : []
                    shrink: false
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
    }
}
