pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// One storage category: its folder's icon with the class colour, its title and how much can go now,
// its size, a button that explains it in a popover, and, where freeing is offered, a Free button.
Item {
    id: row

    // {id, title, explanation, folder, canGo, size, freeLabel, freeRequest}
    required property var category
    property color color: Appearance.accent

    signal ask(string sentence)

    implicitHeight: Math.max(icon.height, titles.implicitHeight, 30) + 22

    Item {
        id: icon

        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30

        Image {
            id: folderIcon

            anchors.fill: parent
            readonly property string icon: row.category.folder.length > 0
                                           ? "image://systemicon/folder/" + row.category.folder : ""

            visible: status === Image.Ready
            source: SystemIcons.drawable(folderIcon.icon) ? folderIcon.icon : ""
            sourceSize.width: 60
            sourceSize.height: 60
            fillMode: Image.PreserveAspectFit
        }

        SymbolImage {
            anchors.centerIn: parent
            visible: !folderIcon.visible
            name: "folder.fill"
            pointSize: TextStyle.title2
            color: Appearance.secondaryText
        }

        Rectangle {
            x: parent.width - 8
            y: parent.height - 9
            width: 10
            height: 10
            radius: 5
            color: row.color
            border.width: 1.5
            border.color: Appearance.window
        }
    }

    Column {
        id: titles

        anchors.left: icon.right
        anchors.leftMargin: Spacing.group
        anchors.right: trailing.left
        anchors.rightMargin: Spacing.card
        anchors.verticalCenter: parent.verticalCenter
        spacing: Spacing.line

        Text {
            width: parent.width
            text: row.category.title
            elide: Text.ElideRight
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            font.weight: Font.Medium
            color: Appearance.text
        }

        Text {
            width: parent.width
            visible: row.category.canGo.length > 0
            text: row.category.canGo
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }
    }

    Row {
        id: trailing

        anchors.right: parent.right
        anchors.rightMargin: Spacing.group
        anchors.verticalCenter: parent.verticalCenter
        spacing: Spacing.group

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: row.category.size
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.text
        }

        AbstractButton {
            id: about

            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 18
            implicitHeight: 18
            Accessible.name: qsTr("About %1").arg(row.category.title)
            contentItem: SymbolImage {
                name: "info.circle"
                pointSize: TextStyle.body
                color: Appearance.secondaryText
            }
            onClicked: popup.opened ? popup.close() : popup.open()

            FocusRing {
                controlRadius: about.width / 2
            }

            Popup {
                id: popup

                objectName: "storageKind.about"
                // The keys come into it, so Escape closes it (a popup without them never sees Escape).
                focus: true
                // Above the button, its arrow edge at the bottom: a column 300 wide with 14 around it,
                // moved along the button's edge as far as it takes to keep 8 from the window's edges.
                y: -height - 6
                x: (about.width - width) / 2
                width: 300 + 2 * padding
                padding: Spacing.group
                margins: Spacing.standard
                closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
                // Opaque: the words under it must not show through its own.
                background: SolidSurface { radius: 12 }
                contentItem: Text {
                    text: row.category.explanation
                    wrapMode: Text.Wrap
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.text
                }
            }
        }

        SurfaceButton {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.category.freeLabel.length > 0
            text: row.category.freeLabel
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Orvane shows exactly what would be deleted and asks first.")
            onClicked: row.ask(row.category.freeRequest)
        }
    }
}
