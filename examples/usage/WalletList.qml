// A wallet in Qt Quick: the passes of a folder, most relevant first, with their logos.
//! [wallet]
import QtQuick
import ambrel.pkpass.collection

ListView {
    id: wallet
    required property string folder
    width: 320
    height: 480
    spacing: 4
    model: PassListModel {
        collection: PassCollection { folder: wallet.folder }
    }
    delegate: Row {
        required property string organizationName
        required property string description
        required property url logoSource // decoded only when the Image asks
        readonly property string line: organizationName + ": " + description
        spacing: 8
        // Decoded when shown, and not kept once the row is gone.
        Image { source: logoSource; sourceSize.height: 24; cache: false }
        Text { textFormat: Text.PlainText; text: line } // markup in a pass is not read
    }
}
//! [wallet]
