import QtQuick
import ambrel.pkpass
import ambrel.pkpass.view

// The first barcode of the pass that can be drawn, on white with its alternative text
// under it. When none can be drawn, the first one is shown as text instead.
Rectangle {
    id: panel

    required property Item card
    property var barcodes: []

    readonly property real u: card.unit
    readonly property var chosen: {
        if (!barcodes || barcodes.length === 0)
            return null
        for (let i = 0; i < barcodes.length; ++i) {
            if (BarcodeImages.canDraw(barcodes[i]))
                return barcodes[i]
        }
        return barcodes[0]
    }
    readonly property bool drawable: chosen !== null && BarcodeImages.canDraw(chosen)
    readonly property bool square: chosen !== null && (chosen.format === Barcode.QR || chosen.format === Barcode.Aztec)
    // The symbol's area in whole device pixels, so that the image maps one to one.
    readonly property int pixelWidth: Math.round((square ? 128 : 264) * u * card.devicePixelRatio)
    readonly property int pixelHeight: Math.round((square ? 128 : chosen && chosen.format === Barcode.PDF417 ? 76 : 64)
                                                  * u * card.devicePixelRatio)
    readonly property bool showsImage: drawable && symbol.status !== Image.Error
    readonly property string caption: {
        if (!chosen)
            return ""
        if (chosen.alternativeText.length > 0)
            return chosen.alternativeText
        return showsImage ? "" : chosen.message
    }

    objectName: "barcode"
    visible: chosen !== null
    color: "#ffffff"
    radius: 6 * u
    width: column.width + 16 * u
    height: column.height + 16 * u

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 4 * panel.u

        CardImage {
            id: symbol
            objectName: "symbol"
            anchors.horizontalCenter: parent.horizontalCenter
            width: panel.pixelWidth / panel.card.devicePixelRatio
            height: panel.pixelHeight / panel.card.devicePixelRatio
            visible: panel.showsImage
            source: panel.drawable ? BarcodeImages.source(panel.chosen, panel.pixelWidth, panel.pixelHeight) : ""
            smooth: false
            mipmap: false
        }
        Text {
            objectName: "barcodeText"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 264 * panel.u)
            visible: text.length > 0
            text: CardText.cutValue(panel.caption)
            textFormat: Text.PlainText
            color: "#000000"
            font.pixelSize: (panel.showsImage ? 10 : 13) * panel.u
            font.family: panel.showsImage ? Qt.application.font.family : "monospace"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
        }
    }
}
