import QtQuick
import QtQuick.Controls
import OrvaneDesign

// One file shown large in the preview window: a picture or a document's first page whole (made by the
// thumbnail helper), the beginning of a text file, a sound or a film in the one local player, a link
// file's address (with a password in it hidden; never the file's raw text), or the file's icon with its
// name and kind when nothing more can be shown.
Item {
    id: content

    property url file
    // Off: a sound or a film waits for the user to start it.
    property bool autostarts: true
    readonly property string kind: FileBlocks.previewKind(content.file)

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (content.kind) {
            case "picture":
                return picture
            case "text":
                return text
            case "media":
                return media
            case "link":
                return link
            case "":
                return null
            }
            return about
        }
    }

    // The components below are made by the loader in this file's context; the linter of this Qt
    // version cannot follow that (binding them instead stops the inline component from being made).
    // qmllint disable unqualified
    Component {
        id: picture

        Item {
            PreviewPicture {
                id: shown

                anchors.fill: parent
                anchors.margins: Spacing.card
                file: content.file
            }

            BusyMark {
                anchors.centerIn: parent
                running: shown.state === "reading"
                visible: running
            }

            AboutFile {
                anchors.fill: parent
                file: content.file
                visible: shown.state === "none"
            }
        }
    }

    Component {
        id: text

        Item {
            PreviewText {
                id: reading

                file: content.file
            }

            ScrollView {
                anchors.fill: parent
                visible: reading.state === "shown"
                contentWidth: availableWidth

                TextEdit {
                    width: parent.width
                    padding: 20
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    text: reading.text + (reading.cut ? "\n…" : "")
                    font.family: "monospace"
                    font.pixelSize: TextStyle.body
                    color: Appearance.text
                    selectionColor: Appearance.accent
                    selectedTextColor: Appearance.accentText
                }
            }

            AboutFile {
                anchors.fill: parent
                file: content.file
                visible: reading.state === "none"
            }
        }
    }

    Component {
        id: media

        // The player and its video surface come from a file of their own, which alone imports Qt
        // Multimedia: the framework is loaded when a sound or a film is first shown, not with this file.
        Loader {
            id: mediaView

            Component.onCompleted: mediaView.setSource("PreviewMedia.qml",
                                                       { file: content.file, autostarts: content.autostarts })

            Binding {
                target: mediaView.item
                property: "file"
                value: content.file
                when: mediaView.item !== null
            }
        }
    }

    Component {
        id: link

        Item {
            PreviewLink {
                id: pointing

                file: content.file
            }

            // A desktop entry that starts an app points at nothing: it is the text it is.
            Loader {
                anchors.fill: parent
                active: pointing.state === "text"
                sourceComponent: text
            }

            BusyMark {
                anchors.centerIn: parent
                running: pointing.state === "reading"
                visible: running
            }

            AboutFile {
                anchors.fill: parent
                file: content.file
                address: pointing.address
                visible: pointing.state === "link" || pointing.state === "none"
            }
        }
    }

    Component {
        id: about

        AboutFile {
            file: content.file
        }
    }

    // qmllint enable unqualified
}
