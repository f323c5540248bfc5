pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// Figures that change in place, drawn with digits of equal width: every digit sits in a cell as wide
// as the widest digit of the font, so that counts and sizes do not shift as they change. (Qt 6.4 cannot
// switch on the font's own tabular figures.) Other characters keep their own widths.
Row {
    id: figures

    property string text: ""
    property font font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.body })
    property color color: Appearance.text

    FontMetrics {
        id: metrics

        font: figures.font
    }

    readonly property real digitWidth: Math.max(metrics.advanceWidth("0"), metrics.advanceWidth("1"),
                                                metrics.advanceWidth("2"), metrics.advanceWidth("3"),
                                                metrics.advanceWidth("4"), metrics.advanceWidth("5"),
                                                metrics.advanceWidth("6"), metrics.advanceWidth("7"),
                                                metrics.advanceWidth("8"), metrics.advanceWidth("9"))

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Repeater {
        model: figures.text.split("")

        Text {
            required property string modelData

            width: /[0-9]/.test(modelData) ? figures.digitWidth : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            text: modelData
            font: figures.font
            color: figures.color
        }
    }
}
