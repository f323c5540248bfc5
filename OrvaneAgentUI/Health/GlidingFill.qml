pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A bar filled from the bottom to a share (never less than 0.04 of it); new shares glide in 0.4 s, or
// are placed at once when motion is reduced. The first share is shown without gliding.
Item {
    id: bar

    property real share: 0
    property color color: Appearance.accent
    property real radius: 0
    readonly property real shown: Number.isFinite(share) ? Math.min(1, Math.max(0.04, share)) : 0.04

    Rectangle {
        id: fill

        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.height * bar.shown
        radius: Math.min(bar.radius, height / 2)
        color: bar.color

        Behavior on height {
            enabled: !Appearance.reduceMotion
            NumberAnimation { duration: 400; easing.type: Easing.Bezier; easing.bezierCurve: [0.25, 0.1, 0.25, 1, 1, 1] }
        }
    }
}
