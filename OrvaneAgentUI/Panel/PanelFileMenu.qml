pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The context menu of one file in the summon panel and the quick bar: open it, show it in Orvane or
// show it in the file manager. Each entry names its file action by name and by the controller's
// number (open 0, show in Orvane 1, show in the file manager 2).
Menu {
    id: menu

    // The entries, in order.
    readonly property var entries: [
        { title: "Open", symbol: "arrow.up.forward.app", action: "open", code: 0 },
        { title: "Show in Orvane", symbol: "sparkle.magnifyingglass", action: "showInOrvane", code: 1 },
        { title: "Show in File Manager", symbol: "folder", action: "showInFinder", code: 2 }
    ]

    signal chosen(string action, int code)

    palette.window: Appearance.window
    palette.windowText: Appearance.text
    palette.text: Appearance.text
    palette.highlight: Appearance.accent
    palette.highlightedText: Appearance.accentText
    background: Rectangle {
        implicitWidth: 200
        radius: 8
        color: Appearance.window
        border.width: 1
        border.color: Appearance.separator
    }

    Repeater {
        model: menu.entries

        delegate: MenuItem {
            id: entry

            required property var modelData

            text: entry.modelData.title
            icon.source: "image://symbol/" + entry.modelData.symbol + "?color=" + Appearance.text.toString()
            icon.width: 14
            icon.height: 14
            onTriggered: menu.chosen(entry.modelData.action, entry.modelData.code)
        }
    }
}
