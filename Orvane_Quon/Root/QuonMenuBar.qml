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
// when the pointer slid onto its title and closed it again on the click that followed. From the
// keyboard, F10 opens the first menu and Alt with a title's underlined letter opens that title's menu,
// its first item marked; while a menu is open, F10 and Escape close it and Left and Right open the
// title before or after it. The titles' letters are underlined only while Alt is held or while a menu
// opened from the keys is open, as the desktop's other applications draw them.
Rectangle {
    id: bar

    property QuonMenu commands: null
    required property ApplicationWindow window
    // The menus' titles, in the bar's order, each with its letter for Alt (after the "&"), and what
    // makes each menu.
    readonly property list<string> titles: [
        "&Orvane Quon", qsTr("&File"), qsTr("&Edit"), qsTr("&Go"), qsTr("&Window")]
    readonly property list<QtObject> makers: [applicationMenu, fileMenu, editMenu, goMenu, windowMenu]
    // The title whose menu is open; -1 while none is.
    property int openIndex: -1
    // Whether the menu open now was opened from the keys (F10, Alt with a letter), and from there on
    // moved along the bar by them.
    property bool openedFromKeys: false
    readonly property bool showsLetters: altKey.held || (bar.openedFromKeys && bar.openIndex >= 0)
    readonly property int count: titleItems.count

    signal aboutRequested

    // The title of the menu at `index` (a MenuBarItem).
    function itemAt(index) {
        return titleItems.itemAt(index)
    }

    // The menu at `index`, made now when it was not yet.
    // The linter of this Qt version does not know Instantiator.
    // qmllint disable
    function menuAt(index) {
        const maker = bar.makers[index]
        maker.active = true
        return maker.object
    }
    // qmllint enable

    // Shows the menu at `index`, closing the one that was open.
    function open(index) {
        const shown = bar.openIndex
        const menu = bar.menuAt(index)
        bar.openedFromKeys = false
        bar.openIndex = index
        if (shown >= 0 && shown !== index)
            bar.menuAt(shown).dismiss()
        menu.open()
    }

    // The menu's title as read, without the mark of its letter.
    function plainTitle(index) {
        return bar.titles[index].replace("&", "")
    }

    // The title's letter for Alt, and the title drawn with that letter underlined.
    function letterOf(index) {
        const title = bar.titles[index]
        return title.charAt(title.indexOf("&") + 1)
    }
    function drawnTitle(index) {
        return bar.titles[index].replace(/&(.)/, "<u>$1</u>")
    }

    // Opens the menu at `index` from the keyboard, its first item marked so the arrows start there.
    function openFromKeys(index) {
        bar.open(index)
        bar.menuAt(index).currentIndex = 0
        bar.openedFromKeys = true
    }

    // Left or Right in an open menu: the menu `by` titles along opens in its place, round the ends,
    // its first item marked; its letters show as the one before showed them.
    function step(by) {
        const fromKeys = bar.openedFromKeys
        const next = (bar.openIndex + by + bar.count) % bar.count
        bar.open(next)
        bar.menuAt(next).currentIndex = 0
        bar.openedFromKeys = fromKeys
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

    onOpenIndexChanged: {
        if (bar.openIndex < 0)
            bar.openedFromKeys = false
    }

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(40, row.implicitHeight)
    color: bar.palette.button
    Accessible.role: Accessible.MenuBar

    Row {
        id: row

        Repeater {
            id: titleItems

            model: bar.titles

            MenuBarItem {
                id: title

                required property int index
                required property string modelData
                // Whether the menu was open before the pointer came onto the title: only then does a
                // press close it. One the pointer opened on its way stays open under the click.
                property bool openOnArrival: false

                // The button's own text carries no "&": its letter is the Shortcut's below, which a
                // mnemonic of the button's own would make ambiguous.
                text: bar.plainTitle(title.index)
                contentItem: Text {
                    text: bar.showsLetters ? bar.drawnTitle(title.index) : bar.plainTitle(title.index)
                    textFormat: Text.StyledText
                    font: title.font
                    color: title.palette.buttonText
                    verticalAlignment: Text.AlignVCenter
                }
                // Null until the menu first opens.
                // qmllint disable
                menu: bar.makers[title.index].object
                // qmllint enable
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

                Shortcut {
                    sequence: "Alt+" + bar.letterOf(title.index)
                    onActivated: {
                        if (bar.openIndex !== title.index)
                            bar.openFromKeys(title.index)
                    }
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

    // F10 opens the first menu, as in the desktop's other applications; an open menu takes F10 itself
    // (QuonBarMenu).
    Shortcut {
        sequence: "F10"
        enabled: bar.openIndex < 0
        onActivated: bar.openFromKeys(0)
    }

    AltKey {
        id: altKey
    }

    // The menus' actions are the bar's own, not their menus': an action takes its keys from the moment
    // it is made, so every key works from the first frame while no menu is made until it first opens.
    Action {
        id: aboutAction

        text: qsTr("About Orvane Quon")
        onTriggered: bar.aboutRequested()
    }
    Action {
        id: updatesAction

        text: qsTr("Check for Updates…")
        enabled: bar.commands !== null
        onTriggered: bar.commands.checkForUpdates()
    }
    Action {
        id: settingsAction

        text: qsTr("Settings…")
        shortcut: "Ctrl+,"
        enabled: bar.commands !== null
        onTriggered: bar.commands.showSettings()
    }
    Action {
        id: quitAction

        text: qsTr("Quit Orvane Quon")
        shortcut: "Ctrl+Q"
        onTriggered: Qt.quit()
    }
    Action {
        id: closeAction

        text: qsTr("Close Window")
        shortcut: "Ctrl+W"
        onTriggered: bar.window.close()
    }
    Action {
        id: undoAction

        text: qsTr("Undo")
        shortcut: "Ctrl+Z"
        enabled: bar.commands !== null && bar.commands.canUndo
        onTriggered: bar.commands.undoLast()
    }
    Action {
        id: cutAction

        text: qsTr("Cut")
        shortcut: "Ctrl+X"
        onTriggered: bar.edit("cut")
    }
    Action {
        id: copyAction

        text: qsTr("Copy")
        shortcut: "Ctrl+C"
        onTriggered: bar.edit("copy")
    }
    Action {
        id: pasteAction

        text: qsTr("Paste")
        shortcut: "Ctrl+V"
        onTriggered: bar.edit("paste")
    }
    Action {
        id: selectAllAction

        text: qsTr("Select All")
        shortcut: "Ctrl+A"
        onTriggered: bar.edit("selectAll")
    }
    Action {
        id: homeAction

        text: qsTr("Home")
        shortcut: "Ctrl+Alt+1"
        enabled: bar.commands !== null
        onTriggered: bar.commands.showPage("home")
    }
    Action {
        id: healthAction

        text: qsTr("Health")
        shortcut: "Ctrl+Alt+2"
        enabled: bar.commands !== null
        onTriggered: bar.commands.showPage("health")
    }
    Action {
        id: storageAction

        text: qsTr("Storage")
        shortcut: "Ctrl+Alt+3"
        enabled: bar.commands !== null
        onTriggered: bar.commands.showPage("storage")
    }
    Action {
        id: privacyAction

        text: qsTr("Privacy")
        shortcut: "Ctrl+Alt+4"
        enabled: bar.commands !== null
        onTriggered: bar.commands.showPage("privacy")
    }
    Action {
        id: cleanUpAction

        text: qsTr("Clean Up")
        shortcut: "Ctrl+Shift+K"
        enabled: bar.commands !== null
        onTriggered: bar.commands.cleanUp()
    }
    Action {
        id: minimizeAction

        text: qsTr("Minimize")
        shortcut: "Ctrl+M"
        onTriggered: bar.window.showMinimized()
    }
    Action {
        id: maximizeAction

        // As the desktop's own window menu words it: what is offered is what can be done now.
        text: bar.window.visibility === Window.Maximized ? qsTr("Restore") : qsTr("Maximize")
        onTriggered: bar.window.visibility === Window.Maximized ? bar.window.showNormal() : bar.window.showMaximized()
    }

    // Each menu is made the first time it opens, then kept.
    // The linter of this Qt version does not know Instantiator.
    // qmllint disable
    Instantiator {
        id: applicationMenu

        active: false

        QuonBarMenu {
            id: applicationShown

            width: bar.widthOf(applicationShown)
            onStepped: (by) => bar.step(by)
            title: bar.plainTitle(0)

            QuonMenuItem {
                action: aboutAction
            }
            QuonMenuItem {
                action: updatesAction
            }
            MenuSeparator {}
            QuonMenuItem {
                action: settingsAction
            }
            // No app hides as a whole on this desktop: the Window menu's Minimize puts the window away.
            MenuSeparator {}
            QuonMenuItem {
                action: quitAction
            }
        }
    }

    Instantiator {
        id: fileMenu

        active: false

        QuonBarMenu {
            id: fileShown

            width: bar.widthOf(fileShown)
            onStepped: (by) => bar.step(by)
            title: bar.plainTitle(1)

            QuonMenuItem {
                action: closeAction
            }
        }
    }

    Instantiator {
        id: editMenu

        active: false

        QuonBarMenu {
            id: editShown

            width: bar.widthOf(editShown)
            onStepped: (by) => bar.step(by)
            title: bar.plainTitle(2)

            QuonMenuItem {
                action: undoAction
            }
            MenuSeparator {}
            QuonMenuItem {
                action: cutAction
            }
            QuonMenuItem {
                action: copyAction
            }
            QuonMenuItem {
                action: pasteAction
            }
            QuonMenuItem {
                action: selectAllAction
            }
        }
    }

    Instantiator {
        id: goMenu

        active: false

        QuonBarMenu {
            id: goShown

            width: bar.widthOf(goShown)
            onStepped: (by) => bar.step(by)
            title: bar.plainTitle(3)

            QuonMenuItem {
                action: homeAction
            }
            QuonMenuItem {
                action: healthAction
            }
            QuonMenuItem {
                action: storageAction
            }
            QuonMenuItem {
                action: privacyAction
            }
            MenuSeparator {}
            QuonMenuItem {
                action: cleanUpAction
            }
        }
    }

    Instantiator {
        id: windowMenu

        active: false

        QuonBarMenu {
            id: windowShown

            width: bar.widthOf(windowShown)
            onStepped: (by) => bar.step(by)
            title: bar.plainTitle(4)

            QuonMenuItem {
                action: minimizeAction
            }
            QuonMenuItem {
                action: maximizeAction
            }
        }
    }
    // qmllint enable
}
