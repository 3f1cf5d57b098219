import QtQuick
import QtQuick.Window
import ambrel.pkpass.view

// Every pass given, side by side. A click or the space bar turns the card; the arrow
// keys go to the neighbouring pass.
Window {
    id: window

    property var passes: []
    property int cardWidth: 320

    width: cardWidth + 48
    height: Math.min(Screen.desktopAvailableHeight, 640)
    visible: true
    color: "#e8e8ec"
    title: qsTr("Zentrin pass viewer")

    ListView {
        id: list
        anchors.fill: parent
        anchors.bottomMargin: hint.height + 8
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 200
        focus: true
        clip: true
        model: window.passes

        delegate: Item {
            id: slot
            required property var modelData
            width: list.width
            height: list.height

            Flickable {
                anchors.fill: parent
                anchors.margins: 24
                contentHeight: card.height
                boundsBehavior: Flickable.StopAtBounds

                PassCard {
                    id: card
                    width: window.cardWidth
                    anchors.horizontalCenter: parent.horizontalCenter
                    pass: slot.modelData
                    devicePixelRatio: window.Screen.devicePixelRatio

                    TapHandler {
                        onTapped: card.showBack = !card.showBack
                    }
                }
            }

            function turn() {
                card.showBack = !card.showBack
            }
        }

        Keys.onSpacePressed: currentItem.turn()
        Keys.onReturnPressed: currentItem.turn()
        Keys.onLeftPressed: decrementCurrentIndex()
        Keys.onRightPressed: incrementCurrentIndex()
    }

    Text {
        id: hint
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        text: window.passes.length > 1
              ? qsTr("Pass %1 of %2 · click or Space to turn · ← → for the others").arg(list.currentIndex + 1).arg(window.passes.length)
              : qsTr("Click or Space to turn the card")
        color: "#505058"
        font.pixelSize: 12
    }
}
