pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI

// Under the browser while files are chosen: a small pile of them, how many and how large, Quick Look,
// Show in Finder and Clear choice, then the ready-made requests (or "Move to Trash" where asking the
// agent is not offered), a note about files outside the agent's folders and the ask field.
Item {
    id: bar

    required property FileBrowserState controller
    readonly property var words: bar.controller.bar

    signal previewRequested

    implicitHeight: column.implicitHeight + 26
    Accessible.role: Accessible.ToolBar
    Accessible.name: bar.words.countLine

    Rectangle {
        anchors.fill: parent
        color: Appearance.backdropRows[3]
    }

    Rectangle {
        width: parent.width
        height: 1
        color: Appearance.separator
    }

    Column {
        id: column

        x: 28
        y: 10
        width: parent.width - 56
        spacing: Spacing.section

        Item {
            width: parent.width
            height: Math.max(counts.implicitHeight, trailing.implicitHeight, 32)

            Row {
                id: leading

                anchors.verticalCenter: parent.verticalCenter
                spacing: Spacing.row

                ThumbnailStack {
                    anchors.verticalCenter: parent.verticalCenter
                    items: bar.words.thumbnails
                    size: 28
                    limit: 3
                }

                Column {
                    id: counts

                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        objectName: "countLine"
                        text: bar.words.countLine
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.headline
                        font.weight: Font.DemiBold
                        color: Appearance.text
                    }

                    RollingText {
                        text: bar.words.sizeLine
                        font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.subheadline })
                        color: Appearance.secondaryText
                    }
                }

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Spacing.line

                    Repeater {
                        model: [{ "title": "Preview", "symbol": "eye", "help": "Preview (Space)" },
                                { "title": "Show in File Manager", "symbol": "folder", "help": "Show in File Manager" },
                                { "title": "Clear choice", "symbol": "xmark.circle", "help": "Clear choice (Esc)" }]

                        AbstractButton {
                            id: iconButton

                            required property var modelData
                            required property int index

                            width: 30
                            height: 30
                            focusPolicy: Qt.TabFocus
                            Accessible.name: modelData.title
                            ToolTip.visible: hovered
                            ToolTip.delay: 800
                            ToolTip.text: modelData.help
                            onClicked: {
                                if (index === 0)
                                    bar.previewRequested();
                                else if (index === 1)
                                    bar.controller.reveal();
                                else
                                    bar.controller.clear();
                            }
                            background: Rectangle {
                                radius: 6
                                color: iconButton.hovered ? Appearance.quaternaryFill : "transparent"

                                FocusRing {
                                    control: iconButton
                                }
                            }
                            contentItem: Item {
                                SymbolImage {
                                    anchors.centerIn: parent
                                    width: 18
                                    height: 18
                                    name: iconButton.modelData.symbol
                                    color: Appearance.secondaryText
                                }
                            }
                        }
                    }
                }
            }

            Row {
                id: trailing

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: Spacing.standard

                Repeater {
                    model: bar.words.suggestions

                    SurfaceButton {
                        required property var modelData

                        objectName: "suggestion"
                        text: modelData.sentence
                        onClicked: bar.controller.send(modelData.kind, modelData.sentence)
                    }
                }

                SurfaceButton {
                    objectName: "trashButton"
                    visible: bar.words.trashTitle.length > 0
                    text: bar.words.trashTitle
                    onClicked: bar.controller.send(HomeRequestKind.DeleteFiles, bar.words.trashSentence)
                }
            }
        }

        Row {
            objectName: "reachNote"
            visible: bar.words.note.length > 0
            width: parent.width
            spacing: Spacing.close

            SymbolImage {
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "info.circle"
                color: Appearance.secondaryText
            }

            Text {
                width: parent.width - 20
                text: bar.words.note
                wrapMode: Text.WordWrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }
        }

        PromptBar {
            id: prompt

            objectName: "askField"
            visible: bar.words.showsPrompt
            width: parent.width
            placeholder: bar.words.placeholder
            onSendRequested: bar.controller.send(HomeRequestKind.Ask, prompt.text)
            onTextChanged: bar.controller.ask = prompt.text
            onFieldFocusChanged: bar.controller.askFocused = prompt.fieldFocus

            Connections {
                target: bar.controller
                function onAskChanged() {
                    if (prompt.text !== bar.controller.ask)
                        prompt.text = bar.controller.ask;
                }
                function onAskFocusedChanged() {
                    if (bar.controller.askFocused)
                        prompt.fieldFocus = true;
                }
            }
        }
    }
}
