pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// One busy row of the menu bar panel: the process's icon, its name and what it is, its share of the
// whole machine with a thin bar, and its actions (a menu shown while the pointer is over the row, and
// the same entries on a secondary click).
Item {
    id: usingRow

    // A busy row value: pid, name, displayName, isApp, agent, kindLine, figure, share, actions.
    required property var row
    property bool first: false
    required property ProcessLook look

    signal chosen(int action)

    height: 40 + (first ? 0 : 1)

    Rectangle {
        visible: !usingRow.first
        x: 44
        width: usingRow.width - 44
        height: 1
        color: Appearance.separator
    }

    HoverHandler {
        id: hover
    }

    Item {
        y: usingRow.first ? 0 : 1
        width: usingRow.width
        height: 40

        // A known agent without an app icon shows sparkles; everything else its process's icon.
        Rectangle {
            visible: usingRow.row.agent
            x: 12
            width: 24
            height: 24
            anchors.verticalCenter: parent.verticalCenter
            radius: 6
            color: Appearance.quaternaryFill
            SymbolImage {
                anchors.centerIn: parent
                width: 14
                height: 14
                name: "sparkles"
                color: Appearance.purple
            }
        }
        OwnedProcessIcon {
            visible: !usingRow.row.agent
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            look: usingRow.look
            pid: usingRow.row.pid
            name: usingRow.row.name
            size: 24
        }

        Column {
            x: 44
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 44 - 48 - 8 - 28
            spacing: 1

            Text {
                width: parent.width
                textFormat: Text.StyledText
                text: {
                    const shown = usingRow.row.displayName
                    const own = usingRow.row.name
                    const escaped = s => s.replace(/&/g, "&amp;").replace(/</g, "&lt;")
                    if (shown === own)
                        return escaped(shown)
                    return escaped(shown) + " <font color=\"" + Appearance.secondaryText + "\"><span style=\"font-weight:400\">· "
                        + escaped(own) + "</span></font>"
                }
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                font.weight: Font.Medium
                color: Appearance.text
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: usingRow.row.kindLine
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
                elide: Text.ElideRight
            }
        }

        Column {
            x: parent.width - 12 - 28 - 48
            width: 48
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3

            Text {
                anchors.right: parent.right
                text: usingRow.row.figure
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.text
            }
            // The bar: at least 2 % of its width, so an idle row still shows one.
            Item {
                anchors.right: parent.right
                width: 40
                height: 4
                Rectangle {
                    anchors.fill: parent
                    radius: 2
                    color: Appearance.quaternaryFill
                }
                Rectangle {
                    readonly property real fill: {
                        const value = Number(usingRow.row.share)
                        return isFinite(value) ? Math.max(0.02, Math.min(1, value)) : 0.02
                    }
                    width: parent.width * fill
                    height: 4
                    radius: 2
                    color: Appearance.accent
                }
            }
        }

        ToolButton {
            id: more

            width: 24
            height: 24
            x: parent.width - 12 - 24
            anchors.verticalCenter: parent.verticalCenter
            opacity: hover.hovered || menu.visible ? 1 : 0
            Accessible.name: "Actions for " + usingRow.row.name
            onClicked: menu.popup(more, 0, more.height)
            contentItem: SymbolImage {
                name: "ellipsis"
                color: Appearance.secondaryText
                pointSize: 13
            }
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }

    Menu {
        id: menu

        Repeater {
            model: usingRow.row.actions

            delegate: MenuItem {
                required property var modelData

                text: modelData.title
                onTriggered: usingRow.chosen(modelData.action)
            }
        }
    }
}
