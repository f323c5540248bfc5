pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// One file as a tile of a grid: its thumbnail above, its name (up to two lines, broken at its own
// separators or cut in the middle, a line break in it shown as a mark) and
// its kind and size below. The tile takes clicks on its whole rounded area; the container says whether
// it is selected.
Item {
    id: tile

    // A file value (fileViewValues): path, name, contentType, modified, kindWord, sizeText, style.
    property var item: ({})
    property real size: 96
    property bool selected: false

    implicitWidth: size + 32
    implicitHeight: column.implicitHeight + 16
    Accessible.role: Accessible.ListItem
    Accessible.name: item.title || item.name || ""
    Accessible.selected: selected

    SelectionFill {
        anchors.fill: parent
        selected: tile.selected
        radius: 12
    }

    Column {
        id: column

        x: 8
        y: 8
        width: tile.size + 16
        spacing: Spacing.close

        FileThumbnail {
            anchors.horizontalCenter: parent.horizontalCenter
            width: tile.size
            height: tile.size
            size: tile.size
            path: tile.item.path || ""
            modified: tile.item.modified || ""
            contentType: tile.item.contentType || ""
            style: tile.item.style || "icon"
        }

        Column {
            width: parent.width
            spacing: Spacing.line

            // Qt cuts a text of several lines only at the end of its last, and one cut in the middle
            // keeps only its first line: the two lines are laid out here.
            Text {
                id: nameText

                objectName: "tileName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: FileBlocks.tileName(tile.item.title || tile.item.name || "", nameText.font, nameText.width)
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.text
                maximumLineCount: 2
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: [tile.item.kindWord, tile.item.sizeText].filter(part => !!part).join(" · ")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
