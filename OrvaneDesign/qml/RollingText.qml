pragma ComponentBehavior: Bound

import QtQuick
import QtQml.Models
import OrvaneDesign

// A line that starts with a figure ("12 requests have left this Mac") whose digits roll when it changes:
// each changed digit slides out while its successor slides in, upwards when the figure grows and
// downwards when it shrinks; the words after the figure change in place. Digits are kept by their place
// from the end, so the units stay the units when the figure grows. Under reduced motion the changed
// digits cross-fade. Which places roll and which way is `Motion.rolledPlaces`; a roll lasts `duration`
// with `easing` (the state spring unless the change comes with a spring of its own). `from` makes the
// figure roll in from another line and `held` stops the rolls at a point (0…1), for pictures. Read out
// as the whole line.
Item {
    id: rolling

    property string text
    property font font
    property color color: Appearance.text
    property int duration: Motion.durationOf("state", Motion.reduceMotion)
    property var easing: Motion.easingOf("state", Motion.reduceMotion)
    // Every digit in a cell as wide as the font's widest digit, so the line keeps its width as it counts.
    property bool equalDigits: false
    property string from: ""
    property real held: -1

    readonly property string figure: Motion.leadingFigure(rolling.text)
    readonly property string rest: rolling.text.substring(rolling.figure.length)
    readonly property real digitWidth: Math.max(metrics.advanceWidth("0"), metrics.advanceWidth("1"),
                                                metrics.advanceWidth("2"), metrics.advanceWidth("3"),
                                                metrics.advanceWidth("4"), metrics.advanceWidth("5"),
                                                metrics.advanceWidth("6"), metrics.advanceWidth("7"),
                                                metrics.advanceWidth("8"), metrics.advanceWidth("9"))
    // The figure the places show now; the first is shown as it is, only later changes roll.
    property string shownFigure: ""
    property bool rolls: false

    implicitWidth: line.implicitWidth
    implicitHeight: Math.max(restText.implicitHeight, 1)
    Accessible.role: Accessible.StaticText
    Accessible.name: rolling.text

    FontMetrics {
        id: metrics

        font: rolling.font
    }

    // One element per place of the figure, the last being the units; `turn` counts the place's rolls.
    // (The linter of this Qt version does not know ListModel.)
    // qmllint disable
    ListModel {
        id: places
    }

    function roll(before: string, after: string) {
        const planned = Motion.rolledPlaces(before, after, Motion.reduceMotion)
        while (places.count < planned.length)
            places.insert(0, { "leaving": "", "showing": "", "direction": 0, "turn": 0 })
        while (places.count > planned.length)
            places.remove(0)
        for (let i = 0; i < planned.length; ++i) {
            const place = planned[i]
            const moves = rolling.rolls && place.leaving !== place.showing
            // A place that keeps its character finishes the roll it may be in.
            places.set(i, { "leaving": moves ? place.leaving : places.get(i).leaving, "showing": place.showing,
                            "direction": moves ? place.direction : places.get(i).direction,
                            "turn": places.get(i).turn + (moves ? 1 : 0) })
        }
        rolling.shownFigure = after
    }
    // qmllint enable

    // A line rolling in from `from` always rolls from there.
    function startFrom(): string {
        return rolling.from.length > 0 ? Motion.leadingFigure(rolling.from) : rolling.shownFigure
    }

    onFigureChanged: if (rolling.rolls) rolling.roll(rolling.startFrom(), rolling.figure)
    onFromChanged: if (rolling.rolls) rolling.roll(rolling.startFrom(), rolling.figure)
    Component.onCompleted: {
        rolling.roll("", rolling.figure)
        rolling.rolls = true
        if (rolling.from.length > 0)
            rolling.roll(rolling.startFrom(), rolling.figure)
    }

    Row {
        id: line

        Repeater {
            model: places

            Item {
                id: place

                required property string leaving
                required property string showing
                required property int direction
                required property int turn
                property real run: 1
                readonly property real progress: rolling.held >= 0 && place.turn > 0 ? rolling.held : place.run
                readonly property bool isDigit: /^[0-9]$/.test(place.showing)

                objectName: "rollingPlace"
                width: Math.max(rolling.equalDigits && place.isDigit ? rolling.digitWidth : nowMetrics.advanceWidth,
                                place.progress < 1 ? beforeMetrics.advanceWidth : 0)
                height: restText.implicitHeight
                clip: true

                onTurnChanged: {
                    place.run = 0
                    slide.restart()
                }

                NumberAnimation {
                    id: slide

                    target: place
                    property: "run"
                    from: 0
                    to: 1
                    duration: rolling.duration
                    easing: rolling.easing
                }

                TextMetrics {
                    id: nowMetrics

                    font: rolling.font
                    text: place.showing
                }

                TextMetrics {
                    id: beforeMetrics

                    font: rolling.font
                    text: place.leaving
                }

                Text {
                    width: place.width
                    horizontalAlignment: Text.AlignHCenter
                    y: -place.direction * place.height * place.progress
                    visible: place.progress < 1
                    opacity: 1 - place.progress
                    text: place.leaving
                    font: rolling.font
                    color: rolling.color
                }

                Text {
                    width: place.width
                    horizontalAlignment: Text.AlignHCenter
                    y: place.direction * place.height * (1 - place.progress)
                    opacity: Math.min(1, place.progress)
                    text: place.showing
                    font: rolling.font
                    color: rolling.color
                }
            }
        }

        Text {
            id: restText

            text: rolling.rest
            font: rolling.font
            color: rolling.color
        }
    }
}
