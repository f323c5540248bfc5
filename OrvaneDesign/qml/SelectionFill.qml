pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The background of a selectable row or tile: the quaternary fill while selected, clear otherwise.
Rectangle {
    property bool selected: false

    radius: CornerRadius.row
    color: selected ? Appearance.quaternaryFill : "transparent"
}
