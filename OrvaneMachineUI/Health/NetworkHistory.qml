pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import OrvaneDesign
import OrvaneMachineUI

// Received and sent bytes of the last readings as two smooth lines that slide left by one step with
// every reading (the slide lasts most of the time between readings), over a soft plot, with a legend.
Column {
    id: history

    property list<real> downs: []
    property list<real> ups: []
    property real topValue: 1024

    spacing: Spacing.standard

    component Key: Row {
        property string word
        property color tint

        spacing: Spacing.close

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 7
            radius: 3.5
            color: parent.tint
        }

        Text {
            text: parent.word
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            color: Appearance.secondaryText
        }
    }

    Rectangle {
        id: plot

        width: parent.width
        height: 60
        radius: 6
        color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g, Appearance.quaternaryFill.b, Appearance.quaternaryFill.a * 0.35)
        clip: true

        readonly property real step: history.downs.length >= 3 ? width / (history.downs.length - 2) : 0
        property double lastReading: 0

        Item {
            id: strip

            width: (history.downs.length - 1) * plot.step
            height: plot.height
            x: -plot.step

            Shape {
                anchors.fill: parent

                ShapePath {
                    strokeColor: HealthColors.blue
                    strokeWidth: 1.5
                    fillColor: "transparent"
                    joinStyle: ShapePath.RoundJoin
                    PathSvg { objectName: "downsLine"; path: HealthWords.linePath(history.downs, history.topValue, strip.width, strip.height) }
                }

                ShapePath {
                    strokeColor: HealthColors.orange
                    strokeWidth: 1.5
                    fillColor: "transparent"
                    joinStyle: ShapePath.RoundJoin
                    PathSvg { objectName: "upsLine"; path: HealthWords.linePath(history.ups, history.topValue, strip.width, strip.height) }
                }
            }
        }

        XAnimator {
            id: slide

            target: strip
            from: 0
            to: -plot.step
            easing.type: Easing.Linear
        }

        Connections {
            target: history

            function onDownsChanged() {
                if (Appearance.reduceMotion || plot.step <= 0)
                    return
                const now = Date.now() / 1000
                slide.duration = 1000 * HealthWords.slideSeconds(plot.lastReading > 0 ? now - plot.lastReading : -1)
                plot.lastReading = now
                slide.restart()
            }
        }
    }

    Row {
        spacing: Spacing.group

        Key { word: "Down"; tint: HealthColors.blue }
        Key { word: "Up"; tint: HealthColors.orange }
    }
}
