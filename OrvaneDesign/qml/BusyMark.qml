pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The mark of a wait: a ring of eight dots whose brightest dot turns in eight steps a second. It steps
// only while it runs and is shown, and draws nothing else between steps: a software-drawn window makes a
// whole frame for each change, and a stock indicator changed on every frame. Not running, it keeps its
// place and shows nothing. The dots are as large as the mark, so every size has the same look; they are
// made only while it steps, since most marks of a page wait hidden in rows that are not reading.
Item {
    id: mark

    property bool running: true
    // 0 to 7: the brightest dot.
    property int step: 0
    readonly property real side: Math.min(mark.width, mark.height)

    implicitWidth: 48
    implicitHeight: 48
    Accessible.role: Accessible.Indicator

    Timer {
        interval: 125
        repeat: true
        running: mark.running && mark.visible
        onTriggered: mark.step = (mark.step + 1) % 8
    }

    Repeater {
        model: mark.running && mark.visible ? 8 : 0

        Rectangle {
            id: dot
            required property int index
            width: mark.side * 3 / 16
            height: width
            radius: width / 2
            x: (mark.width - width) / 2 + mark.side * 6 / 16 * Math.cos(dot.index * Math.PI / 4)
            y: (mark.height - height) / 2 + mark.side * 6 / 16 * Math.sin(dot.index * Math.PI / 4)
            color: Appearance.secondaryText
            opacity: 1 - 0.11 * ((mark.step - dot.index + 8) % 8)
        }
    }
}
