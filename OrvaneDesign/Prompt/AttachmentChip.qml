pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// One file attached to a request: its icon, its name (cut in the middle past 130 points) and a remove
// button, on a capsule. Its help is the file's whole path.
Item {
    id: chip

    required property url file
    signal removeRequested()

    readonly property string fileName: RequestListing.nameOf(chip.file)

    objectName: "attachmentChip"

    implicitWidth: row.implicitWidth + 12
    implicitHeight: 28
    Accessible.role: Accessible.StaticText
    Accessible.name: chip.fileName

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Appearance.quaternaryFill
    }

    HoverHandler {
        id: chipHover
    }

    ToolTip.visible: chipHover.hovered
    ToolTip.delay: 600
    ToolTip.text: RequestListing.pathOf(chip.file)

    Row {
        id: row

        x: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        FileThumbnail {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            size: 18
            style: "icon"
            cornerRadius: 4
            path: RequestListing.pathOf(chip.file)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(130, implicitWidth)
            text: chip.fileName
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Appearance.text
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
        }

        AbstractButton {
            id: remove

            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 16
            implicitHeight: 16
            text: "Remove"
            Accessible.name: "Remove " + chip.fileName
            onClicked: chip.removeRequested()

            contentItem: SymbolImage {
                name: "xmark.circle.fill"
                pointSize: 14
                color: remove.hovered ? Appearance.text : Appearance.secondaryText
            }
        }
    }
}
