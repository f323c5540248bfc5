pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// A run's files answer: its count and size lines, the red remove button (or "Show in Orvane" when
// removal is not offered), and one row per file with its picture, place and age, size and trash button.
// A row opens its file on a double click, can be dragged out as the file and has the file menu.
Column {
    id: list

    required property var files
    // The remove-all button while removal is offered, else null.
    readonly property Item removeAllButton: list.files.offersRemoval ? button : null

    signal removeAll
    signal removeFile(string path)
    signal fileAction(string path, string action)
    signal openRequested

    Item {
        width: list.width
        height: header.implicitHeight + 21

        Column {
            id: header

            x: 18
            y: 12
            width: parent.width - 18 - 13 - button.width - 8
            spacing: 2

            Text {
                width: parent.width
                text: list.files.header
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Appearance.text
                font.pixelSize: 15
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }

            Text {
                width: parent.width
                text: list.files.line
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Appearance.secondaryText
                font.pixelSize: 11
            }
        }

        PanelPillButton {
            id: button

            anchors.right: parent.right
            anchors.rightMargin: 13
            anchors.verticalCenter: header.verticalCenter
            title: list.files.offersRemoval ? list.files.removeTitle : "Show in Orvane"
            style: list.files.offersRemoval ? "red" : "quiet"
            symbol: list.files.offersRemoval ? "trash" : ""
            isWorking: list.files.removing
            pressed: list.files.pressed
            enabled: !list.files.offersRemoval || (list.files.canAct && !list.files.removing)
            onClicked: list.files.offersRemoval ? list.removeAll() : list.openRequested()
        }
    }

    Column {
        x: 10
        width: list.width - 20
        bottomPadding: 10
        spacing: 4

        Repeater {
            model: list.files.entries

            delegate: Rectangle {
                id: row

                required property var modelData

                width: parent.width
                height: 42
                radius: 10
                color: hover.hovered ? PanelInk.lit : PanelInk.wash
                Accessible.role: Accessible.ListItem
                Accessible.name: row.modelData.name + ", " + row.modelData.line + ", " + row.modelData.size

                HoverHandler {
                    id: hover
                }

                TapHandler {
                    onDoubleTapped: list.fileAction(row.modelData.path, "open")
                }

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: fileMenu.popup()
                }

                Keys.onMenuPressed: fileMenu.popup()
                Accessible.onPressAction: list.fileAction(row.modelData.path, "open")
                AccessibleActions.names: [AccessibleActions.open, AccessibleActions.showInFileManager]
                AccessibleActions.onTriggered: name => list.fileAction(row.modelData.path,
                                                                       name === AccessibleActions.open ? "open" : "showInFinder")

                FileDrag {
                    objectName: "entryDrag"
                    path: row.modelData.path
                }

                PanelFileMenu {
                    id: fileMenu

                    onChosen: action => list.fileAction(row.modelData.path, action)
                }

                // Under the picture: the file's mark while no icon or thumbnail is drawn.
                SymbolImage {
                    x: 12
                    width: 20
                    height: 20
                    anchors.verticalCenter: parent.verticalCenter
                    name: "doc"
                    color: Appearance.secondaryText
                }

                FileThumbnail {
                    id: picture

                    x: 8
                    width: 28
                    height: 28
                    anchors.verticalCenter: parent.verticalCenter
                    path: row.modelData.path
                    contentType: row.modelData.contentType
                    size: 28
                    cornerRadius: 5
                    style: "icon"
                }

                Column {
                    anchors.left: picture.right
                    anchors.leftMargin: 8
                    anchors.right: size.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    Text {
                        width: parent.width
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        color: Appearance.text
                        font.pixelSize: 13
                    }

                    Text {
                        width: parent.width
                        text: row.modelData.line
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Appearance.secondaryText
                        font.pixelSize: 11
                    }
                }

                Text {
                    id: size

                    anchors.right: trash.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.size
                    textFormat: Text.PlainText
                    color: Appearance.text
                    opacity: 0.85
                    font.pixelSize: 12
                }

                Rectangle {
                    id: trash

                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    radius: 11
                    visible: row.modelData.removable
                    enabled: list.files.rowsCanAct
                    opacity: enabled ? 1 : 0.5
                    color: PanelInk.fill
                    border.width: 0.5
                    border.color: PanelInk.hairline
                    Accessible.role: Accessible.Button
                    Accessible.name: "Remove " + row.modelData.name
                    // Pressed for assistive technology only when a click could press it.
                    Accessible.onPressAction: {
                        if (trash.enabled)
                            list.removeFile(row.modelData.path);
                    }

                    SymbolImage {
                        anchors.centerIn: parent
                        width: 11
                        height: 11
                        name: "trash"
                        color: Appearance.secondaryText
                    }

                    TapHandler {
                        enabled: trash.enabled
                        onTapped: list.removeFile(row.modelData.path)
                    }
                }
            }
        }
    }
}
