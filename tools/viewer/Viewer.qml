import QtQuick
import QtQuick.Window
import ambrel.pkpass.view

// Every entry of the deck side by side. A click or the space bar turns the card; the
// arrow keys go to the neighbouring entry. The deck keeps only the passes near the
// current one loaded; the others are null until they come near.
Window {
    id: window

    required property QtObject deck
    property int cardWidth: 320
    // "Add to calendar" (a CalendarHandoff); without one the button is not shown.
    property QtObject calendar: null

    width: cardWidth + 48
    height: Math.min(Screen.desktopAvailableHeight, 640)
    visible: true
    color: "#e8e8ec"
    title: qsTr("Zentrin pass viewer")

    ListView {
        id: list
        objectName: "entries"
        anchors.fill: parent
        anchors.bottomMargin: hint.height + 8
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 200
        focus: true
        clip: true
        model: window.deck
        currentIndex: window.deck.currentIndex
        onCurrentIndexChanged: window.deck.currentIndex = currentIndex

        delegate: Item {
            id: slot
            required property QtObject pass
            required property string problem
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
                    pass: slot.pass
                    devicePixelRatio: window.Screen.devicePixelRatio

                    TapHandler {
                        onTapped: card.showBack = !card.showBack
                    }
                }
            }

            Text {
                objectName: "problem"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: slot.pass === null && slot.problem.length > 0
                text: slot.problem
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: "#505058"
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

    CalendarButton {
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 6
        calendar: window.calendar
        pass: list.currentItem ? list.currentItem.pass : null
        onFinished: problem => hint.problem = problem
    }

    Text {
        id: hint
        property string problem: ""
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        textFormat: Text.PlainText
        text: problem.length > 0 ? problem : list.count > 1
              ? qsTr("Pass %1 of %2 · click or Space to turn · ← → for the others").arg(list.currentIndex + 1).arg(list.count)
              : qsTr("Click or Space to turn the card")
        color: "#505058"
        font.pixelSize: 12
    }
}
