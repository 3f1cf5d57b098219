import QtQuick
import QtQuick.Window
import ambrel.pkpass

// A pass as a card: the front laid out by the pass's type, the back fields on the
// other side. Set showBack to turn it.
Item {
    id: card

    // Handed in by the application, which owns it; the card only reads it.
    property Pass pass: null
    // Of the window that shows the card; pictures and barcodes are loaded for it.
    property real devicePixelRatio: Screen.devicePixelRatio
    property bool showBack: false
    // Turning animates unless this is false (for still pictures).
    property bool animated: true
    // Compared with the expiration date; set it to show the card as of another time.
    property date now: new Date()

    readonly property bool voided: pass ? pass.isVoided : false
    readonly property bool expired: pass !== null && !isNaN(pass.expirationDate.getTime())
                                    && pass.expirationDate.getTime() <= now.getTime()
    // One point of the 320-point-wide card that the layout is drawn for.
    readonly property real unit: width / 320
    readonly property real cornerRadius: 10 * unit
    readonly property color backgroundColor: colorOr(pass ? pass.backgroundColor : undefined, "#ffffff")
    readonly property color foregroundColor: colorOr(pass ? pass.foregroundColor : undefined, "#000000")
    readonly property color labelColor: colorOr(pass ? pass.labelColor : undefined, foregroundColor)

    // The side shown now; it follows showBack at the middle of a turn.
    property bool backShown: showBack

    function colorOr(value, fallback) {
        return value !== undefined && value.valid ? value : fallback
    }

    implicitWidth: 320
    implicitHeight: front.implicitHeight

    onShowBackChanged: {
        if (animated) {
            turning.restart()
        } else {
            turning.stop()
            squeeze.xScale = 1
            backShown = showBack
        }
    }

    transform: Scale {
        id: squeeze
        origin.x: card.width / 2
    }

    SequentialAnimation {
        id: turning
        NumberAnimation { target: squeeze; property: "xScale"; to: 0; duration: 140; easing.type: Easing.InQuad }
        ScriptAction { script: card.backShown = card.showBack }
        NumberAnimation { target: squeeze; property: "xScale"; to: 1; duration: 140; easing.type: Easing.OutQuad }
    }

    CardFace {
        id: front
        objectName: "front"
        card: card
        width: card.width
        height: card.height
        // Hidden by opacity, not visibility, so that its rows keep giving the card its height.
        opacity: card.backShown ? 0 : 1
        enabled: !card.backShown
    }

    CardBack {
        id: back
        objectName: "back"
        card: card
        width: card.width
        height: card.height
        opacity: card.backShown ? 1 : 0
        enabled: card.backShown
    }
}
