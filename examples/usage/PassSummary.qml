// The front of a pass, in Qt Quick. The application loads the pass and hands it in.
//! [qml]
import QtQuick
import ambrel.pkpass
import ambrel.pkpass.content

Column {
    id: summary
    required property Pass pass

    // Texts of a pass are shown as plain text: markup in them must not be read.
    Text { textFormat: Text.PlainText; text: pass.organizationName + ": " + pass.description }
    Text {
        // Enumerations are read through the module's types.
        visible: pass.type === Pass.BoardingPass
        text: "Transit by air: " + (pass.transitType === BoardingPass.Air)
    }
    Repeater {
        model: pass.primaryFields // a list of field values
        Text {
            required property field modelData
            textFormat: Text.PlainText
            text: modelData.label + ": " + modelData.valueDisplayString
        }
    }
    Text {
        textFormat: Text.PlainText
        text: pass.barcodes.length > 0 ? "Barcode: " + pass.barcodes[0].message : ""
    }

    // What the base module does not reflect: semantic tags, relevance, NFC, styles.
    PassContent {
        id: content
        pass: summary.pass
    }
    Text {
        textFormat: Text.PlainText
        text: "Flight " + content.semantics.flightCode + ", " + content.relevantDates.length + " relevant interval, NFC "
              + (content.nfc.isPresent ? content.nfc.message : "none")
    }
}
//! [qml]
