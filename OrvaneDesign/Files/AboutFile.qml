import QtQuick
import OrvaneDesign

// A file shown by its icon, name and kind, and for a link file the address it points at: what the preview
// shows when there is nothing more to show, and beside a sound that has no picture.
Item {
    id: aboutFile

    property url file
    // What a link file points at, as shown; empty for any other file.
    property string address

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        spacing: Spacing.standard

        FileThumbnail {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 128
            height: 128
            size: 128
            style: "icon"
            path: FileBlocks.filePath(aboutFile.file)
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: FileBlocks.fileName(aboutFile.file)
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title3
            font.weight: Font.DemiBold
            color: Appearance.text
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 2
            elide: Text.ElideMiddle
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: FileBlocks.kindWord(aboutFile.file)
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }

        Text {
            objectName: "linkAddress"
            width: parent.width
            visible: aboutFile.address.length > 0
            horizontalAlignment: Text.AlignHCenter
            text: aboutFile.address
            textFormat: Text.PlainText
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.text
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 3
            elide: Text.ElideMiddle
        }
    }
}
