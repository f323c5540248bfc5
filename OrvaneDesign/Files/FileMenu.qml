pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The context menu of some files: the entries the file menu model gives for these files, the page
// context's file commands and why the agent cannot run (read where the menu is declared). It reads the
// files' facts again each time it opens, showing what was last known meanwhile. With `hasPreview`,
// `hasOpen` or `hasAsk` the caller takes Quick Look, Open or Ask itself through the signals; without,
// there is no Quick Look, and Open and Ask go to the commands.
Menu {
    id: menu

    property list<url> files: []
    property bool hasPreview: false
    property bool hasOpen: false
    property bool hasAsk: false

    signal previewChosen
    signal openChosen
    signal askChosen

    // The apps to open the one file with, shown where the "Open With" entry was.
    readonly property OpenWithMenu openWith: OpenWithMenu {
        file: menu.files.length === 1 ? menu.files[0] : ""
    }

    FileMenuModel {
        id: fileMenu

        files: menu.files
        hasPreview: menu.hasPreview
        hasOpen: menu.hasOpen
        hasAsk: menu.hasAsk
        place: menu
        onPreviewRequested: menu.previewChosen()
        onOpenRequested: menu.openChosen()
        onAskRequested: menu.askChosen()
    }

    onAboutToShow: fileMenu.refresh()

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

    Repeater {
        model: fileMenu.entries

        delegate: MenuItem {
            id: entry

            required property var modelData
            required property int index

            text: modelData.title
            icon.source: "image://symbol/" + modelData.symbol + "?color="
                         + (modelData.destructive ? Appearance.red : Appearance.text).toString()
            icon.width: 14
            icon.height: 14
            palette.windowText: modelData.destructive ? Appearance.red : Appearance.text
            onTriggered: {
                if (entry.modelData.kind === "openWith")
                    menu.openWith.popup(menu.parent, menu.x + menu.width - 6, menu.y + entry.y)
                else
                    fileMenu.trigger(entry.index)
            }

            SymbolImage {
                visible: entry.modelData.kind === "openWith"
                anchors.right: parent.right
                anchors.rightMargin: Spacing.section
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                name: "chevron.right"
                color: Appearance.secondaryText
            }

            Rectangle {
                visible: entry.modelData.divider && entry.index > 0
                width: parent.width - 16
                x: 8
                height: 1
                color: Appearance.separator
            }
        }
    }
}
