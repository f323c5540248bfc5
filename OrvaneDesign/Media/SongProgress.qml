pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A thin bar of how much of the song has played: a quiet track across the whole width and, from the
// leading edge, the played share over it. It moves as the elapsed time changes, without animation.
Item {
    id: progress

    property real elapsed: 0
    // Seconds; negative when the song's length is not known.
    property real duration: -1
    readonly property real fraction: SongProgressValues.fraction(progress.elapsed, progress.duration)

    implicitHeight: 3
    implicitWidth: 168
    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Progress")
    Accessible.description: SongProgressValues.spokenValue(progress.elapsed, progress.duration)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Appearance.quaternaryFill
    }

    Rectangle {
        objectName: "played"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: progress.width * progress.fraction
        visible: width > 0
        radius: height / 2
        color: Appearance.secondaryText
    }
}
