pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A figure whose changed digit columns slide to their new digit (upwards when the figure grows,
// downwards when it shrinks) over `duration`, the length of the change that brought the new figure;
// under reduced motion the columns cross-fade. Which columns move and which way is
// `Motion.rolledPlaces`. Every digit sits in a cell as wide as the font's widest digit, so the figure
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
    // The text the columns show now; the first shows as it is, only later changes move.
    property string shownText: ""
    property bool moves: false

    implicitWidth: columns.implicitWidth
    implicitHeight: metrics.height
    Accessible.role: Accessible.StaticText
    Accessible.name: rolling.text

    FontMetrics {
        id: metrics

        font: rolling.font
    }

    // One element per character, the last being the units; `turn` counts the column's moves. (The
    // linter of this Qt version does not know ListModel.)
    // qmllint disable
    ListModel {
        id: places
    }

    function placeText() {
        const planned = Motion.rolledPlaces(rolling.shownText, rolling.text, Motion.reduceMotion)
        while (places.count < planned.length)
            places.insert(0, { "leaving": "", "showing": "", "direction": 0, "turn": 0 })
        while (places.count > planned.length)
            places.remove(0)
        for (let i = 0; i < planned.length; ++i) {
            const place = planned[i]
            const moved = rolling.moves && place.leaving !== place.showing && place.leaving !== ""
            // A column that keeps its character finishes the move it may be in.
            places.set(i, { "leaving": moved ? place.leaving : places.get(i).leaving, "showing": place.showing,
                            "direction": moved ? place.direction : places.get(i).direction,
                            "turn": places.get(i).turn + (moved ? 1 : 0) })
        }
        rolling.shownText = rolling.text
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

                required property string leaving
                required property string showing
                // +1 slides up, -1 down, 0 cross-fades.
                required property int direction
                required property int turn
                property real progress: 1

                objectName: "figureColumn"
                width: /[0-9]/.test(column.showing) ? rolling.digitWidth : metrics.advanceWidth(column.showing)
                height: rolling.height
                clip: true

                onTurnChanged: {
                    column.progress = 0
                    slide.restart()
                }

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
