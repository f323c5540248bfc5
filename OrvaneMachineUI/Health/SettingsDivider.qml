import QtQuick
import OrvaneDesign

// The divider between two rows of a settings card, inset 52 points from the leading edge.
Item {
    width: parent ? parent.width : 0
    height: 1

    Rectangle {
        x: 52
        width: parent.width - 52
        height: 1
        color: Appearance.separator
    }
}
