import QtQuick

// "Add to calendar" for the pass shown: writes its event's file and opens it with the
// desktop's calendar. Shown only for a pass that gives a date.
Text {
    id: button

    property QtObject calendar: null
    property QtObject pass: null
    // Empty when the file was handed on, else why not.
    signal finished(string problem)

    objectName: "addToCalendar"
    visible: calendar !== null && pass !== null && calendar.hasEvent(pass)
    text: qsTr("Add to calendar")
    textFormat: Text.PlainText
    color: area.pressed ? "#1a4f9c" : "#2a6fdb"
    font.pixelSize: 12
    font.underline: true

    function activate() {
        finished(calendar.addToCalendar(pass))
    }

    // A mouse area takes the click, so that the window's own taps (turning the card,
    // closing it) do not see it too.
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.activate()
    }
}
