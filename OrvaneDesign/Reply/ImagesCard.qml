pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The pictures made for a request: a heading that says what was made, the pictures in one or two
// columns, and under each the actions the host offers (save a copy or undo it, copy, share, open).
// `result` holds the `RichResult`.
Item {
    id: card

    property var result
    readonly property ReplyActionsValue actions: card.PageContext.replyActions
    readonly property var model: saves.card
    readonly property var pictures: card.model.pictures ?? []
    readonly property int columns: card.model.columns ?? 2
    readonly property real columnWidth: WorldCards.gridColumnWidth(card.columns, 10, content.width)
    readonly property real pictureSide: card.columns === 1 ? Math.min(420, content.width) : card.columnWidth

    implicitWidth: 460
    implicitHeight: content.implicitHeight + 32
    Accessible.role: Accessible.Grouping
    Accessible.name: card.model.title ?? ""

    ImagesCardState {
        id: saves

        result: card.result
        actions: card.actions
    }

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    Column {
        id: content

        x: 16
        y: 16
        width: card.width - 32
        spacing: Spacing.row

        Item {
            width: content.width
            height: Math.max(heading.implicitHeight, editButton.visible ? editButton.height : 0)

            Row {
                id: heading

                width: parent.width - (editButton.visible ? editButton.width + 8 : 0)
                spacing: Spacing.close

                SymbolImage {
                    y: 1
                    width: TextStyle.headline
                    height: TextStyle.headline
                    name: "apple.image.playground"
                    color: Appearance.text
                }
                Text {
                    width: heading.width - TextStyle.headline - 6
                    text: card.model.title ?? ""
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
            }
            SurfaceButton {
                id: editButton

                anchors.right: parent.right
                visible: card.actions.offers("editImage")
                symbol: "wand.and.sparkles"
                text: "Edit in Image Playground"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Opens Image Playground with these words, to make more or change one"
                onClicked: WorldCards.editImage(card.actions, card.result)
            }
        }

        Grid {
            columns: card.columns
            columnSpacing: Spacing.section
            rowSpacing: Spacing.section
            anchors.horizontalCenter: card.columns === 1 ? parent.horizontalCenter : undefined

            Repeater {
                model: card.pictures

                Column {
                    id: cell

                    required property var modelData

                    width: card.pictureSide
                    spacing: Spacing.standard

                    Item {
                        id: frame

                        width: card.pictureSide
                        height: card.pictureSide
                        Accessible.role: Accessible.Graphic
                        Accessible.name: card.model.label ?? ""

                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: Appearance.quaternaryFill
                        }
                        // The file is untrusted: the thumbnail helper decodes it in a process of its own.
                        FileThumbnail {
                            anchors.fill: parent
                            path: cell.modelData.path
                            size: card.pictureSide
                            style: "fill"
                            cornerRadius: 12
                        }
                        SetFileMenu {
                            file: cell.modelData.url
                        }
                        DragHandler {
                            id: drag

                            target: null
                        }
                        Drag.active: drag.active
                        Drag.dragType: Drag.Automatic
                        Drag.supportedActions: Qt.CopyAction
                        Drag.mimeData: ({ "text/uri-list": String(cell.modelData.url) })
                    }

                    Row {
                        spacing: Spacing.close

                        SurfaceButton {
                            visible: !cell.modelData.saved && card.actions.offers("saveImage")
                            symbol: "square.and.arrow.down"
                            text: "Save"
                            ToolTip.visible: hovered
                            ToolTip.delay: 600
                            ToolTip.text: "Saves a copy in Pictures/Orvane"
                            onClicked: saves.save(cell.modelData.path)
                        }
                        Row {
                            visible: cell.modelData.saved
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: Spacing.close

                            SymbolImage {
                                anchors.verticalCenter: parent.verticalCenter
                                width: TextStyle.caption
                                height: TextStyle.caption
                                name: "checkmark"
                                color: Appearance.secondaryText
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Saved to Pictures"
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.caption
                                color: Appearance.secondaryText
                            }
                            AbstractButton {
                                id: undo

                                anchors.verticalCenter: parent.verticalCenter
                                implicitWidth: undo.contentItem.implicitWidth
                                implicitHeight: undo.contentItem.implicitHeight
                                focusPolicy: Qt.StrongFocus
                                text: "Undo"
                                onClicked: saves.undoSave(cell.modelData.path)
                                background: null
                                contentItem: Text {
                                    text: undo.text
                                    font.family: Appearance.fontFamily
                                    font.pixelSize: TextStyle.caption
                                    color: Appearance.accent
                                }
                            }
                        }
                        SurfaceButton {
                            implicitWidth: 34
                            leftPadding: Spacing.standard
                            rightPadding: Spacing.standard
                            symbol: "doc.on.doc"
                            Accessible.name: "Copy"
                            ToolTip.visible: hovered
                            ToolTip.delay: 600
                            ToolTip.text: "Copy the image"
                            onClicked: saves.copyImage(cell.modelData.path)
                        }
                        ShareFileButton {
                            anchors.verticalCenter: parent.verticalCenter
                            file: cell.modelData.url
                        }
                        SurfaceButton {
                            visible: card.actions.offers("openFile")
                            implicitWidth: 34
                            leftPadding: Spacing.standard
                            rightPadding: Spacing.standard
                            symbol: "arrow.up.forward.app"
                            Accessible.name: "Open"
                            ToolTip.visible: hovered
                            ToolTip.delay: 600
                            ToolTip.text: "Open in Preview"
                            onClicked: card.actions.openFile(cell.modelData.url)
                        }
                    }
                }
            }
        }
    }
}
