pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneQuon

// The main menu in the window's menu bar: the application's, File, Edit, Go and Window menus. The
// application's own commands go to `commands`; the others act on the window or on the focused field.
// Every item shows its keys (QuonMenuItem).
//
// The titles behave as a desktop's menu bar: a press on a title opens its menu, or closes it when that
// menu is open; while a menu is open, the pointer coming onto another title opens that title's menu
// instead. What is open is read from the menus themselves, so no way of closing a menu (Escape, a
// choice, a click elsewhere) leaves a title that a click no longer opens: Qt's own bar opened a menu
// when the pointer slid onto its title and closed it again on the click that followed.
Rectangle {
    id: bar

    property QuonMenu commands: null
    required property ApplicationWindow window
    // The menus, in the bar's order.
    readonly property list<Menu> menus: [applicationMenu, fileMenu, editMenu, goMenu, windowMenu]
    // The title whose menu is open; -1 while none is.
    property int openIndex: -1
    readonly property int count: titles.count

    signal aboutRequested

    // The title of the menu at `index` (a MenuBarItem).
    function itemAt(index) {
        return titles.itemAt(index)
    }

    // Shows the menu at `index`, closing the one that was open.
    function open(index) {
        const shown = bar.openIndex
        bar.openIndex = index
        if (shown >= 0 && shown !== index)
            bar.menus[shown].dismiss()
        bar.menus[index].open()
    }

    // A menu as wide as its widest item, title and keys in full; never narrower than the style's 200.
    function widthOf(menu) {
        let widest = 200
        for (let n = 0; n < menu.count; ++n)
            widest = Math.max(widest, menu.itemAt(n).implicitWidth)
        return widest + menu.leftPadding + menu.rightPadding
    }

    // Cut, Copy, Paste and Select All act on the focused item when it offers them, else on the nearest
    // view around it that does: a file page's Select All chooses its files while its file area (or a
    // button of its header) has the focus.
    function edit(action) {
        for (let item = bar.window.activeFocusItem; item; item = item.parent) {
            if (typeof item[action] === "function") {
                item[action]()
                return
            }
        }
    }

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(40, row.implicitHeight)
    color: bar.palette.button
    Accessible.role: Accessible.MenuBar

    Row {
        id: row

        Repeater {
            id: titles

            model: bar.menus

            MenuBarItem {
                id: title

                required property int index
                required property Menu modelData
                // Whether the menu was open before the pointer came onto the title: only then does a
                // press close it. One the pointer opened on its way stays open under the click.
                property bool openOnArrival: false

                menu: title.modelData
                highlighted: bar.openIndex === title.index || (title.hovered && bar.openIndex < 0)
                onPressed: {
                    if (bar.openIndex !== title.index)
                        bar.open(title.index)
                    else if (title.openOnArrival)
                        title.menu.close()
                    title.openOnArrival = bar.openIndex === title.index
                }
                onHoveredChanged: {
                    title.openOnArrival = title.hovered && bar.openIndex === title.index
                    if (title.hovered && bar.openIndex >= 0 && bar.openIndex !== title.index)
                        bar.open(title.index)
                }

                Connections {
                    target: title.menu

                    function onAboutToHide() {
                        if (bar.openIndex === title.index)
                            bar.openIndex = -1
                    }
                }
            }
        }
    }

    Menu {
        id: applicationMenu

        width: bar.widthOf(applicationMenu)
        delegate: QuonMenuItem {}
        title: "Orvane Quon"

        Action {
            text: qsTr("About Orvane Quon")
            onTriggered: bar.aboutRequested()
        }
        Action {
            text: qsTr("Check for Updates…")
            enabled: bar.commands !== null
            onTriggered: bar.commands.checkForUpdates()
        }
        MenuSeparator {}
        Action {
            text: qsTr("Settings…")
            shortcut: "Ctrl+,"
            enabled: bar.commands !== null
            onTriggered: bar.commands.showSettings()
        }
        // No app hides as a whole on this desktop: the Window menu's Minimize puts the window away.
        MenuSeparator {}
        Action {
            text: qsTr("Quit Orvane Quon")
            shortcut: "Ctrl+Q"
            onTriggered: Qt.quit()
        }
    }

    Menu {
        id: fileMenu

        width: bar.widthOf(fileMenu)
        delegate: QuonMenuItem {}
        title: qsTr("File")

        Action {
            text: qsTr("Close Window")
            shortcut: "Ctrl+W"
            onTriggered: bar.window.close()
        }
    }

    Menu {
        id: editMenu

        width: bar.widthOf(editMenu)
        delegate: QuonMenuItem {}
        title: qsTr("Edit")

        Action {
            text: qsTr("Undo")
            shortcut: "Ctrl+Z"
            enabled: bar.commands !== null && bar.commands.canUndo
            onTriggered: bar.commands.undoLast()
        }
        MenuSeparator {}
        Action {
            text: qsTr("Cut")
            shortcut: "Ctrl+X"
            onTriggered: bar.edit("cut")
        }
        Action {
            text: qsTr("Copy")
            shortcut: "Ctrl+C"
            onTriggered: bar.edit("copy")
        }
        Action {
            text: qsTr("Paste")
            shortcut: "Ctrl+V"
            onTriggered: bar.edit("paste")
        }
        Action {
            text: qsTr("Select All")
            shortcut: "Ctrl+A"
            onTriggered: bar.edit("selectAll")
        }
    }

    Menu {
        id: goMenu

        width: bar.widthOf(goMenu)
        delegate: QuonMenuItem {}
        title: qsTr("Go")

        Action {
            text: qsTr("Home")
            shortcut: "Ctrl+Alt+1"
            enabled: bar.commands !== null
            onTriggered: bar.commands.showPage("home")
        }
        Action {
            text: qsTr("Health")
            shortcut: "Ctrl+Alt+2"
            enabled: bar.commands !== null
            onTriggered: bar.commands.showPage("health")
        }
        Action {
            text: qsTr("Storage")
            shortcut: "Ctrl+Alt+3"
            enabled: bar.commands !== null
            onTriggered: bar.commands.showPage("storage")
        }
        Action {
            text: qsTr("Privacy")
            shortcut: "Ctrl+Alt+4"
            enabled: bar.commands !== null
            onTriggered: bar.commands.showPage("privacy")
        }
        MenuSeparator {}
        Action {
            text: qsTr("Clean Up")
            shortcut: "Ctrl+Shift+K"
            enabled: bar.commands !== null
            onTriggered: bar.commands.cleanUp()
        }
    }

    Menu {
        id: windowMenu

        width: bar.widthOf(windowMenu)
        delegate: QuonMenuItem {}
        title: qsTr("Window")

        Action {
            text: qsTr("Minimize")
            shortcut: "Ctrl+M"
            onTriggered: bar.window.showMinimized()
        }
        Action {
            text: qsTr("Maximize")
            onTriggered: bar.window.visibility === Window.Maximized ? bar.window.showNormal() : bar.window.showMaximized()
        }
    }
}
