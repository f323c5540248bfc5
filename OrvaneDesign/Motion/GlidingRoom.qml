pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A stack whose upper part (the room) grows and shrinks while the part below glides to its new place
// with the glide curve (0.75 s, or 0.2 s under reduced motion).
Item {
    id: glide

    property Item room: null
    property Item below: null
    property real spacing: Spacing.card

    // Where the part below stands; it glides there when the room changes size.
    property real belowY: (room ? room.height : 0) + spacing

    implicitHeight: belowY + (below ? below.implicitHeight : 0)

    onRoomChanged: if (room) { room.parent = glide; room.width = Qt.binding(() => glide.width) }
    onBelowChanged: if (below) { below.parent = glide; below.width = Qt.binding(() => glide.width) }

    Binding {
        target: glide.below
        property: "y"
        value: glide.belowY
        when: glide.below !== null
    }

    Behavior on belowY {
        NumberAnimation { duration: Motion.glideDuration; easing: Motion.glideEasing }
    }
}
