pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQml.Models
import OrvaneDesign

// Shows what a set of previewable files previews: the preview window while a file is previewed, the
// draft sheet (a modal popup over the window) while a mail draft is. The sheet's Open goes to the file
// commands. Takes no room where it is placed.
Item {
    id: shown

    required property FilePreviews previews
    readonly property FileCommandsValue commands: PageContext.fileCommands
    // The preview window, for the caller that wants to look at it; null until a file was first previewed.
    // (The linter of this Qt version does not know Instantiator.)
    // qmllint disable
    readonly property Window previewWindow: windowMaker.object as Window
    // qmllint enable
    // The window is made the first time a file is previewed, and then kept, with its size and place,
    // for the next preview: most pages never preview a file.
    property bool windowMade: false
    readonly property bool previewing: shown.previews.isPreviewing

    onPreviewingChanged: if (shown.previewing) shown.windowMade = true
    Component.onCompleted: if (shown.previewing) shown.windowMade = true

    // qmllint disable
    Instantiator {
        id: windowMaker

        model: shown.windowMade ? 1 : 0

        FilePreviewWindow {
            previews: shown.previews
            transientParent: shown.Window.window
            visible: shown.previews.isPreviewing
        }
    }
    // qmllint enable

    Popup {
        id: sheet

        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        visible: shown.previews.showsDraft
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: shown.previews.draft = ""
        background: Item {}

        DraftPreview {
            width: 560
            file: shown.previews.draft
            canOpen: shown.commands.offers("open")
            onOpen: file => shown.commands.open(file)
            onClose: shown.previews.draft = ""
            focus: true
            Keys.onSpacePressed: shown.previews.togglePreview()
        }
    }
}
