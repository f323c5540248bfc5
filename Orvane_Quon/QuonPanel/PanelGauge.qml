pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A reading tile's gauge, 16 points square: a ring that fills clockwise from the top with a share,
// or four dots that light up to a heat level in its colour.
Item {
    id: gauge

    property var share: undefined
    property var level: undefined
    property bool dots: false

    readonly property real filled: {
        const value = Number(gauge.share)
        return gauge.share === undefined || gauge.share === null || !isFinite(value) ? 0 : Math.max(0, Math.min(1, value))
    }
    readonly property color levelColour: {
        const value = Number(gauge.level)
        if (value <= 1)
            return Appearance.green
        if (value === 2)
            return Appearance.yellow
        if (value === 3)
            return Appearance.orange
        return Appearance.red
    }

    width: 16
    height: 16

    Canvas {
        id: ring

        visible: !gauge.dots
        anchors.fill: parent
        onPaint: {
            const context = getContext("2d")
            context.reset()
            const centre = width / 2
            const radius = centre - 1.5 - 1.5
            context.lineWidth = 3
            context.strokeStyle = Appearance.quaternaryFill
            context.beginPath()
            context.arc(centre, centre, radius, 0, 2 * Math.PI)
            context.stroke()
            if (gauge.filled > 0) {
                context.strokeStyle = Appearance.accent
                context.lineCap = "round"
                context.beginPath()
                context.arc(centre, centre, radius, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * gauge.filled)
                context.stroke()
            }
        }
        Connections {
            target: gauge
            function onFilledChanged() {
                ring.requestPaint()
            }
        }
        Connections {
            target: Appearance
            function onChanged() {
                ring.requestPaint()
            }
        }
    }

    Row {
        visible: gauge.dots
        anchors.centerIn: parent
        spacing: Spacing.line

        Repeater {
            model: 4

            delegate: Rectangle {
                required property int index

                width: 3
                height: 3
                radius: 1.5
                color: gauge.level !== undefined && gauge.level !== null && index + 1 <= Number(gauge.level)
                       && Number(gauge.level) > 0 ? gauge.levelColour : Appearance.quaternaryFill
            }
        }
    }
}
