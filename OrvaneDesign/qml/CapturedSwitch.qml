import QtQuick
import OrvaneDesign

// A switch drawn rather than made, for pictures drawn off screen and as the look of the settings
// switch: a capsule 38 by 22 points, the accent colour when on, with a white knob 18 points across at
// the trailing end when on, the leading end when off. It does nothing when clicked.
Rectangle {
    id: drawn

    property bool isOn

    implicitWidth: 38
    implicitHeight: 22
    radius: height / 2
    color: isOn ? Appearance.accent : Appearance.quaternaryFill

    Rectangle {
        x: drawn.isOn ? drawn.width - width - 2 : 2
        y: 2.5
        width: 18
        height: 18
        radius: 9
        color: Qt.rgba(0, 0, 0, 0.33)
    }

    Rectangle {
        x: drawn.isOn ? drawn.width - width - 2 : 2
        y: 2
        width: 18
        height: 18
        radius: 9
        color: "white"
    }
}
