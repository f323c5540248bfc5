pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import QtQuick.Controls

// A kind's share of the library as a thin bar, with the percentage as its help and accessible value.
Item {
    id: line

    property real share: 0
    property color tint: Appearance.accent
    readonly property real shown: Math.max(0, Math.min(1, share))
    readonly property string percentText: FileBlocks.percent(shown)

    implicitHeight: 6
    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Share of the library")
    Accessible.description: percentText

    Rectangle {
        anchors.fill: parent
        radius: 3
        color: Appearance.quaternaryFill
    }

    Rectangle {
        width: parent.width * line.shown
        height: parent.height
        radius: 3
        color: line.tint
    }

    HoverHandler {
        id: hover
    }

    ToolTip.visible: hover.hovered
    ToolTip.text: line.percentText + " of the library"
}
