pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// Figures that change in place, drawn with digits of equal width: every digit sits in a cell as wide
// as the widest digit of the font, so that counts and sizes do not shift as they change. (Qt 6.4 cannot
// switch on the font's own tabular figures.) Other characters keep their own widths. A change counts
// up: the old figures rise and fade while the new ones rise into place (a plain swap under reduced
// motion, or with `rolls` off).
Item {
    id: figures

    property string text: ""
    property font font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.body })
    property color color: Appearance.text
    property bool rolls: true
    property string lastText: ""

    readonly property real digitWidth: Math.max(metrics.advanceWidth("0"), metrics.advanceWidth("1"),
                                                metrics.advanceWidth("2"), metrics.advanceWidth("3"),
                                                metrics.advanceWidth("4"), metrics.advanceWidth("5"),
                                                metrics.advanceWidth("6"), metrics.advanceWidth("7"),
                                                metrics.advanceWidth("8"), metrics.advanceWidth("9"))

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: figures.text

    Component.onCompleted: figures.lastText = figures.text
    onTextChanged: {
        const before = figures.lastText
        figures.lastText = figures.text
        if (!figures.rolls || Appearance.reduceMotion || !figures.visible || before === "")
            return
        leaving.figuresText = before
        roll.restart()
    }

    FontMetrics {
        id: metrics

        font: figures.font
    }

    component Figures: Row {
        id: row

        property string figuresText: ""

        Repeater {
            model: row.figuresText.split("")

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

    Figures {
        id: leaving

        opacity: 0
    }

    Figures {
        id: current

        figuresText: figures.text
    }

    ParallelAnimation {
        id: roll

        readonly property real rise: figures.height * 0.6

        NumberAnimation { target: leaving; property: "y"; from: 0; to: -roll.rise; duration: 260; easing.type: Easing.OutCubic }
        NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: 200 }
        NumberAnimation { target: current; property: "y"; from: roll.rise; to: 0; duration: 260; easing.type: Easing.OutCubic }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: 260 }
    }
}
