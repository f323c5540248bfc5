pragma ComponentBehavior: Bound

import QtQuick
import QtQml.Models
import OrvaneDesign

// A line that starts with a figure ("12 requests have left this Mac") whose digits roll when it changes:
// each changed digit slides up and out while its successor comes in from below; the words after the
// figure change in place. Digits are kept by their place from the end, so the units stay the units when
// the figure grows. Under reduced motion the line changes at once. Read out as the whole line.
Item {
    id: rolling

    property string text
    property font font
    property color color: Appearance.text

    // The leading figure: digits with the group separators between them, ending on a digit.
    readonly property string figure: {
        const found = rolling.text.match(/^[0-9][0-9.,'\u00a0\u202f ]*/)
        if (!found)
            return ""
        return found[0].replace(/[^0-9]+$/, "")
    }
    readonly property string rest: rolling.text.substring(rolling.figure.length)

    implicitWidth: line.implicitWidth
    implicitHeight: Math.max(restText.implicitHeight, 1)
    Accessible.role: Accessible.StaticText
    Accessible.name: rolling.text

    // One element per character of the figure, the last being the units. (The linter of this Qt
    // version does not know ListModel.)
    // qmllint disable
    ListModel {
        id: places
    }

    function placeFigure() {
        const figure = rolling.figure
        while (places.count < figure.length)
            places.insert(0, { "character": "" })
        while (places.count > figure.length)
            places.remove(0)
        for (let i = 0; i < figure.length; ++i)
            places.setProperty(i, "character", figure.charAt(i))
    }

    // qmllint enable

    // The first figure is shown as it is; only later changes roll.
    property bool rolls: false

    onFigureChanged: rolling.placeFigure()
    Component.onCompleted: {
        rolling.placeFigure()
        rolling.rolls = true
    }

    Row {
        id: line

        Repeater {
            model: places

            Item {
                id: place

                required property string character
                // What the place showed before its latest change, while it rolls out.
                property string leaving: ""
                property string showing: ""
                property real progress: 1

                objectName: "rollingPlace"
                width: Math.max(nowMetrics.advanceWidth, progress < 1 ? beforeMetrics.advanceWidth : 0)
                height: restText.implicitHeight
                clip: true

                onCharacterChanged: {
                    place.leaving = place.showing
                    place.showing = place.character
                    if (!rolling.rolls || Motion.reduceMotion || place.leaving === place.showing) {
                        place.progress = 1
                        return
                    }
                    place.progress = 0
                    roll.restart()
                }
                Component.onCompleted: place.showing = place.character

                NumberAnimation {
                    id: roll

                    target: place
                    property: "progress"
                    from: 0
                    to: 1
                    duration: Motion.durationOf("state", Motion.reduceMotion)
                    easing: Motion.easingOf("state", Motion.reduceMotion)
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
                    y: -place.height * place.progress
                    visible: place.progress < 1
                    opacity: 1 - place.progress
                    text: place.leaving
                    font: rolling.font
                    color: rolling.color
                }

                Text {
                    y: place.height * (1 - place.progress)
                    opacity: place.progress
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
