pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import OrvaneDesign
import OrvaneMachineUI

// The whole machine for the chosen tab: the recent readings as a chart with its caption, and the latest
// figures in a column beside it, on the glass surface.
Item {
    id: card

    required property ActivityPanelState state

    implicitHeight: Math.max(chartColumn.implicitHeight, figureColumn.implicitHeight) + 32

    DrawnSurface {
        anchors.fill: parent
        radius: 20
    }

    Column {
        id: chartColumn

        x: 16
        y: 16
        width: card.width - 32 - 22 - figureColumn.width
        spacing: Spacing.tight

        Item {
            id: chart

            readonly property real axisWidth: 58
            readonly property real plotWidth: Math.max(0, width - axisWidth)
            readonly property var drawn: card.state.hasChart && card.state.figures ? card.state.chart(plotWidth, height) : ({})

            objectName: "totals.chart"
            width: parent.width
            height: 120
            Accessible.role: Accessible.Chart
            Accessible.name: card.state.caption

            // The repeaters count the parts and each part reads its own: a new reading changes what
            // the parts show, and the parts stay (a list as the model would make them all again).
            Repeater {
                model: (chart.drawn.ticks ?? []).length

                Item {
                    id: tick

                    required property int index
                    readonly property var modelData: chart.drawn.ticks[tick.index] ?? ({ "y": 0, "label": "" })

                    Rectangle {
                        x: 0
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

            Repeater {
                model: (chart.drawn.marks ?? []).length

                Shape {
                    id: mark

                    required property int index
                    readonly property var modelData: chart.drawn.marks[mark.index]
                        ?? ({ "color": "", "filled": false, "opacity": 0, "runs": [] })
                    readonly property color tone: HealthColors.named(mark.modelData.color)

                    width: chart.plotWidth
                    height: chart.height

                    ShapePath {
                        strokeColor: mark.modelData.filled ? "transparent" : mark.tone
                        strokeWidth: 1.5
                        fillColor: mark.modelData.filled
                                   ? Qt.rgba(mark.tone.r, mark.tone.g, mark.tone.b, mark.modelData.opacity)
                                   : "transparent"
                        joinStyle: ShapePath.RoundJoin
                        // A polyline per run of readings, so that a stretch without readings stays
                        // empty.
                        PathMultiline { paths: mark.modelData.runs }
                    }
                }
            }
        }

        Text {
            objectName: "totals.caption"
            width: parent.width
            elide: Text.ElideRight
            text: card.state.caption
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            color: Appearance.secondaryText
        }
    }

    Column {
        id: figureColumn

        x: card.width - 16 - width
        y: 16
        width: 190
        spacing: Spacing.standard

        // Kept from one reading to the next, so that each value rolls to its new figure.
        Repeater {
            model: card.state.figures.length

            Column {
                id: figure

                required property int index
                readonly property var modelData: card.state.figures[figure.index] ?? ({ "label": "", "value": "" })

                width: figureColumn.width
                spacing: 0

                Text {
                    text: figure.modelData.label
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    color: Appearance.secondaryText
                }

                RollingText {
                    text: figure.modelData.value
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.Medium
                    color: Appearance.text
                }
            }
        }
    }
}
