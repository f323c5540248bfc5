pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The drawn surface over an opaque base of the window's colour: for what floats over content that must
// not show through its words (popovers, sheets, questions, confirmations).
Item {
    id: surface

    property real radius: CornerRadius.card

    Rectangle {
        anchors.fill: parent
        radius: surface.radius
        color: Appearance.window
    }

    DrawnSurface {
        anchors.fill: parent
        radius: surface.radius
    }
}
