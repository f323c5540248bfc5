pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A symbol that pulses while `pulses` holds: its opacity goes from 1 to 0.45 and back once a second.
// Under reduced motion it stays still.
SymbolImage {
    id: symbol

    property bool pulses: false

    readonly property bool moving: symbol.pulses && !Motion.reduceMotion

    onMovingChanged: {
        if (!symbol.moving)
            symbol.opacity = 1
    }

    SequentialAnimation on opacity {
        running: symbol.moving
        loops: Animation.Infinite

        NumberAnimation { from: 1; to: 0.45; duration: 500; easing.type: Easing.InOutSine }
        NumberAnimation { from: 0.45; to: 1; duration: 500; easing.type: Easing.InOutSine }
    }
}
