pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A container of file views whose files can be selected and previewed. It owns the set's selection
// model and hands it to the views inside (`PageContext.filePreviews`); it takes Space (preview on and
// off), the arrows (the next or previous file, in display order) and Escape (close, else clear the
// selection); it shows the preview window and the mail draft sheet (`FilePreviewShown`). Only the
// given files that exist are in the set (looked at off the main thread). `choose` reports the current
// file (empty: none), `select` the selection, whenever they change.
FocusScope {
    id: set

    property list<url> files: []
    readonly property FilePreviews previews: FilePreviews {}
    // The preview window, for the caller that wants to look at it.
    readonly property Window previewWindow: shown.previewWindow

    signal choose(url file)
    signal select(var files)

    PageContext.filePreviews: set.previews
    // A set without files has nothing Tab could bring the keys to.
    activeFocusOnTab: set.files.length > 0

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
            if (set.previews.selected.length > 0)
                set.forceActiveFocus()
            set.choose(set.previews.chosen)
        }

        function onSelectedChanged() {
            set.select(set.previews.selected)
        }
    }

    // Tab brought the keys here before a file was chosen: the arrows choose from here.
    FocusRing {
        anchors.margins: 3
        controlRadius: 8
        visible: set.activeFocus && set.previews.selected.length === 0
    }

    FilePreviewShown {
        id: shown

        previews: set.previews
    }
}
