import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// One row of a panel list: its icon, title and line, and its key (or Return on a lit file row). It is
// lit only when its list says so; hovering and clicking are reported. In a list that offers them, a
// row that opens a file can be dragged out as that file and has the file menu; other rows have
// neither.
Rectangle {
    id: rowView

    required property var row
    property bool lit: false
    property color tint: PanelInk.tint(rowView.row.tint ?? "")
    // What the row's list offers of a file row.
    property bool dragsFile: false
    property bool hasFileMenu: false
    // The file the row opens; empty for every other row.
    readonly property string file: rowView.row.file ?? ""

    signal hovered
    signal chosen
    // One of the file menu's entries, by its action's name and number.
    signal fileChosen(string action, int code)

    height: 42
    radius: 10
    color: rowView.lit ? PanelInk.lit : "transparent"
    border.width: rowView.lit ? 0.5 : 0
    border.color: PanelInk.litRim
    scale: tap.pressed && !Appearance.reduceMotion ? 0.96 : 1
    Accessible.role: Accessible.ListItem
    Accessible.name: rowView.row.line.length > 0 ? rowView.row.title + ", " + rowView.row.line : rowView.row.title
    Accessible.selected: rowView.lit
    Accessible.onPressAction: rowView.chosen()

    HoverHandler {
        onHoveredChanged: if (hovered) rowView.hovered()
    }

    TapHandler {
        id: tap

        onTapped: rowView.chosen()
    }

    FileDrag {
        objectName: "rowDrag"
        enabled: rowView.dragsFile && rowView.file.length > 0
        path: enabled ? rowView.file : ""
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: rowView.hasFileMenu && rowView.file.length > 0
        onTapped: menu.popup()
    }

    Keys.onMenuPressed: {
        if (rowView.hasFileMenu && rowView.file.length > 0)
            menu.popup()
    }

    PanelFileMenu {
        id: menu

        onChosen: (action, code) => rowView.fileChosen(action, code)
    }

    Item {
        id: icon

        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28

        Rectangle {
            anchors.fill: parent
            radius: 7
            visible: rowView.row.icon === "tile"
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Qt.lighter(rowView.tint, 1.12)
                }
                GradientStop {
                    position: 1
                    color: rowView.tint
                }
            }

            SymbolImage {
                anchors.centerIn: parent
                width: 14
                height: 14
                name: rowView.row.icon === "tile" ? rowView.row.symbol : ""
                color: "white"
            }
        }

        SymbolImage {
            anchors.centerIn: parent
            width: 24
            height: 24
            visible: rowView.row.icon === "folder"
            name: "folder.fill"
            color: PanelInk.blue
        }

        SymbolImage {
            anchors.centerIn: parent
            width: 20
            height: 20
            visible: rowView.row.icon === "file"
            name: "doc"
            color: Appearance.secondaryText
        }

        FileThumbnail {
            anchors.fill: parent
            visible: rowView.row.icon === "file"
            path: rowView.row.path ?? ""
            contentType: rowView.row.contentType ?? ""
            size: rowView.row.icon === "file" ? 26 : 28
            cornerRadius: 5
            style: "icon"
        }

        AppIcon {
            anchors.centerIn: parent
            width: 31
            height: 31
            visible: rowView.row.icon === "app"
            app: rowView.row.icon === "app" ? String(rowView.row.path).split("/").pop() : ""
        }

        OrbView {
            anchors.centerIn: parent
            visible: rowView.row.icon === "orb"
            size: 20
            paused: true
        }
    }

    Column {
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: keys.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        Text {
            width: parent.width
            text: rowView.row.title
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            color: Appearance.text
            font.pixelSize: 13
        }

        Text {
            width: parent.width
            visible: rowView.row.line.length > 0
            text: rowView.row.line
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Appearance.secondaryText
            font.pixelSize: 11
        }
    }

    PanelKeycap {
        id: keys

        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        readonly property string shown: rowView.row.key.length > 0 ? rowView.row.key : (rowView.lit && rowView.row.icon === "file" ? "Enter" : "")
        visible: keys.shown.length > 0
        key: keys.shown
        width: visible ? implicitWidth : 0
    }
}
