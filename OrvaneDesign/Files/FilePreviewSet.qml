pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A container of file views whose files can be selected and previewed. It owns the set's selection
// model and hands it to the views inside (`PageContext.filePreviews`); it takes Space (preview on and
// off), the arrows (the next or previous file, in display order) and Escape (close, else clear the
// selection); it shows the preview window and the mail draft sheet (`FilePreviewShown`). Only the
// given files that exist are in the set (looked at off the main thread). `choose` reports the current
// file (empty: none), `select` the selection, whenever they change.
//
// The keys belong to the set's own place, one stop of the Tab key after the controls the set holds;
// choosing a file gives them to it. Not to the set as a whole: a focus scope hands its focus to the
// control inside it that had it last, so a check box ticked earlier took Space after a click on a file.
FocusScope {
    id: set

    property list<url> files: []
    readonly property FilePreviews previews: FilePreviews {}
    // The preview window, for the caller that wants to look at it.
    readonly property Window previewWindow: shown.previewWindow
    // What the set shows: its file views and controls, ahead of the set's own place in the Tab order.
    default property alias content: content.data

    signal choose(url file)
    signal select(var files)

    PageContext.filePreviews: set.previews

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
            if (set.previews.selected.length > 0 && !keys.activeFocus) {
                keys.byChoice = true
                keys.forceActiveFocus()
            }
            set.choose(set.previews.chosen)
        }

        function onSelectedChanged() {
            set.select(set.previews.selected)
        }
    }

    Item {
        id: content

        anchors.fill: parent
    }

    // The keys go on to the set's handler above. A set without files has nothing Tab could bring them to.
    Item {
        id: keys

        objectName: "fileSetKeys"

        // Whether choosing a file brought the keys, rather than the Tab key.
        property bool byChoice: false

        anchors.fill: parent
        focus: true
        activeFocusOnTab: set.files.length > 0
        onActiveFocusChanged: if (!keys.activeFocus) keys.byChoice = false

        // Tab brought the keys here (the arrows choose from here), or nothing is chosen to show them.
        FocusRing {
            anchors.margins: 3
            controlRadius: 8
            visible: keys.activeFocus && (!keys.byChoice || set.previews.selected.length === 0)
        }
    }

    FilePreviewShown {
        id: shown

        previews: set.previews
    }
}
