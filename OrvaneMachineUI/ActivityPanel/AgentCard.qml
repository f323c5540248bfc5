pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// One running AI agent: its icon, name and what it is, its share of the processor and its memory, then
// a row per session with the session's figures and "End Session" with its menu (end, force end, show
// the root process in full). The card only asks; the panel's confirmation does the ending.
Item {
    id: agentCard

    // {id, name, about, share, memory, appIcon, root, sessions}, as AgentsViewState gives it.
    required property var card
    required property AgentsViewState state
    property ProcessLook look: null

    implicitHeight: cardColumn.implicitHeight + 32
    objectName: "agents.card." + agentCard.card.id

    DrawnSurface {
        anchors.fill: parent
        radius: 20
    }

    Column {
        id: cardColumn

        x: 16
        y: 16
        width: agentCard.width - 32
        spacing: Spacing.row

        Item {
            width: parent.width
            implicitHeight: Math.max(36, about.implicitHeight, figures.implicitHeight)

            Item {
                id: iconFrame

                objectName: "agents.icon"
                width: 36
                height: 36

                AppIcon {
                    anchors.fill: parent
                    visible: agentCard.card.appIcon.length > 0
                    app: agentCard.card.appIcon
                }

                // Made only for an agent with a session and no app icon (a 0/1 repeater, since this
                // Qt's Loader cannot make a bound component).
                Repeater {
                    model: agentCard.card.appIcon.length === 0 && agentCard.card.root !== undefined
                           && agentCard.look !== null ? 1 : 0

                    ProcessIconView {
                        look: agentCard.look as ProcessLook
                        pid: agentCard.card.root.pid
                        name: agentCard.card.root.name
                        app: agentCard.card.root.app
                        kind: agentCard.card.root.kind
                        size: 36
                    }
                }
            }

            Column {
                id: about

                x: 48
                width: parent.width - 48 - figures.width - 12
                spacing: Spacing.line

                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    text: agentCard.card.name
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }

                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: agentCard.card.about
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.secondaryText
                }
            }

            Column {
                id: figures

                anchors.right: parent.right
                spacing: Spacing.line

                RollingText {
                    objectName: "agents.share"
                    anchors.right: parent.right
                    text: agentCard.card.share
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.Medium
                    color: Appearance.text
                }

                RollingText {
                    anchors.right: parent.right
                    text: agentCard.card.memory
                    font.pixelSize: TextStyle.callout
                    color: Appearance.secondaryText
                }
            }
        }

        // Kept by the session's process id: the role is a new list at every reading, and a repeater
        // handed it would make every session's row again.
        Repeater {
            model: KeyedList {
                key: "pid"
                rows: agentCard.card.sessions
            }

            Column {
                id: session

                required property var modelData
                readonly property bool refused: session.modelData.refusal.length > 0

                objectName: "agents.session." + session.modelData.pid
                width: cardColumn.width
                spacing: Spacing.row

                Rectangle {
                    width: parent.width
                    height: 1
                    color: Appearance.separator
                }

                Item {
                    width: parent.width
                    implicitHeight: Math.max(sessionName.implicitHeight, grid.implicitHeight, endButton.height)

                    Column {
                        id: sessionName

                        width: parent.width - grid.width - endButton.width - 8 - 12 - 12
                        spacing: Spacing.line

                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            text: session.modelData.title
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            font.weight: Font.Medium
                            color: Appearance.text
                        }

                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            text: session.modelData.subtitle
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.caption
                            color: Appearance.secondaryText
                        }
                    }

                    Grid {
                        id: grid

                        x: endButton.x - 12 - width
                        columns: 4
                        columnSpacing: Spacing.group
                        rowSpacing: 1
                        horizontalItemAlignment: Grid.AlignRight

                        Repeater {
                            model: [qsTr("Now"), qsTr("Average"), qsTr("Memory"), qsTr("Energy")]

                            Text {
                                required property string modelData

                                text: modelData
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.caption
                                color: Appearance.secondaryText
                            }
                        }

                        // Four kept figures, each reading its own.
                        Repeater {
                            model: 4

                            RollingText {
                                required property int index

                                text: [session.modelData.now, session.modelData.average, session.modelData.memory,
                                    session.modelData.energy][index]
                                font.pixelSize: TextStyle.callout
                                color: Appearance.text
                            }
                        }
                    }

                    // "End Session" asks without force; its menu also forces or shows the root process. A
                    // refused session's buttons are off, and the refusal stays readable as their help.
                    Item {
                        id: endButton

                        // Why it may not be ended, or what ending does.
                        readonly property string help: session.refused
                                                       ? session.modelData.refusal
                                                       : qsTr("Asks every process of this session to quit, after your yes")

                        objectName: "agents.end." + session.modelData.pid
                        anchors.right: parent.right
                        width: endRow.width
                        height: endRow.height
                        ToolTip.visible: endHover.hovered
                        ToolTip.delay: 600
                        ToolTip.text: endButton.help

                        HoverHandler {
                            id: endHover
                        }

                        Row {
                            id: endRow

                            enabled: !session.refused
                            spacing: 1

                            SurfaceButton {
                                objectName: "agents.endButton." + session.modelData.pid
                                text: qsTr("End Session")
                                radius: 8
                                rightPadding: Spacing.section
                                onClicked: agentCard.state.endSession(agentCard.card.id, session.modelData.pid, false)
                            }

                            SurfaceButton {
                                id: menuButton

                                objectName: "agents.menuButton." + session.modelData.pid
                                symbol: "chevron.down"
                                leftPadding: Spacing.close
                                rightPadding: Spacing.close
                                implicitWidth: 26
                                Accessible.name: qsTr("More ways to end the session")
                                onClicked: endMenu.popup(menuButton, 0, menuButton.height + 4)

                                Menu {
                                    id: endMenu

                                    objectName: "agents.menu." + session.modelData.pid

                                    MenuItem {
                                        text: qsTr("End Session…")
                                        onTriggered: agentCard.state.endSession(agentCard.card.id, session.modelData.pid, false)
                                    }
                                    MenuItem {
                                        text: qsTr("Force End Session…")
                                        onTriggered: agentCard.state.endSession(agentCard.card.id, session.modelData.pid, true)
                                    }
                                    MenuSeparator {}
                                    MenuItem {
                                        text: qsTr("Show Details")
                                        onTriggered: agentCard.state.showSession(agentCard.card.id, session.modelData.pid)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
