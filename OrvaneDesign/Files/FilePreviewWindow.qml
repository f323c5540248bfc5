pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The preview window of a set of previewable files (the panel inside says what it shows). Closing it
// ends the preview.
Window {
    id: window

    required property FilePreviews previews

    width: 760
    height: 560
    minimumWidth: 360
    minimumHeight: 280
    flags: Qt.Dialog
    color: Appearance.window
    title: panel.title
    onClosing: window.previews.previewing = ""

    FilePreviewPanel {
        id: panel

        anchors.fill: parent
        previews: window.previews
    }
}
