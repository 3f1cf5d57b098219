import QtQuick

// The mark of a voided or expired pass; hidden otherwise. Set above the barcode, which
// stays readable.
Rectangle {
    id: mark

    required property Item card
    required property QtObject values
    readonly property real u: card.unit

    objectName: "mark"
    visible: card.voided || card.expired
    width: markText.implicitWidth + 16 * u
    height: markText.implicitHeight + 6 * u
    radius: height / 2
    color: "#c8372d"

    Text {
        id: markText
        anchors.centerIn: parent
        text: mark.card.voided ? mark.values.tr(QT_TRANSLATE_NOOP("PassCard", "VOID"))
                               : mark.values.tr(QT_TRANSLATE_NOOP("PassCard", "EXPIRED"))
        color: "#ffffff"
        font.pixelSize: 11 * mark.u
        font.bold: true
        font.letterSpacing: 1.5 * mark.u
    }
}
