pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The drawn surface: a glass look made of a translucent fill, a fine inner border and a soft shadow,
// with no macOS material; light and dark have their own values.
Item {
    id: surface

    property real radius: CornerRadius.card

    SoftShadow {
        anchors.fill: parent
        radius: surface.radius
    }

    Rectangle {
        anchors.fill: parent
        radius: surface.radius
        color: Appearance.drawnFill
        border.width: 0.75
        border.color: Appearance.drawnBorder
    }
}
