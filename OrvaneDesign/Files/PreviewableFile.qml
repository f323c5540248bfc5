pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// Makes the file view it lies in (filling it, under its content) one file of the enclosing set of
// previewable files: it draws the selection, turns clicks into the set's selection (Control toggles,
// Shift adds a run), a double-click into the preview (or plays an audio file when the file commands
// offer that), and a drag into the files' addresses (the selection, when the file is in it); assistive
// technology's "Quick Look" previews it. Outside a set it draws no selection and clicks and "Quick Look"
// do nothing; a drag still carries the file.
Item {
    id: previewable

    property url file
    property real radius: 8
    readonly property FilePreviews previews: PageContext.filePreviews as FilePreviews
    readonly property FileCommandsValue commands: PageContext.fileCommands
    readonly property bool selected: previewable.previews !== null
                                     && previewable.previews.selected.length > 0
                                     && previewable.previews.isSelected(previewable.file)

    function chooseAlone() {
        if (previewable.previews)
            previewable.previews.chooseOnly(previewable.file)
    }

    anchors.fill: parent
    z: -1
    Accessible.role: Accessible.Button
    Accessible.selected: previewable.selected
    Accessible.onPressAction: previewable.chooseAlone()
    AccessibleActions.names: [AccessibleActions.quickLook]
    AccessibleActions.onTriggered: {
        if (previewable.previews)
            previewable.previews.previewFile(previewable.file)
    }

    SelectionFill {
        anchors.fill: parent
        selected: previewable.selected
        radius: previewable.radius
    }

    Item {
        id: carried

        Drag.active: area.drag.active
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.CopyAction
        Drag.mimeData: ({
            "text/uri-list": FileBlocks.dragUriList(previewable.file,
                                                    previewable.previews ? previewable.previews.selected : [])
        })
    }

    MouseArea {
        id: area

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        drag.target: carried
        onClicked: mouse => {
            if (previewable.previews)
                previewable.previews.choose(previewable.file,
                                            previewable.previews.addingFor(mouse.modifiers))
        }
        onDoubleClicked: {
            if (previewable.commands.offers("play") && FileBlocks.isPlayableAudio(previewable.file)) {
                previewable.chooseAlone()
                previewable.commands.play(previewable.file)
            } else if (previewable.previews) {
                previewable.previews.previewFile(previewable.file)
            }
        }
    }
}
