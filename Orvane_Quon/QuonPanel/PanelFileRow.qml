pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// One file of the menu bar panel's list: its thumbnail, its name and, when selected, the keys that
// open it three ways (else its folder and how long ago it changed). The whole row takes the click.
Item {
    id: fileRow

    // A file value: name, path, contentType, detail, hint.
    required property var file
    property bool selected: false

    signal hovered
    signal opened(int modifiers)

    height: 40

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: fileRow.selected ? Appearance.quaternaryFill : "transparent"
    }

    FileThumbnail {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        size: 28
        style: "icon"
        cornerRadius: 4
        path: fileRow.file.path
        contentType: fileRow.file.contentType
    }

    Column {
        x: 44
        anchors.verticalCenter: parent.verticalCenter
        width: fileRow.width - 52
        spacing: 1

        Text {
            width: parent.width
            text: FileBlocks.shownName(fileRow.file.name)
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.text
            elide: Text.ElideMiddle
        }
        Text {
            width: parent.width
            text: fileRow.selected ? fileRow.file.hint : fileRow.file.detail
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            color: Appearance.secondaryText
            elide: Text.ElideRight
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: fileRow.hovered()
        onClicked: mouse => fileRow.opened(mouse.modifiers)
    }
}
