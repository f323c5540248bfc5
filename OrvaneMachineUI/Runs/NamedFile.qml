pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// One attached file as a chip: its small picture and its name, on a capsule.
Rectangle {
    id: namedFile

    required property string path

    implicitWidth: row.implicitWidth + 15
    implicitHeight: row.implicitHeight + 8
    radius: height / 2
    color: Appearance.quaternaryFill

    Row {
        id: row

        x: 5
        y: 4
        spacing: Spacing.close

        FileThumbnail {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            size: 22
            cornerRadius: 4.4
            style: RequestFilesLook.thumbnailStyle(namedFile.path)
            path: namedFile.path
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 220)
            text: RequestFilesLook.name(namedFile.path)
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Appearance.text
            font.pixelSize: TextStyle.callout
        }
    }
}
