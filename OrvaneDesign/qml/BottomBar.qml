pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A bar pinned to the bottom of scrolling content: the content fades out over 48 points above the
// bar and is hidden behind it and a 4-point gap. Put the bar's item in `bar`; scrolling content
// reserves `inset` at its end. Nothing is drawn until the bar has a height.
Item {
    id: bottom

    property Item bar: null
    readonly property real barHeight: bar ? bar.height : 0
    readonly property real fade: barHeight > 0 ? 48 : 0
    readonly property real gap: barHeight > 0 ? 4 : 0
    readonly property real inset: barHeight + (barHeight > 0 ? 52 : 0)

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    height: fade + barHeight + gap
    enabled: false

    Rectangle {
        width: parent.width
        height: bottom.fade
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(Appearance.backdropRows[3].r, Appearance.backdropRows[3].g, Appearance.backdropRows[3].b, 0) }
            GradientStop { position: 1; color: Appearance.backdropRows[3] }
        }
    }

    Rectangle {
        y: bottom.fade
        width: parent.width
        height: bottom.barHeight + bottom.gap
        color: Appearance.backdropRows[3]
    }
}
