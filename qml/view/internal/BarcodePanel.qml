import QtQuick
import ambrel.pkpass
import ambrel.pkpass.view

// The first barcode of the pass that can be drawn, on white with its alternative text
// under it. When none can be drawn, the first one is shown as text instead.
Rectangle {
    id: panel

    required property Item card
    required property QtObject values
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
    readonly property bool linear: chosen !== null && !square && chosen.format !== Barcode.PDF417
    readonly property real ratio: card.devicePixelRatio
    // The white margin around the symbol, in whole device pixels.
    readonly property real margin: Math.round(8 * u * ratio) / ratio
    // Modules across and down, quiet zone included.
    readonly property size modules: drawable ? BarcodeImages.modules(chosen) : Qt.size(0, 0)
    // The widest symbol the card holds, in device pixels.
    readonly property int widestPixels: Math.floor((card.width - 24 * u) * ratio - 2 * margin * ratio)
    // Every module is a whole number of device pixels, as many as fit: a scanner reads
    // bars of equal width, which a scaled image would not give it. Square symbols keep
    // to a smaller size while their modules fit it.
    readonly property int modulePixels: {
        if (modules.width <= 0)
            return 0
        const across = Math.floor(widestPixels / modules.width)
        if (square)
            return Math.floor(Math.round(128 * u * ratio) / modules.width) || across
        if (chosen.format === Barcode.PDF417)
            return Math.min(across, Math.max(1, Math.floor(Math.round(76 * u * ratio) / modules.height)))
        return across
    }
    // A symbol that does not fit at one device pixel per module is shown as its message.
    readonly property bool tooLarge: drawable && modulePixels < 1
    readonly property int pixelWidth: modules.width * modulePixels
    readonly property int pixelHeight: linear ? Math.round(64 * u * ratio) : modules.height * modulePixels
    readonly property bool showsImage: drawable && !tooLarge && symbol.status !== Image.Error
    readonly property string caption: {
        if (!chosen)
            return ""
        if (chosen.alternativeText.length > 0 && !tooLarge)
            return chosen.alternativeText
        return showsImage ? "" : chosen.message
    }

    objectName: "barcode"
    visible: chosen !== null
    // One graphic for assistive technology, named by what a person would read off it.
    Accessible.role: Accessible.Graphic
    Accessible.name: !chosen ? "" : tooLarge ? barcodeNote.text + " " + chosen.message
                                : chosen.alternativeText.length > 0 ? chosen.alternativeText : chosen.message
    Accessible.description: values.tr(QT_TRANSLATE_NOOP("PassCard", "Barcode"))
    color: "#ffffff"
    radius: 6 * u
    width: column.width + 2 * margin
    height: column.height + 2 * margin
    // Its own position in the card, in whole device pixels, so that the symbol's pixels
    // fall on the window's.
    x: parent ? Math.round((parent.width - width) / 2 * ratio) / ratio : 0

    Column {
        id: column
        x: panel.margin
        y: panel.margin + Math.round(panel.y * panel.ratio) / panel.ratio - panel.y
        spacing: 4 * panel.u

        Text {
            id: barcodeNote
            objectName: "barcodeNote"
            width: Math.min(implicitWidth, panel.card.width - 40 * panel.u)
            visible: panel.tooLarge
            text: panel.values.tr(QT_TRANSLATE_NOOP("PassCard",
                                                    "This barcode is too large to show on this card; its code is:"))
            Accessible.ignored: true
            color: "#000000"
            font.pixelSize: 10 * panel.u
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        CardImage {
            id: symbol
            objectName: "symbol"
            x: Math.round((column.width - width) / 2 * panel.ratio) / panel.ratio
            width: panel.pixelWidth / panel.ratio
            height: panel.pixelHeight / panel.ratio
            visible: panel.showsImage
            source: panel.drawable && !panel.tooLarge
                    ? BarcodeImages.source(panel.chosen, panel.pixelWidth, panel.pixelHeight) : ""
            smooth: false
            mipmap: false
            Accessible.ignored: true
        }
        Text {
            objectName: "barcodeText"
            x: (column.width - width) / 2
            width: Math.min(implicitWidth, panel.card.width - 40 * panel.u)
            visible: text.length > 0
            text: CardText.cutValue(panel.caption)
            textFormat: Text.PlainText
            color: "#000000"
            font.pixelSize: (panel.showsImage ? 10 : 13) * panel.u
            font.family: panel.showsImage ? Qt.application.font.family : "monospace"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            Accessible.ignored: true
        }
    }
}
