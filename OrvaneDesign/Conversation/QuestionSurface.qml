pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The ground of an approval card: an inset panel (radius 12) when the card sits inside another surface,
// else the rounded card surface (radius 20).
Item {
    id: ground

    property bool inset: false

    InsetSurface {
        anchors.fill: parent
        visible: ground.inset
        radius: CornerRadius.inset
    }

    DrawnSurface {
        anchors.fill: parent
        visible: !ground.inset
        radius: CornerRadius.card
    }
}
