import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneQuon

// The main window: the soft backdrop with the root view above it. The delegate sizes, places and
// shows it; until then it stays hidden.
ApplicationWindow {
    id: window

    objectName: "main-window"
    title: "Orvane Quon"
    visible: false
    color: Appearance.window
    font.family: Appearance.fontFamily

    palette.window: Appearance.window
    palette.windowText: Appearance.text
    palette.text: Appearance.text
    palette.buttonText: Appearance.text
    // The menu bar and the stock controls draw on `button`; without it they keep the light default in dark.
    palette.button: Appearance.window
    palette.highlight: Appearance.accent

    menuBar: QuonMenuBar {
        commands: QuonApp.menu
        window: window
        onAboutRequested: about.show()
    }

    // Made the first time it is asked for: the start makes nothing the first page does not show.
    Loader {
        id: about

        function show() {
            about.active = true;
            (about.item as QuonAbout).show();
        }

        active: false
        sourceComponent: QuonAbout {
            version: QuonApp.menu ? QuonApp.menu.version : ""
        }
    }

    OrvaneBackdrop {
        anchors.fill: parent
    }

    // The shell the ready screens show (`QuonWindowShell.qml`), handed in by the delegate as its file is
    // read: none before the window's first frame, which shows the starting screen and so waits on none
    // of the shell's files.
    property Component shell: null

    QuonRoot {
        anchors.fill: parent
        // The menu bar sits inside this window, so at the window's smallest size the content has only
        // the room under it; a floor any higher would push the bottom of every page out of the window.
        implicitHeight: Math.max(0, window.minimumHeight - (window.menuBar ? window.menuBar.height : 0))
        startup: QuonApp.state
        shell: window.shell
    }
}
