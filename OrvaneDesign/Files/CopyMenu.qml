pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// Gives the item it fills a context menu with one "Copy" entry that puts `text` on the clipboard; a
// right click, or the menu key while the item has focus, opens it. With `entryTitle` and `entrySymbol`
// the one entry reads otherwise ("Copy Link"); with no `text` the menu has no entry and does not open.
Item {
    id: copyMenu

    property string text
    property bool hasText: true
    property string entryTitle: "Copy"
    property string entrySymbol: "doc.on.doc"
    readonly property alias menu: menu

    function open() {
        if (copyMenu.hasText)
            menu.popup()
    }

    anchors.fill: parent

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: copyMenu.open()
    }

    Keys.onMenuPressed: copyMenu.open()

    Menu {
        id: menu

        palette.window: Appearance.window
        palette.windowText: Appearance.text
        palette.text: Appearance.text
        palette.highlight: Appearance.accent
        palette.highlightedText: Appearance.accentText
        background: Rectangle {
            implicitWidth: 160
            radius: 8
            color: Appearance.window
            border.width: 1
            border.color: Appearance.separator
        }

        MenuItem {
            text: copyMenu.entryTitle
            icon.source: "image://symbol/" + copyMenu.entrySymbol + "?color=" + Appearance.text.toString()
            icon.width: 14
            icon.height: 14
            onTriggered: FileBlocks.copyText(copyMenu.text)
        }
    }
}
