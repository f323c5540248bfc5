pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A soft shadow under a rounded rectangle, made of a few widening, fading outlines so that it also
// draws on the software renderer, where blur effects do not run.
Item {
    id: shadow

    property real radius: CornerRadius.card
    property color color: Appearance.drawnShadow
    property real blur: Appearance.drawnShadowRadius
    property real offsetY: 2

    readonly property int layers: 6

    Repeater {
        model: shadow.layers

        Rectangle {
            required property int index

            readonly property real spread: shadow.blur * (index + 1) / shadow.layers

            x: -spread
            y: shadow.offsetY - spread
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: shadow.radius + spread
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b,
                           shadow.color.a * 1.6 / (shadow.layers + index * 1.5))
        }
    }
}
