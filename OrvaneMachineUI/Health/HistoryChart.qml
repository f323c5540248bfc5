pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import OrvaneDesign
import OrvaneMachineUI

// The processor (line over a soft area) and memory in use (line) over the span, each unbroken run of
// the record drawn on its own so no line crosses a gap; marks of 0, 50 and 100 % and of local times.
Item {
    id: chart

    property HealthHistoryModel history

    readonly property real axisWidth: 34
    readonly property real labelHeight: 16
    readonly property real plotWidth: Math.max(0, width - axisWidth)
    readonly property real plotHeight: Math.max(0, height - labelHeight)
    // Drawn anew when the model shows something else or the plot changes size.
    readonly property var drawn: history && history.shownVersion >= 0 ? history.chart(plotWidth, plotHeight) : ({})

    Accessible.role: Accessible.Chart
    Accessible.name: drawn.label ?? ""

    // Counted, each mark reading its own, so that a new drawing keeps them.
    Repeater {
        model: (chart.drawn.yMarks ?? []).length

        Item {
            id: yMark

            required property int index
            readonly property var modelData: chart.drawn.yMarks[yMark.index] ?? ({ "x": 0, "y": 0, "label": "" })

            Rectangle {
                x: 0
                y: yMark.modelData.y
                width: chart.plotWidth
                height: 1
                color: Appearance.separator
            }

            Text {
                x: chart.plotWidth + 6
                y: Math.min(chart.plotHeight - height, Math.max(0, yMark.modelData.y - height / 2))
                text: yMark.modelData.label
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
            }
        }
    }

    // Counted, each mark reading its own, so that a new drawing keeps them.
    Repeater {
        model: (chart.drawn.xMarks ?? []).length

        Item {
            id: xMark

            required property int index
            readonly property var modelData: chart.drawn.xMarks[xMark.index] ?? ({ "x": 0, "y": 0, "label": "" })

            Rectangle {
                x: xMark.modelData.x
                y: 0
                width: 1
                height: chart.plotHeight
                color: Appearance.separator
                opacity: 0.6
            }

            Text {
                x: Math.max(0, Math.min(chart.plotWidth - width, xMark.modelData.x - width / 2))
                y: chart.plotHeight + 2
                text: xMark.modelData.label
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
            }
        }
    }

    // One shape a series, a polyline per unbroken run of the record: the shapes stay from one drawing to
    // the next (a repeater over the runs made them all again at each).
    Shape {
        objectName: "history.cpuAreas"
        width: chart.plotWidth
        height: chart.plotHeight

        ShapePath {
            strokeColor: "transparent"
            fillColor: Qt.rgba(HealthColors.blue.r, HealthColors.blue.g, HealthColors.blue.b, 0.15)
            PathMultiline { paths: chart.drawn.cpuAreas ?? [] }
        }
    }

    Shape {
        objectName: "history.cpuLines"
        width: chart.plotWidth
        height: chart.plotHeight

        ShapePath {
            strokeColor: HealthColors.blue
            strokeWidth: 1.5
            fillColor: "transparent"
            joinStyle: ShapePath.RoundJoin
            PathMultiline { paths: chart.drawn.cpuLines ?? [] }
        }
    }

    Shape {
        objectName: "history.memoryLines"
        width: chart.plotWidth
        height: chart.plotHeight

        ShapePath {
            strokeColor: HealthColors.purple
            strokeWidth: 1.5
            fillColor: "transparent"
            joinStyle: ShapePath.RoundJoin
            PathMultiline { paths: chart.drawn.memoryLines ?? [] }
        }
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        visible: text.length > 0
        text: chart.history ? chart.history.emptyNote : ""
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.secondaryText
    }
}
