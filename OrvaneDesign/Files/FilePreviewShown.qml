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

        objectName: "draftSheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        visible: shown.previews.showsDraft
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onAboutToShow: draft.active = true
        onClosed: shown.previews.draft = ""
        background: Item {}

        // The sheet's view is made the first time a draft is shown, then kept: most pages never show
        // one. It keeps the keys: the view takes the focus, and a space it leaves reaches the loader.
        Loader {
            id: draft

            active: false
            focus: true
            source: "DraftPreview.qml"
            onLoaded: draft.item.focus = true
            Keys.onSpacePressed: shown.previews.togglePreview()

            Binding {
                target: draft.item
                property: "width"
                value: 560
                when: draft.item !== null
            }
            Binding {
                target: draft.item
                property: "file"
                value: shown.previews.draft
                when: draft.item !== null
            }
            Binding {
                target: draft.item
                property: "canOpen"
                value: shown.commands.offers("open")
                when: draft.item !== null
            }
            Connections {
                target: draft.item
                ignoreUnknownSignals: true

                function onOpen(file) {
                    shown.commands.open(file)
                }
                function onClose() {
                    shown.previews.draft = ""
                }
            }
        }
    }
}
