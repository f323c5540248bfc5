pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// One file as a row of a list: a small icon, the name with a detail line (the folder and date unless
// the caller gives its own), and the size at the right in figures of equal width.
Item {
    id: row

    // A file value (fileViewValues): path, name, contentType, modified, sizeText, detail.
    property var item: ({})
    // The second line; undefined takes the file's folder and date.
    property var detail: undefined
    property bool selected: false

    implicitHeight: Math.max(32, texts.implicitHeight) + 12
    implicitWidth: 360
    Accessible.role: Accessible.ListItem
    Accessible.name: item.title || item.name || ""
    Accessible.selected: selected

    SelectionFill {
        anchors.fill: parent
        selected: row.selected
        radius: 12
    }

    FileThumbnail {
        id: icon

        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        size: 32
        style: "icon"
        path: row.item.path || ""
        modified: row.item.modified || ""
        contentType: row.item.contentType || ""
    }

    Column {
        id: texts

        anchors.left: icon.right
        anchors.leftMargin: Spacing.row
        anchors.right: size.left
        anchors.rightMargin: Spacing.standard
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        Text {
            width: parent.width
            text: FileBlocks.shownName(row.item.title || row.item.name || "")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.text
            maximumLineCount: 1
            elide: Text.ElideMiddle
        }

        Text {
            width: parent.width
            text: row.detail !== undefined ? row.detail : (row.item.detail || "")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.subheadline
            color: Appearance.secondaryText
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    RollingText {
        id: size

        anchors.right: parent.right
        anchors.rightMargin: Spacing.section
        anchors.verticalCenter: parent.verticalCenter
        visible: !!row.item.sizeText
        text: row.item.sizeText || ""
        font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.callout })
        color: Appearance.secondaryText
    }
}
