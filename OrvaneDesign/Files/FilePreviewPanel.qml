pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// What the preview window shows: the previewed file large (a picture, a page, text, a player, or its
// icon and kind) under a bar with its name, its place in the list, and buttons for the previous and next
// file and for closing. The list is the set's files that are not mail drafts; moving in it moves the
// set's current file along. Space and Escape close the preview; the arrows move.
Item {
    id: panel

    required property FilePreviews previews
    readonly property string title: FileBlocks.fileName(panel.previews.previewing)
    readonly property int index: panel.previews.previewIndex
    readonly property int count: panel.previews.previewList.length

    implicitWidth: 760
    implicitHeight: 560
    focus: true
    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Space:
            panel.previews.togglePreview()
            break
        case Qt.Key_Escape:
            panel.previews.exit()
            break
        case Qt.Key_Left:
        case Qt.Key_Up:
            panel.previews.stepPreview(-1)
            break
        case Qt.Key_Right:
        case Qt.Key_Down:
            panel.previews.stepPreview(1)
            break
        default:
            return
        }
        event.accepted = true
    }

    Rectangle {
        id: bar

        width: parent.width
        height: 44
        color: "transparent"

        Row {
            id: moves

            x: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: Spacing.line

            Repeater {
                model: [{ "symbol": "chevron.left", "by": -1, "name": qsTr("Previous") },
                        { "symbol": "chevron.right", "by": 1, "name": qsTr("Next") }]

                delegate: AbstractButton {
                    id: move

                    required property var modelData

                    width: 28
                    height: 28
                    enabled: move.modelData.by < 0 ? panel.index > 0
                                                   : panel.index >= 0 && panel.index < panel.count - 1
                    opacity: enabled ? 1 : 0.35
                    focusPolicy: Qt.NoFocus
                    Accessible.name: move.modelData.name
                    onClicked: panel.previews.stepPreview(move.modelData.by)

                    background: Rectangle {
                        radius: 6
                        color: Appearance.text
                        opacity: move.down ? 0.12 : move.hovered ? 0.06 : 0
                    }

                    contentItem: SymbolImage {
                        name: move.modelData.symbol
                        color: Appearance.secondaryText
                        pointSize: 13
                    }
                }
            }
        }

        Column {
            anchors.centerIn: parent
            width: parent.width - 2 * (moves.width + 30)
            spacing: 1

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: panel.title
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
                elide: Text.ElideMiddle
            }

            RollingText {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: panel.count > 1 && panel.index >= 0
                text: qsTr("%1 of %2").arg(FileBlocks.count(panel.index + 1)).arg(FileBlocks.count(panel.count))
                font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.caption })
                color: Appearance.secondaryText
            }
        }

        AbstractButton {
            id: closer

            anchors.right: parent.right
            anchors.rightMargin: Spacing.section
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTr("Close")
            onClicked: panel.previews.previewing = ""

            background: Rectangle {
                radius: 6
                color: Appearance.text
                opacity: closer.down ? 0.12 : closer.hovered ? 0.06 : 0
            }

            contentItem: SymbolImage {
                name: "xmark"
                color: Appearance.secondaryText
                pointSize: 12
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Appearance.separator
        }
    }

    FilePreviewContent {
        x: 0
        y: bar.height
        width: parent.width
        height: parent.height - bar.height
        file: panel.previews.previewing
    }
}
