pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A bar filled from the bottom to a share (never less than 0.04 of it); new shares glide in 0.4 s, or
// are placed at once when motion is reduced. The first share is shown without gliding.
//
// The glide runs on a level of its own, and the fill takes it in whole pixels: the software renderer
// draws a rectangle's edges on whole pixels anyway, so a step of the glide that moves no edge by a
// pixel changes nothing in the scene and draws no frame, and the radius of a low bar (half its
// height) stays put between pixels instead of making its rounded corners again at every step. The bars
// glide at every reading, so the glide is also drawn at a reading's steps (Motion.barGlideEasing): its
// level stands between them, and the frames of a row of bars gliding together are at most those.
Item {
    id: bar

    property real share: 0
    property color color: Appearance.accent
    property real radius: 0
    readonly property real shown: Number.isFinite(share) ? Math.min(1, Math.max(0.04, share)) : 0.04
    // The fill's height as it glides, in points, not yet rounded.
    property real level: height * shown

    Behavior on level {
        enabled: !Appearance.reduceMotion
        NumberAnimation {
            duration: Motion.barGlideDuration
            easing: Motion.barGlideEasing
        }
    }

    Rectangle {
        id: fill

        objectName: "fill"
        anchors.bottom: parent.bottom
        width: parent.width
        height: Math.round(bar.level)
        radius: Math.min(bar.radius, height / 2)
        color: bar.color
    }
}
