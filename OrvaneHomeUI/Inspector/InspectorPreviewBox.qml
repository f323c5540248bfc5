import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// The box above one file's facts: the picture itself, sized to the box at the screen's scale, with the
// text found in it selectable; the file previewed in place (a page, the beginning of a text, a sound or
// a film that waits to be started); or the file's thumbnail for what must never be shown live.
Item {
    id: box

    // A file value (fileViewValues): path, name, contentType, modified, style.
    property var file: ({})
    // The file is an internet location by its contents (a desktop entry of Type=Link), as read with its
    // details: shown by its thumbnail, as a shortcut or a web location is.
    property bool internetLocation: false
    readonly property string path: box.file.path || ""
    readonly property string kind: box.path.length > 0
                                   ? InspectorPreview.kind(box.path, box.file.contentType || "", box.internetLocation)
                                   : "thumbnail"
    readonly property url address: InspectorPreview.address(box.path)

    implicitHeight: 220
    height: 220
    Accessible.role: Accessible.Graphic
    Accessible.name: "Preview " + (box.file.name || "")

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    Loader {
        anchors.fill: parent
        sourceComponent: box.kind === "picture" ? picture : box.kind === "preview" ? preview : thumbnail
    }

    // The components below are made by the loader in this file's context; the linter of this Qt
    // version cannot follow that (binding them instead stops them from being made).
    // qmllint disable unqualified
    Component {
        id: picture

        LiveTextPicture {
            objectName: "liveText"
            file: box.address
            radius: 12
            // Taken once for the file: the box's width, at least 320 points, at the screen's scale.
            pixels: InspectorPreview.pixelsFor(box.width, box.Window.window ? box.Screen.devicePixelRatio : 0)
        }
    }

    Component {
        id: preview

        FilePreviewContent {
            objectName: "inspectorPreviewContent"
            file: box.address
            autostarts: false
            clip: true
        }
    }

    Component {
        id: thumbnail

        Item {
            FileThumbnail {
                objectName: "inspectorThumbnail"
                anchors.centerIn: parent
                width: 168
                height: 168
                size: 168
                cornerRadius: 0
                path: box.path
                modified: box.file.modified || ""
                contentType: box.file.contentType || ""
                style: box.file.style || "icon"
            }
        }
    }
    // qmllint enable unqualified
}
