import QtQuick
import QtQuick.Window
import ambrel.pkpass
import ambrel.pkpass.view
import "internal"

//! A pass as a card: the front laid out by the pass's type, the back fields on the
//! other side. Set showBack to turn it.
//! 
//! Every text of the pass is shown as plain text, markup as written: nothing in a pass
//! reaches Qt's rich text engine but the formatter's escaped links on the back. Labels,
//! names and captions are cut at 500 characters and values at 10000, lengths that no
//! real pass needs; a cut text ends with an ellipsis. Header and primary values shrink,
//! down to half their size, before they elide.
//!
//! In a parent that clips it right under its header strip, as a stack of cards does,
//! the card makes nothing of its front below the header, so that a stack of many cards
//! holds little more than their headers; it is made whole again once the parent shows
//! more of it. A card whose front is filled by a blurred background picture, and the
//! poster face, are always made whole.
Item {
    id: passCard

    //! The pass shown, or null. Handed in by the application, which owns it and keeps it
    //! alive while the card shows it; the card only reads it.
    property Pass pass: null
    //! The locale that dates, times and numbers are written for: the application's by default.
    property var locale: Qt.locale()
    //! The time zone that dates and times are shown in, as an IANA name such as
    //! "Europe/Berlin"; empty (the default) for the system's zone.
    property string timeZone: ""
    //! Of the window that shows the card; pictures and barcodes are loaded for it.
    property real devicePixelRatio: Screen.devicePixelRatio
    //! Whether the card shows its back. The card's implicit height follows the side shown.
    property bool showBack: false
    //! Turning animates unless this is false (for still pictures).
    property bool animated: true
    //! Compared with the expiration date; set it to show the card as of another time.
    property date now: new Date()

    //! The pass is voided, or expired as of now; the front shows a mark then.
    readonly property bool voided: pass ? pass.isVoided : false
    //! The pass has an expiration date and it is not after now.
    readonly property bool expired: pass !== null && !isNaN(pass.expirationDate.getTime())
                                    && pass.expirationDate.getTime() <= now.getTime()
    //! One point of the 320-point-wide card that the layout is drawn for.
    readonly property real unit: width / 320
    //! The radius of the card's corners, 10 points.
    readonly property real cornerRadius: 10 * unit
    //! The pass's colours, or white, black and the foreground colour when it has none. A
    //! text colour too close to the background to be read (a contrast ratio below 1.5:1)
    //! gives way to black or white, whichever stands out more.
    readonly property color backgroundColor: colorOr(pass ? pass.backgroundColor : undefined, "#ffffff")
    //! The colour of values, readable on backgroundColor.
    readonly property color foregroundColor: readableOn(colorOr(pass ? pass.foregroundColor : undefined, "#000000"),
                                                        backgroundColor)
    //! The colour of labels, readable on backgroundColor; foregroundColor when the pass gives none.
    readonly property color labelColor: readableOn(colorOr(pass ? pass.labelColor : undefined, foregroundColor),
                                                   backgroundColor)
    //! The height of the front's header strip (logo, logo text and header fields): what
    //! a stack of cards shows of each card above the last.
    readonly property real headerHeight: front.item && front.item.headerHeight !== undefined ? front.item.headerHeight
                                                                                           : 0
    //! The side shown now; it follows showBack at the middle of a turn.
    readonly property bool backShown: side.back

    //! value when it is a valid colour, else fallback.
    function colorOr(value, fallback) {
        return value !== undefined && value.valid ? value : fallback
    }
    //! The relative luminance of a colour, from 0 to 1. This and contrast() are as the web's
    //! accessibility guidelines define them.
    function luminance(c) {
        const linear = v => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
    }
    //! The contrast ratio of two colours, from 1 to 21.
    function contrast(a, b) {
        const la = luminance(a)
        const lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }
    //! text, or black or white when text is too close to background to be read.
    function readableOn(text, background) {
        if (contrast(text, background) >= 1.5)
            return text
        return contrast(Qt.rgba(0, 0, 0, 1), background) >= contrast(Qt.rgba(1, 1, 1, 1), background)
               ? Qt.rgba(0, 0, 0, 1) : Qt.rgba(1, 1, 1, 1)
    }

    // For assistive technology the card is named by its organization and description;
    // with the focus, Space or Enter turns it over (showBack), and Tab reaches the
    // links of its back.
    Accessible.role: Accessible.Pane
    Accessible.name: {
        const organization = cardValues.organizationName(pass)
        const description = cardValues.description(pass)
        return organization.length > 0 && description.length > 0 ? organization + ", " + description
                                                                   : organization + description
    }
    Accessible.description: cardValues.tr(QT_TRANSLATE_NOOP("PassCard", "Space or Enter turns the card over"))
    Accessible.focusable: true
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            showBack = !showBack
            event.accepted = true
        }
    }

    implicitWidth: 320
    implicitHeight: backShown && back.item ? Math.max(front.implicitHeight, back.item.implicitHeight)
                                           : front.implicitHeight

    onShowBackChanged: {
        if (animated) {
            turning.restart()
        } else {
            turning.stop()
            squeeze.xScale = 1
            side.back = showBack
        }
    }

    QtObject {
        id: side
        property bool back: passCard.showBack
    }

    CardValues {
        id: cardValues
        locale: passCard.locale
        timeZone: passCard.timeZone
    }

    transform: Scale {
        id: squeeze
        origin.x: passCard.width / 2
    }

    SequentialAnimation {
        id: turning
        NumberAnimation { target: squeeze; property: "xScale"; to: 0; duration: 140; easing.type: Easing.InQuad }
        ScriptAction { script: side.back = passCard.showBack }
        NumberAnimation { target: squeeze; property: "xScale"; to: 1; duration: 140; easing.type: Easing.OutQuad }
    }

    // The front, in the face of the pass's layout: faces are separate documents that
    // take the card and its values, so that another layout's face can be loaded here.
    Loader {
        id: front
        objectName: "front"
        width: passCard.width
        height: passCard.height
        sourceComponent: CardSections.asksForPoster(passCard.pass) ? posterFace : standardFace
        // Hidden by opacity, not visibility, so that its rows keep giving the card its height.
        opacity: passCard.backShown ? 0 : 1
        enabled: !passCard.backShown
    }
    Component {
        id: standardFace
        CardFace {
            card: passCard
            values: cardValues
        }
    }
    Component {
        id: posterFace
        PosterFace {
            objectName: "posterFront"
            card: passCard
            values: cardValues
        }
    }

    // Made while the back is shown: a card on its front formats no back field.
    Loader {
        id: back
        width: passCard.width
        height: passCard.height
        active: passCard.backShown
        sourceComponent: CardBack {
            objectName: "back"
            card: passCard
            values: cardValues
        }
    }
}
