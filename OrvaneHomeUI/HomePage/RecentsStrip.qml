pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// One row of recently opened files: as many 76-point tiles as fit, kept at the leading edge. The row is
// one set of previewable files: a click chooses a tile (Control adds to the choice, Shift a run), a
// right click chooses it unless it is among the chosen and opens its file menu, a double click or Space
// previews, the arrows move, Escape leaves; "Open" (the accessibility action or the file menu) opens.
// The chosen files are offered to the window as `chosen`.
FocusScope {
    id: strip

    // Each file as the page's state gives it (file view values: path, url, name, contentType, …).
    property var items: []
    // How many tiles fit; the page works it out from the width (8 until the width is known).
    property int fits: 8
    readonly property int shown: Math.min(items.length, fits)
    readonly property list<url> shownUrls: items.slice(0, shown).map(file => file.url).filter(url => !!url)
    // The paths of the chosen files, in shown order.
    readonly property list<string> chosen: items.slice(0, shown)
        .filter(file => previews.selected.some(url => String(url) === String(file.url)))
        .map(file => file.path)

    signal open(int index)

    implicitHeight: 150
    implicitWidth: 600
    activeFocusOnTab: true

    FilePreviews {
        id: previews
    }

    FilePreviewShown {
        previews: previews
    }

    onShownUrlsChanged: previews.show(shownUrls)
    Component.onCompleted: previews.show(shownUrls)

    Keys.onSpacePressed: previews.togglePreview()
    Keys.onLeftPressed: previews.move(-1)
    Keys.onRightPressed: previews.move(1)
    Keys.onEscapePressed: previews.exit()

    Row {
        spacing: Spacing.tight
        Repeater {
            model: strip.shown
            delegate: FileGridItem {
                id: tile

                required property int index
                readonly property var file: strip.items[index] || ({})
                readonly property bool isChosen: strip.chosen.indexOf(file.path) >= 0

                item: file
                size: 76
                // The preview set's choice, drawn with the tile's own rounded fill.
                selected: isChosen
                Accessible.role: Accessible.Button
                Accessible.name: file.name || ""
                Accessible.selected: isChosen
                // As a previewable file: pressing chooses the tile alone and "Quick Look" previews it;
                // "Open" opens it.
                Accessible.onPressAction: previews.chooseOnly(tile.file.url)
                AccessibleActions.names: [AccessibleActions.quickLook, AccessibleActions.open]
                AccessibleActions.onTriggered: name => {
                    if (name === AccessibleActions.open)
                        strip.open(tile.index)
                    else
                        previews.previewFile(tile.file.url)
                }
                ToolTip.visible: hover.hovered
                ToolTip.delay: 800
                ToolTip.text: file.name || ""

                HoverHandler {
                    id: hover
                }

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: mouse => {
                        strip.forceActiveFocus()
                        if (mouse.button === Qt.RightButton) {
                            previews.chooseForMenu(tile.file.url)
                            strip.openMenuFor(tile.index)
                            return
                        }
                        previews.choose(tile.file.url, FilePreviews.addingFor(mouse.modifiers))
                    }
                    onDoubleClicked: mouse => {
                        if (mouse.button === Qt.LeftButton)
                            previews.previewFile(tile.file.url)
                    }
                }
            }
        }
    }

    // One file menu for the whole strip, given the right-clicked tile's file as it opens: a menu of
    // each tile would make every tile's entries with the page, though at most one is ever shown. It is
    // made the first time it opens, then kept: most starts never open it.
    property FileMenu menu: null
    // The tile the menu was opened on; -1 while it names none.
    property int menuIndex: -1
    readonly property var menuFile: menuIndex >= 0 ? items[menuIndex] || ({}) : ({})

    function openMenuFor(index: int) {
        if (!strip.menu)
            strip.menu = menuMaker.createObject(strip) as FileMenu
        strip.menuIndex = index
        strip.menu.popup()
    }

    Component {
        id: menuMaker

        FileMenu {
            parent: strip
            files: strip.menuFile.url ? [strip.menuFile.url] : []
            hasPreview: true
            hasOpen: true
            onPreviewChosen: previews.previewFile(strip.menuFile.url)
            onOpenChosen: strip.open(strip.menuIndex)
        }
    }
}
