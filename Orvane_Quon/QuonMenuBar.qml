import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneQuon

// The main menu in the window's menu bar: the application's, File, Edit, Go and Window menus. The
// application's own commands go to `commands`; the others act on the window or on the focused field.
// Command is Control here and Option is Alt.
MenuBar {
    id: bar

    property QuonMenu commands: null
    required property ApplicationWindow window

    signal aboutRequested

    // Cut, Copy, Paste and Select All act on the focused item when it offers them.
    function edit(action) {
        const item = bar.window.activeFocusItem
        if (item && typeof item[action] === "function")
            item[action]()
    }

    Menu {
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
        MenuSeparator {}
        Action {
            text: qsTr("Hide Orvane Quon")
            shortcut: "Ctrl+H"
            onTriggered: bar.window.showMinimized()
        }
        Action {
            text: qsTr("Quit Orvane Quon")
            shortcut: "Ctrl+Q"
            onTriggered: Qt.quit()
        }
    }

    Menu {
        title: qsTr("File")

        Action {
            text: qsTr("Close Window")
            shortcut: "Ctrl+W"
            onTriggered: bar.window.close()
        }
    }

    Menu {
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
        title: qsTr("Window")

        Action {
            text: qsTr("Minimize")
            shortcut: "Ctrl+M"
            onTriggered: bar.window.showMinimized()
        }
        Action {
            text: qsTr("Zoom")
            onTriggered: bar.window.visibility === Window.Maximized ? bar.window.showNormal() : bar.window.showMaximized()
        }
    }
}
