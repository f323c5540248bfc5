pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// Hides content scrolled under the title bar and fades it in below it, drawn as the backdrop's top
// grey over the content (the content starts below the window manager's title bar, so `titleBar` is usually 0
// and nothing is drawn).
Item {
    id: fade

    // The title bar's height above the content, and the depth of the fade.
    property real titleBar: 0
    property real depth: 16
    readonly property real hidden: Math.max(titleBar - depth, 0)
    readonly property real fadeBand: Math.min(Math.max(titleBar, 0), depth)

    height: hidden + fadeBand
    enabled: false

    Rectangle {
        width: parent.width
        height: fade.hidden
        color: Appearance.backdropRows[0]
    }

    Rectangle {
        y: fade.hidden
        width: parent.width
        height: fade.fadeBand
        gradient: Gradient {
            GradientStop { position: 0; color: Appearance.backdropRows[0] }
            GradientStop { position: 1; color: Qt.rgba(Appearance.backdropRows[0].r, Appearance.backdropRows[0].g, Appearance.backdropRows[0].b, 0) }
        }
    }
}
