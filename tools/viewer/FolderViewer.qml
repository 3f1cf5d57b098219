import QtQuick
import QtQuick.Window
import ambrel.pkpass.collection
import ambrel.pkpass.view

// The passes of a folder as a stack of cards, most relevant first: each shows its top
// above the next, the last one whole. A click opens a pass whole (a click on it turns
// it, Escape goes back); files dropped on the window are added to the collection.
// Cards are made only for rows on screen, so only their pictures are decoded, and each
// card above the last, clipped under its header, makes nothing below its header.
Window {
    id: window

    required property PassCollection collection
    property int cardWidth: 320
    // Points below each card's header strip that show above the next card.
    property int peek: 4
    // "file: reason" of each file of the folder that could not be read.
    property var failures: []
    property string message: ""
    property QtObject opened: null
    // "Add to calendar" (a CalendarHandoff); without one the button is not shown.
    property QtObject calendar: null
    readonly property alias list: list

    width: cardWidth + 48
    height: Math.min(Screen.desktopAvailableHeight, 720)
    visible: true
    color: "#e8e8ec"
    title: qsTr("Zentrin passes: %1").arg(collection.folder)

    ListView {
        id: list
        objectName: "passes"
        anchors.fill: parent
        anchors.topMargin: 24
        anchors.bottomMargin: status.height + failureList.height + 12
        clip: true
        focus: window.opened === null
        model: PassListModel {
            collection: window.collection
        }

        delegate: Item {
            id: slot
            required property int index
            required property QtObject pass
            readonly property bool last: index === list.count - 1
            width: list.width
            // A card above the last shows its header strip whole: logo, logo text and
            // header fields, and nothing of the rows under it.
            height: last ? card.height + 24 : Math.ceil(card.headerHeight) + window.peek
            clip: !last

            PassCard {
                id: card
                width: window.cardWidth
                anchors.horizontalCenter: parent.horizontalCenter
                pass: slot.pass
                animated: false
                devicePixelRatio: window.Screen.devicePixelRatio
            }
            TapHandler {
                onTapped: window.opened = slot.pass
            }
        }
    }

    Column {
        id: failureList
        objectName: "failures"
        anchors.bottom: status.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 24
        Repeater {
            model: window.failures
            delegate: Text {
                required property string modelData
                width: failureList.width
                text: modelData
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                color: "#a02820"
                font.pixelSize: 12
            }
        }
    }

    Text {
        id: status
        objectName: "status"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 24
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: "#505058"
        font.pixelSize: 12
        text: window.message.length > 0 ? window.message
              : window.collection.loading ? qsTr("Reading the folder…")
              : list.count === 0 ? qsTr("No passes yet: drop .pkpass files here")
              : (list.count === 1 ? qsTr("1 pass") : qsTr("%1 passes").arg(list.count))
                + qsTr(" · click one to open it · drop files to add them")
    }

    // The opened pass, whole, over the stack.
    Rectangle {
        objectName: "opened"
        anchors.fill: parent
        visible: window.opened !== null
        color: window.color
        focus: visible
        Keys.onEscapePressed: window.opened = null

        TapHandler {
            onTapped: window.opened = null
        }
        Flickable {
            anchors.fill: parent
            anchors.margins: 24
            contentHeight: openedCard.height
            boundsBehavior: Flickable.StopAtBounds

            PassCard {
                id: openedCard
                width: window.cardWidth
                anchors.horizontalCenter: parent.horizontalCenter
                pass: window.opened
                devicePixelRatio: window.Screen.devicePixelRatio
                TapHandler {
                    onTapped: openedCard.showBack = !openedCard.showBack
                }
            }
        }
        CalendarButton {
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.margins: 6
            calendar: window.calendar
            pass: window.opened
            onFinished: problem => window.message = problem
        }
    }

    DropArea {
        anchors.fill: parent
        onDropped: drop => {
            let problems = []
            for (const url of drop.urls) {
                const problem = window.collection.importUrl(url)
                if (problem.length > 0)
                    problems.push(problem)
            }
            window.message = problems.join("; ")
            drop.acceptProposedAction()
        }
    }
}
