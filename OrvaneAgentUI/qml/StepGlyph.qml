pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import OrvaneDesign

// The mark of a step's state: its number in a ring, asking, running, done, failed, skipped, put back or
// finished. A running mark first shows its still ring, then turns after 0.45 s, never under reduced motion.
Item {
    id: glyph

    property var kind: ({})

    readonly property string symbol: glyph.kind.symbol ?? ""
    readonly property bool numbered: glyph.symbol.endsWith(".circle") && !isNaN(parseInt(glyph.symbol))
        || glyph.symbol === "circle"
    readonly property bool running: glyph.kind.running ?? false
    readonly property color tint: {
        switch (glyph.kind.color) {
        case "orange": return Appearance.orange
        case "green": return Appearance.green
        case "red": return Appearance.red
        case "primary": return Appearance.text
        default: return Appearance.secondaryText
        }
    }
    property bool cameIn: false

    implicitWidth: 22
    implicitHeight: 20
    Accessible.role: Accessible.Graphic
    Accessible.name: glyph.kind.label ?? ""

    onRunningChanged: glyph.cameIn = false
    Timer {
        interval: 450
        running: glyph.running && !Motion.reduceMotion && !glyph.cameIn
        onTriggered: glyph.cameIn = true
    }

    // A number up to 50 in its ring; a plain ring above.
    Item {
        anchors.centerIn: parent
        width: 17
        height: 17
        visible: glyph.numbered

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 1.3
            border.color: glyph.tint
        }
        Text {
            anchors.centerIn: parent
            visible: glyph.symbol !== "circle"
            text: parseInt(glyph.symbol)
            color: glyph.tint
            font.pixelSize: 10
            font.weight: Font.DemiBold
        }
    }

    // The running ring: still until it came in, then turning.
    Shape {
        id: ring

        anchors.centerIn: parent
        width: 16
        height: 16
        visible: glyph.running

        ShapePath {
            strokeColor: glyph.tint
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 8
                centerY: 8
                radiusX: 7
                radiusY: 7
                startAngle: -90
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: glyph.running && glyph.cameIn && !Motion.reduceMotion
        }
    }

    SymbolImage {
        anchors.centerIn: parent
        width: 17
        height: 17
        visible: !glyph.numbered && !glyph.running && glyph.symbol.length > 0
        name: glyph.symbol
        color: glyph.tint
    }
}
