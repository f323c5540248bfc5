pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The mark of a step's state: its number in a ring, asking, running, done, failed, skipped, put back or
// finished.
Item {
    id: glyph

    property var kind: ({})

    readonly property string symbol: glyph.kind.symbol ?? ""
    readonly property bool numbered: glyph.symbol.endsWith(".circle") && !isNaN(parseInt(glyph.symbol))
        || glyph.symbol === "circle"
    readonly property bool running: glyph.kind.running ?? false
    readonly property color tint: glyph.kind.color === "primary"
        ? Appearance.text : Appearance.colours[glyph.kind.color] ?? Appearance.secondaryText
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

    // A running glyph shows its still symbol first; 0.45 s later the turning indicator takes its place
    // without a cross-fade. Never under reduced motion, nor while drawn into a picture.
    readonly property bool turning: glyph.running && !Motion.reduceMotion && glyph.cameIn
                                    && !TurningIndicatorLook.capturing()

    TurningIndicator {
        objectName: "turningIndicator"
        anchors.centerIn: parent
        visible: glyph.turning
        symbol: glyph.symbol
    }

    SymbolImage {
        anchors.centerIn: parent
        width: 17
        height: 17
        visible: !glyph.numbered && glyph.symbol.length > 0
        opacity: glyph.turning ? 0 : 1
        name: glyph.symbol
        color: glyph.tint
    }
}
