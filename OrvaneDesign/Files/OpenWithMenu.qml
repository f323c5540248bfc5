pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The "Open With" submenu of one file: the default app first and marked, then the other apps by name,
// each with its icon; "No app offered" when there is none. The list is asked of the desktop each time
// the menu opens; a chosen app opens the file through the file commands.
Menu {
    id: menu

    property url file

    title: qsTr("Open With")
    onAboutToShow: apps.refresh()

    OpenWithModel {
        id: apps

        file: menu.file
        place: menu
    }

    palette.window: Appearance.window
    palette.windowText: Appearance.text
    palette.text: Appearance.text
    palette.highlight: Appearance.accent
    palette.highlightedText: Appearance.accentText
    background: Rectangle {
        implicitWidth: 220
        radius: 8
        color: Appearance.window
        border.width: 1
        border.color: Appearance.separator
    }

    MenuItem {
        visible: apps.apps.length === 0
        height: visible ? implicitHeight : 0
        enabled: false
        text: apps.reading ? "…" : qsTr("No app offered")
    }

    Repeater {
        model: apps.apps

        delegate: MenuItem {
            id: row

            required property var modelData
            required property int index

            text: row.modelData.title
            // No icon where the theme cannot draw the app's.
            icon.source: SystemIcons.drawable(row.modelData.icon) ? row.modelData.icon : ""
            icon.width: 16
            icon.height: 16
            icon.color: "transparent"
            onTriggered: apps.choose(row.index)

            Rectangle {
                visible: row.modelData.divider
                anchors.bottom: parent.bottom
                width: parent.width - 16
                x: 8
                height: 1
                color: Appearance.separator
            }
        }
    }
}
