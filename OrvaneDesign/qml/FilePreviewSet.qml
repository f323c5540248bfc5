pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// A container of file views whose files can be selected and previewed. It owns the set's selection
// model and hands it to the views inside (`PageContext.filePreviews`); it takes Space (preview on and
// off), the arrows (the next or previous file, in display order) and Escape (close, else clear the
// selection); it shows the preview window and the mail draft sheet. Only the given files that exist
// are in the set (looked at off the main thread). `choose` reports the current file (empty: none),
// `select` the selection, whenever they change.
FocusScope {
    id: set

    property var files: []
    readonly property FilePreviews previews: FilePreviews {}
    readonly property FileCommandsValue commands: PageContext.fileCommands
    // The preview window, for the caller that wants to look at it.
    readonly property alias previewWindow: window

    signal choose(url file)
    signal select(var files)

    PageContext.filePreviews: set.previews
    activeFocusOnTab: true

    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Space:
            set.previews.togglePreview()
            break
        case Qt.Key_Left:
        case Qt.Key_Up:
            set.previews.move(-1)
            break
        case Qt.Key_Right:
        case Qt.Key_Down:
            set.previews.move(1)
            break
        case Qt.Key_Escape:
            set.previews.exit()
            break
        default:
            return
        }
        event.accepted = true
    }

    ExistingFiles {
        id: existing

        files: set.files
        onExistingChanged: set.previews.show(existing.existing)
    }

    Connections {
        target: set.previews

        function onChosenChanged() {
            if (set.previews.chosen.toString() !== "")
                set.forceActiveFocus()
            set.choose(set.previews.chosen)
        }

        function onSelectedChanged() {
            set.select(set.previews.selected)
        }
    }

    FilePreviewWindow {
        id: window

        previews: set.previews
        transientParent: set.Window.window
        visible: set.previews.previewing.toString() !== ""
    }

    Popup {
        id: sheet

        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        visible: set.previews.draft.toString() !== ""
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: set.previews.draft = ""
        background: Item {}

        DraftPreview {
            width: 560
            file: set.previews.draft
            canOpen: set.commands.offers("open")
            onOpen: file => set.commands.open(file)
            onClose: set.previews.draft = ""
            focus: true
            Keys.onSpacePressed: set.previews.togglePreview()
        }
    }
}
