import QtQuick
import QtQuick.Shapes
import OrvaneDesign
import OrvaneMachineUI

// The score's ring: a track, the arc of the score from the top, clockwise, in the grade's colour (none
// below 1), and the number over it ("–" without a score), kept three digits wide.
Item {
    id: ring

    required property HealthScoreFace face
    property real size: 46
    readonly property color gradeColor: ring.face.color === "secondary" ? Appearance.secondaryText
                                                                        : HealthColors.named(ring.face.color)
    property real shownValue: ring.face.hasScore ? Math.min(ring.face.value, 100) : 0

    width: size
    height: size
    Accessible.ignored: true

    Behavior on shownValue {
        enabled: !Appearance.reduceMotion
        SpringAnimation { spring: 3; damping: 1; epsilon: 0.1 }
    }

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeWidth: 5
            strokeColor: Appearance.quaternaryFill
            fillColor: "transparent"
            PathAngleArc {
                centerX: ring.size / 2; centerY: ring.size / 2
                radiusX: ring.size / 2 - 2.5; radiusY: ring.size / 2 - 2.5
                startAngle: 0; sweepAngle: 360
            }
        }

        ShapePath {
            strokeWidth: 5
            strokeColor: ring.face.hasScore && ring.face.value >= 1 ? ring.gradeColor : "transparent"
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.size / 2; centerY: ring.size / 2
                radiusX: ring.size / 2 - 2.5; radiusY: ring.size / 2 - 2.5
                startAngle: -90
                sweepAngle: 360 * ring.shownValue / 100
            }
        }
    }

    Text {
        anchors.centerIn: parent
        text: ring.face.hasScore ? ring.face.value : "–"
        font.family: Appearance.fontFamily
        font.pixelSize: Math.round(ring.size * 0.33)
        font.weight: Font.DemiBold
        color: Appearance.text
    }
}
