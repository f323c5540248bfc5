import QtQuick
import OrvaneDesign

// Lets the item it fills be dragged out to other programs as one file: the drag carries the file's
// address ("text/uri-list") and shows the file's icon under the pointer. Only a file that is on this
// computer's disk is offered (looked at off the main thread, again each time the pointer comes over
// it); a missing file, or none, gives no drag. Clicks still reach the item's own handlers: the drag
// takes over only once the pointer has moved past the drag threshold.
// Use: `FileDrag { path: "/home/ada/notes.txt" }` inside the view that shows the file.
Item {
    id: fileDrag

    // The file's path; empty offers nothing.
    property string path
    readonly property url file: fileDrag.path.length > 0 ? ReplyTiles.fileUrl(fileDrag.path) : ""
    // Whether a drag is offered now: the file was found on disk at the last look.
    readonly property bool offered: fileDrag.path.length > 0 && present.existing.length > 0
                                    && String(present.existing[0]) === String(fileDrag.file)
    // What the drag carries; empty while no drag is offered.
    readonly property string uriList: fileDrag.offered ? FileBlocks.dragUriList(fileDrag.file, []) : ""
    readonly property bool dragging: handler.active

    // A drag of the file began, carrying `uriList`.
    signal started

    anchors.fill: parent

    ExistingFiles {
        id: present

        files: fileDrag.path.length > 0 ? [fileDrag.file] : []
    }

    HoverHandler {
        id: pointer

        onHoveredChanged: {
            if (pointer.hovered && fileDrag.path.length > 0)
                present.refresh()
        }
    }

    Item {
        id: carried

        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.CopyAction
        readonly property string fileIcon: "image://systemicon/file/" + encodeURIComponent(fileDrag.path)

        // The file's icon rides along, or the document symbol where the theme has none for it.
        Drag.imageSource: !fileDrag.offered ? ""
                          : SystemIcons.drawable(carried.fileIcon) ? carried.fileIcon
                          : "image://symbol/doc?color=" + Appearance.secondaryText.toString()
        Drag.onDragStarted: fileDrag.started()
    }

    DragHandler {
        id: handler

        target: null
        enabled: fileDrag.offered
        acceptedButtons: Qt.LeftButton
        onActiveChanged: {
            if (handler.active)
                carried.Drag.mimeData = { "text/uri-list": fileDrag.uriList }
            carried.Drag.active = handler.active
        }
    }
}
