pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// The summon panel's content: the header with the user and the chip, the field with what is attached,
// then either the list of rows (suggested, recent or at-mention) or the shown run, and the footer with
// the shortcut. It binds to the controller only; every press goes to the controller.
Rectangle {
    id: view

    required property SummonPanel panel
    readonly property SummonState state: view.panel.state
    readonly property bool showsRun: view.state.shownRunText.length > 0

    implicitWidth: 524
    implicitHeight: stack.implicitHeight + 2
    radius: 18
    // The panel always wears its plain capture look: a grey fill and a hairline edge.
    color: Appearance.dark ? Qt.rgba(0.17, 0.17, 0.18, 0.97) : Qt.rgba(0.96, 0.96, 0.97, 0.97)
    border.width: 0.5
    border.color: Appearance.dark ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(0, 0, 0, 0.12)
    opacity: view.state.contentShown ? 1 : 0

    function tintColor(name: string): color {
        switch (name) {
        case "purple":
        case "indigo":
            return Appearance.purple
        case "orange":
            return Appearance.orange
        case "green":
            return Appearance.green
        case "teal":
            return Appearance.teal
        case "pink":
            return Appearance.red
        case "gray":
            return Appearance.gray
        default:
            return Appearance.accent
        }
    }

    Column {
        id: stack

        x: 1
        y: 1
        width: view.width - 2
        spacing: 0

        // Header: the user, the chip and the pin.
        Item {
            width: stack.width
            height: 44

            Rectangle {
                id: avatar

                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                radius: 12
                color: Appearance.accent

                Text {
                    anchors.centerIn: parent
                    text: view.panel.context.firstName.length > 0 ? view.panel.context.firstName.charAt(0) : "?"
                    color: "white"
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.DemiBold
                }
            }

            Text {
                anchors.left: avatar.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "Hi " + view.panel.context.firstName
                color: Appearance.text
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
            }

            Rectangle {
                anchors.right: pin.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: chipText.implicitWidth + 20
                height: 22
                radius: 11
                color: Appearance.quaternaryFill
                visible: view.panel.context.chip.length > 0

                Text {
                    id: chipText

                    anchors.centerIn: parent
                    text: view.panel.context.chip
                    color: Appearance.secondaryText
                    font.pixelSize: TextStyle.callout
                }
            }

            SymbolImage {
                id: pin

                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                name: view.state.pinned ? "pin.fill" : "pin"
                color: view.state.pinned ? Appearance.accent : Appearance.tertiaryText
                Accessible.name: view.state.pinned ? "Unpin" : "Pin"
            }
        }

        // The field and what is attached.
        Item {
            width: stack.width
            height: field.implicitHeight + 22

            Rectangle {
                x: 12
                y: 4
                width: parent.width - 24
                height: parent.height - 8
                radius: 12
                color: Appearance.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.9)
                border.width: 0.5
                border.color: Appearance.separator

                OrbView {
                    id: orb

                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    size: 24
                    activity: ["idle", "thinking", "working", "waiting", "done", "failed"][view.panel.model.activity] ?? "idle"
                }

                Text {
                    id: field

                    anchors.left: orb.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.state.text.length > 0 ? view.state.text : "Ask Orvane, or search your files"
                    color: view.state.text.length > 0 ? Appearance.text : Appearance.tertiaryText
                    font.pixelSize: 17
                    elide: Text.ElideRight
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Request"
                }
            }
        }

        // Why the agent cannot run, with the settings that can change it.
        Item {
            width: stack.width
            height: visible ? Math.max(badge.height, unavailableTexts.implicitHeight) + 16 : 0
            visible: view.panel.unavailable.sentence !== undefined

            Rectangle {
                id: badge

                x: 18
                y: 8
                width: 28
                height: 28
                radius: 7
                color: Appearance.gray

                SymbolImage {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    name: "sparkles"
                    color: "white"
                }
            }

            Column {
                id: unavailableTexts

                anchors.left: badge.right
                anchors.leftMargin: 10
                anchors.right: settingsButton.visible ? settingsButton.left : parent.right
                anchors.rightMargin: 18
                y: 8
                spacing: 1

                Text {
                    width: parent.width
                    text: view.panel.unavailable.sentence ?? ""
                    color: Appearance.text
                    font.pixelSize: TextStyle.body
                    wrapMode: Text.Wrap
                }

                Text {
                    width: parent.width
                    text: view.panel.unavailable.detail ?? ""
                    color: Appearance.secondaryText
                    font.pixelSize: TextStyle.subheadline
                    wrapMode: Text.Wrap
                }
            }

            Rectangle {
                id: settingsButton

                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: badge.verticalCenter
                visible: view.panel.unavailable.button !== undefined
                width: buttonTitle.implicitWidth + 24
                height: 26
                radius: 13
                color: Appearance.quaternaryFill
                Accessible.role: Accessible.Button
                Accessible.name: buttonTitle.text

                Text {
                    id: buttonTitle

                    anchors.centerIn: parent
                    text: view.panel.unavailable.button ?? ""
                    color: Appearance.text
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.Medium
                }
            }
        }

        // The rows.
        Column {
            width: stack.width
            topPadding: 4
            bottomPadding: 6
            visible: !view.showsRun && rows.count > 0

            Repeater {
                id: rows

                model: view.panel.rows

                delegate: Item {
                    id: row

                    required property var modelData
                    required property int index

                    width: stack.width
                    height: 50

                    Rectangle {
                        x: 8
                        width: parent.width - 16
                        height: parent.height
                        radius: 10
                        color: row.index === view.state.lit ? (Appearance.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05)) : "transparent"
                    }

                    Item {
                        id: rowIcon

                        x: 20
                        anchors.verticalCenter: parent.verticalCenter
                        width: 30
                        height: 30

                        Rectangle {
                            anchors.fill: parent
                            radius: 8
                            visible: row.modelData.icon === "tile"
                            color: view.tintColor(row.modelData.tint || "")

                            SymbolImage {
                                anchors.centerIn: parent
                                width: 16
                                height: 16
                                name: row.modelData.symbol || ""
                                color: "white"
                            }
                        }

                        SymbolImage {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            visible: row.modelData.icon === "folder"
                            name: "folder.fill"
                            color: Appearance.accent
                        }

                        FileThumbnail {
                            anchors.fill: parent
                            visible: row.modelData.icon === "file"
                            size: 30
                            style: "icon"
                            path: row.modelData.path || ""
                            contentType: row.modelData.contentType || ""
                        }

                        AppIcon {
                            anchors.fill: parent
                            visible: row.modelData.icon === "app"
                            app: row.modelData.icon === "app" ? String(row.modelData.path).split("/").pop() : ""
                        }
                    }

                    Column {
                        anchors.left: rowIcon.right
                        anchors.leftMargin: 12
                        anchors.right: keyLabel.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2

                        Text {
                            width: parent.width
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            color: Appearance.text
                            font.pixelSize: TextStyle.body
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                        }

                        Text {
                            width: parent.width
                            text: row.modelData.line
                            textFormat: Text.PlainText
                            color: Appearance.secondaryText
                            font.pixelSize: TextStyle.subheadline
                            elide: Text.ElideRight
                        }
                    }

                    Text {
                        id: keyLabel

                        anchors.right: parent.right
                        anchors.rightMargin: 22
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.key
                        color: Appearance.tertiaryText
                        font.pixelSize: TextStyle.callout
                    }

                    Accessible.role: Accessible.ListItem
                    Accessible.name: row.modelData.title + ", " + row.modelData.line
                }
            }
        }

        // The shown run.
        Item {
            width: stack.width
            height: runCard.implicitHeight + 12
            visible: view.showsRun

            RunView {
                id: runCard

                x: 12
                width: parent.width - 24
                model: view.panel.model
                runID: view.state.shownRunText
                compact: true
            }
        }

        // Footer: where the list switch is and the shortcut.
        Item {
            width: stack.width
            height: 34

            Rectangle {
                width: parent.width
                height: 0.5
                color: Appearance.separator
            }

            Text {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                text: view.showsRun ? "⌘N New chat" : (view.state.list === 1 ? "⌘Y Suggested" : "⌘Y Recents")
                color: Appearance.tertiaryText
                font.pixelSize: TextStyle.subheadline
            }

            Text {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                visible: view.panel.shape.shortcut.length > 0
                text: view.panel.shape.shortcut + " to summon anywhere"
                color: Appearance.tertiaryText
                font.pixelSize: TextStyle.subheadline
            }
        }
    }
}
