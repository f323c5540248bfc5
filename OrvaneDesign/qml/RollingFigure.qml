pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A figure whose changed digit columns slide to their new digit (up when the digit grows, down when it
// shrinks) over `duration`, the length of the change that brought the new figure; under reduced motion
// the columns cross-fade. Every digit sits in a cell as wide as the font's widest digit, so the figure
// keeps its width as it changes (Qt 6.4 cannot switch on the font's own tabular figures). Columns are
// kept by their place from the end, so units stay units when the figure grows. Read out as its text.
Item {
    id: rolling

    property string text
    property font font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.callout })
    property color color: Appearance.text
    property int duration: Motion.durationOf("state", Motion.reduceMotion)

    readonly property real digitWidth: Math.max(metrics.advanceWidth("0"), metrics.advanceWidth("1"),
                                                metrics.advanceWidth("2"), metrics.advanceWidth("3"),
                                                metrics.advanceWidth("4"), metrics.advanceWidth("5"),
                                                metrics.advanceWidth("6"), metrics.advanceWidth("7"),
                                                metrics.advanceWidth("8"), metrics.advanceWidth("9"))
    // The first figure shows as it is; only later changes move.
    property bool moves: false

    implicitWidth: columns.implicitWidth
    implicitHeight: metrics.height
    Accessible.role: Accessible.StaticText
    Accessible.name: rolling.text

    FontMetrics {
        id: metrics

        font: rolling.font
    }

    // One element per character, the last being the units. (The linter of this Qt version does not
    // know ListModel.)
    // qmllint disable
    ListModel {
        id: places
    }

    function placeText() {
        const text = rolling.text
        while (places.count < text.length)
            places.insert(0, { "character": "" })
        while (places.count > text.length)
            places.remove(0)
        for (let i = 0; i < text.length; ++i)
            places.setProperty(i, "character", text.charAt(i))
    }
    // qmllint enable

    onTextChanged: rolling.placeText()
    Component.onCompleted: {
        rolling.placeText()
        rolling.moves = true
    }

    Row {
        id: columns

        Repeater {
            model: places

            Item {
                id: column

                required property string character
                property string leaving: ""
                property string showing: ""
                // +1 slides up, -1 down, 0 cross-fades.
                property int direction: 1
                property real progress: 1

                objectName: "figureColumn"
                width: /[0-9]/.test(column.showing) ? rolling.digitWidth : metrics.advanceWidth(column.showing)
                height: rolling.height
                clip: true

                onCharacterChanged: {
                    column.leaving = column.showing
                    column.showing = column.character
                    if (!rolling.moves || column.leaving === column.showing || column.leaving === "") {
                        column.progress = 1
                        return
                    }
                    const bothDigits = /[0-9]/.test(column.leaving) && /[0-9]/.test(column.showing)
                    column.direction = Motion.reduceMotion ? 0
                                     : bothDigits && column.showing < column.leaving ? -1 : 1
                    column.progress = 0
                    slide.restart()
                }
                Component.onCompleted: column.showing = column.character

                NumberAnimation {
                    id: slide

                    target: column
                    property: "progress"
                    from: 0
                    to: 1
                    duration: Motion.reduceMotion ? Motion.durationOf("state", true) : rolling.duration
                    easing: Motion.easingOf("state", Motion.reduceMotion)
                }

                Text {
                    width: column.width
                    y: -column.direction * column.height * column.progress
                    visible: column.progress < 1
                    opacity: 1 - column.progress
                    horizontalAlignment: Text.AlignHCenter
                    text: column.leaving
                    font: rolling.font
                    color: rolling.color
                }

                Text {
                    width: column.width
                    y: column.direction * column.height * (1 - column.progress)
                    opacity: column.progress
                    horizontalAlignment: Text.AlignHCenter
                    text: column.showing
                    font: rolling.font
                    color: rolling.color
                }
            }
        }
    }
}
