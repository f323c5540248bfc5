pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// Shows what a set of previewable files previews: the preview window while a file is previewed, the
// draft sheet (a modal popup over the window) while a mail draft is. The sheet's Open goes to the file
// commands. Takes no room where it is placed.
Item {
    id: shown

    required property FilePreviews previews
    readonly property FileCommandsValue commands: PageContext.fileCommands
    // The preview window, for the caller that wants to look at it.
    readonly property alias previewWindow: window

    FilePreviewWindow {
        id: window

        previews: shown.previews
        transientParent: shown.Window.window
        visible: shown.previews.isPreviewing
    }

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
