import QtQuick
import QtQuick.Window
import ambrel.pkpass.validate

// Why a file does not open as a pass: what the validator finds in it, worst first.
Window {
    id: window

    required property url source

    width: 480
    height: Math.min(Screen.desktopAvailableHeight, 480)
    visible: true
    color: "#e8e8ec"
    title: qsTr("Zentrin pass viewer")

    PassValidation {
        id: validation
        source: window.source
    }

    ListView {
        objectName: "findings"
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10
        clip: true
        model: validation.findings
        header: Text {
            width: ListView.view.width
            bottomPadding: 12
            text: validation.errorCount === 1 ? qsTr("This file does not open as a pass. 1 error:")
                                              : qsTr("This file does not open as a pass. %1 errors:").arg(validation.errorCount)
            wrapMode: Text.Wrap
            font.bold: true
            color: "#202028"
        }
        delegate: Column {
            required property string severityName
            required property string code
            required property string place
            required property string message
            width: ListView.view.width

            Text {
                width: parent.width
                // Codes, places and messages hold text from the pass: never markup.
                textFormat: Text.PlainText
                text: parent.severityName + " \u00b7 " + parent.code + (parent.place.length > 0 ? " \u00b7 " + parent.place : "")
                elide: Text.ElideRight
                font.bold: true
                color: parent.severityName === "error" ? "#a01818" : (parent.severityName === "warning" ? "#8a5a00" : "#505058")
            }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: parent.message
                wrapMode: Text.Wrap
                color: "#303038"
            }
        }
    }
}
