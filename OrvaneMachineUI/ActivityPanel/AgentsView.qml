pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import OrvaneDesign
import OrvaneMachineUI

// The Agents tab: what the AI agents running here cost the computer, in a sentence with its load badge
// beside the chart of their recent share of the processor, then one card per agent with its sessions.
Flickable {
    id: view

    required property CheckupModel model
    property CheckupPageState pageState: null
    // Draws the processes' icons, when the shell gives it.
    property ProcessLook look: null

    readonly property AgentsViewState state: AgentsViewState {
        model: view.model
        pageState: view.pageState
    }

    clip: true
    contentWidth: width
    contentHeight: stack.implicitHeight + 12
    boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        id: bar

        policy: view.contentHeight > view.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    }

    Column {
        id: stack

        // The cards leave the scroll bar its own lane instead of lying under it.
        width: view.width - (view.contentHeight > view.height ? bar.width + 4 : 0)
        spacing: Spacing.card

        Item {
            id: header

            objectName: "agents.header"
            width: parent.width
            implicitHeight: Math.max(headerColumn.implicitHeight, chart.height) + 32

            DrawnSurface {
                anchors.fill: parent
                radius: 20
            }

            Column {
                id: headerColumn

                x: 16
                y: 16
                width: Math.min(300, header.width - 32)
                spacing: Spacing.standard

                Text {
                    text: qsTr("Cost to the computer")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    color: Appearance.secondaryText
                }

                Text {
                    objectName: "agents.sentence"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: view.state.headline
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.Medium
                    color: Appearance.text
                }

                Rectangle {
                    objectName: "agents.badge"
                    visible: view.state.load.length > 0
                    width: badgeText.implicitWidth + 20
                    height: badgeText.implicitHeight + 6
                    radius: height / 2
                    color: Qt.alpha(CheckupColors.load(view.state.load || "light"), 0.22)

                    Text {
                        id: badgeText

                        anchors.centerIn: parent
                        text: view.state.loadTitle
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        font.weight: Font.DemiBold
                        color: CheckupColors.load(view.state.load || "light")
                    }
                }
            }

            // The agents' share of the processor at each recent reading, from 0 to 100 %.
            Item {
                id: chart

                readonly property real axisWidth: 44
                readonly property real plotWidth: Math.max(0, width - axisWidth)
                // Drawn again at each reading of the history (the read of hasHistory is what ties it).
                readonly property var drawn: view.state.hasHistory ? view.state.chart(chart.plotWidth, chart.height)
                                                                   : ({ "ticks": [], "area": [] })

                objectName: "agents.chart"
                x: headerColumn.x + headerColumn.width + 22
                y: 16
                width: Math.max(0, header.width - x - 16)
                height: 110
                Accessible.role: Accessible.Chart
                Accessible.name: qsTr("The agents' share of the processor")

                // Counted, each tick reading its own, so that a new reading keeps them.
                Repeater {
                    model: chart.drawn.ticks.length

                    Item {
                        id: tick

                        required property int index
                        readonly property var modelData: chart.drawn.ticks[tick.index] ?? ({ "y": 0, "label": "" })

                        Rectangle {
                            y: Math.round(tick.modelData.y)
                            width: chart.plotWidth
                            height: 1
                            color: Appearance.separator
                        }

                        Text {
                            x: chart.plotWidth + 6
                            y: Math.min(chart.height - height, Math.max(0, tick.modelData.y - height / 2))
                            text: tick.modelData.label
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.caption
                            color: Appearance.secondaryText
                        }
                    }
                }

                Shape {
                    width: chart.plotWidth
                    height: chart.height
                    visible: chart.drawn.area.length > 0

                    ShapePath {
                        strokeColor: "transparent"
                        fillColor: Qt.alpha(HealthColors.named("blue"), 0.45)
                        PathPolyline { path: chart.drawn.area }
                    }
                }
            }
        }

        Repeater {
            model: view.state.cards

            AgentCard {
                // The agent's row: its roles, each told when it changes.
                required property var model

                width: stack.width
                card: model
                state: view.state
                look: view.look
            }
        }
    }
}
