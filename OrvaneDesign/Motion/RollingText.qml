pragma ComponentBehavior: Bound

import QtQuick
import QtQml.Models
import OrvaneDesign

// A text whose figures change in place: counts, sizes, times, "12 requests have left this Mac". The
// figure the text starts with rolls when it changes: each changed digit slides out while its successor
// slides in, upwards when the figure grows and downwards when it shrinks; the words after the figure
// change in place. Digits are kept by their place from the end, so the units stay the units when the
// figure grows. Under reduced motion the changed digits cross-fade; with `rolls` off a change is a plain
// swap. Which places roll and which way is `Motion.rolledPlaces`; a roll lasts `duration` with `easing`
// (the state spring unless the change comes with a spring of its own), drawn at a reading's steps
// (Motion.readingSteps). With `equalDigits` (the default)
// every digit of the text sits in a cell as wide as the font's widest digit, so that figures keep their
// width as they change and line up in columns (Qt 6.4 cannot switch on the font's own tabular figures);
// other characters keep their own widths. `from` makes the figure roll in from another text and `held`
// stops the rolls at a point (0…1), for pictures. Read out as the whole text.
Item {
    id: rolling

    property string text
    property font font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.body })
    property color color: Appearance.text
    property int duration: Motion.durationOf("state", Motion.reduceMotion)
    property var easing: Motion.easingOf("state", Motion.reduceMotion)
    property bool equalDigits: true
    property bool rolls: true
    property string from: ""
    property real held: -1

    readonly property string figure: Motion.leadingFigure(rolling.text)
    // Read from the text alone: one read after the figure, while the figure was still the last text's,
    // cut the new text at the old figure's length and drew words that never were for a moment (and made
    // their cells).
    readonly property string rest: rolling.text.substring(Motion.leadingFigure(rolling.text).length)
    // Read again when the font changes (its height follows the font; the advances alone are calls the
    // binding does not follow, so a font given later kept the first font's cells).
    readonly property real digitWidth: metrics.height < 0 ? 0
                                       : Math.max(metrics.advanceWidth("0"), metrics.advanceWidth("1"),
                                                  metrics.advanceWidth("2"), metrics.advanceWidth("3"),
                                                  metrics.advanceWidth("4"), metrics.advanceWidth("5"),
                                                  metrics.advanceWidth("6"), metrics.advanceWidth("7"),
                                                  metrics.advanceWidth("8"), metrics.advanceWidth("9"))
    // The words after the figure, drawn a character a cell when digits among them need equal cells.
    readonly property bool restInCells: rolling.equalDigits && /[0-9]/.test(rolling.rest)
    readonly property var restCharacters: rolling.restInCells ? Array.from(rolling.rest) : []
    // The same characters as rows kept by their place and kind: words of another length ("0 bytes"
    // becoming "684 KB" as a reading goes on) add or take away cells at the end and change the others in
    // place, where a count handed to the repeater made every cell again at each new length. A digit's
    // cell and another character's are not the same row: the other's width, reset to its text's, would
    // not take the digits' cell width again.
    readonly property var restCells: rolling.restCharacters.map((character, at) => {
        const digit = /^[0-9]$/.test(character);
        return { cell: (digit ? "digit " : "") + at, character: character, digit: digit };
    })
    // The figure the places show now; the first is shown as it is, only later changes roll.
    property string shownFigure: ""
    property bool started: false

    implicitWidth: line.implicitWidth
    implicitHeight: Math.max(restText.implicitHeight, 1)
    Accessible.role: Accessible.StaticText
    Accessible.name: rolling.text

    FontMetrics {
        id: metrics

        font: rolling.font
    }

    // A character's advance in the text's font, read again when the font changes (a plain figure of
    // the metrics that changes with it is read for that: the font itself would be copied at each read).
    function advanceOf(character: string): real {
        return metrics.height >= 0 ? metrics.advanceWidth(character) : 0
    }

    // What a place needs while it rolls, made for the roll alone and following its place.
    Component {
        id: rollParts

        Item {
            id: parts

            property string leaving
            property string showing
            property int direction
            property real progress: 1
            // Each new roll of the place starts the slide again, from wherever the last one was.
            property int turn
            // The place, whose `run` the slide moves, and whether it is to slide at once.
            property QtObject runner
            property bool slides: false

            // The progress as drawn. Near its end a roll moves its characters by less than half a pixel
            // and changes their opacity by less than a level of the 256 a painter draws, and the spring
            // swings about its end for as long again: those steps draw nothing new, so they are shown
            // at rest, and no frame is drawn for them.
            readonly property real shown: {
                const off = parts.progress - 1
                const drawsNothing = off >= 0 ? off * parts.height < 0.5
                                              : -off * parts.height < 0.5 && -off * 256 < 0.5
                return drawsNothing ? 1 : parts.progress
            }

            objectName: "rollingParts"
            anchors.fill: parent
            onTurnChanged: slide.restart()
            Component.onCompleted: if (parts.slides) slide.start()

            NumberAnimation {
                id: slide

                target: parts.runner
                property: "run"
                from: 0
                to: 1
                duration: rolling.duration
                // Figures roll at every reading of a page that shows them: drawn at a reading's steps.
                easing: Motion.readingSteps(rolling.easing, rolling.duration)
            }

            Text {
                width: parts.width
                horizontalAlignment: Text.AlignHCenter
                y: -parts.direction * parts.height * parts.shown
                visible: parts.shown < 1
                opacity: 1 - parts.shown
                text: parts.leaving
                font: rolling.font
                color: rolling.color
            }

            Text {
                width: parts.width
                horizontalAlignment: Text.AlignHCenter
                y: parts.direction * parts.height * (1 - parts.shown)
                opacity: Math.min(1, parts.shown)
                text: parts.showing
                font: rolling.font
                color: rolling.color
            }
        }
    }

    // One element per place of the figure, the last being the units; `turn` counts the place's rolls.
    // (The linter of this Qt version does not know ListModel.)
    // qmllint disable
    ListModel {
        id: places
    }

    // As many places as `count`, the new ones at the front, each showing its character of `figure`
    // (kept at the end, as the places are). They come in one insertion and go in one removal: the
    // repeater makes the new places' texts together, already showing their characters, where a place
    // inserted at a time, blank and then given its character, made its text, laid it out and laid it
    // out again (a page made with its figures makes every place so).
    function fitPlaces(count: int, figure: string) {
        const adding = count - places.count
        if (adding > 0) {
            const added = []
            for (let i = 0; i < adding; ++i)
                added.push({ "leaving": "", "showing": rolling.characterAt(figure, count, i), "direction": 0,
                             "turn": 0 })
            places.insert(0, added)
        } else if (adding < 0) {
            places.remove(0, -adding)
        }
    }

    // The character of `figure` that place `i` of `count` shows, the figure kept at the end.
    function characterAt(figure: string, count: int, i: int): string {
        const at = i - count + figure.length
        return at >= 0 ? figure.charAt(at) : ""
    }

    function roll(before: string, after: string) {
        if (!(rolling.started && rolling.rolls && rolling.visible)) {
            // A change that does not roll changes only the characters shown, place by place from the
            // end, and plans nothing (a table of every process changes dozens of such figures at each
            // reading). Each place keeps its leaving character, direction and count of rolls, as a place
            // that does not move does in a planned change.
            const count = Math.max(before.length, after.length)
            rolling.fitPlaces(count, after)
            for (let i = 0; i < count; ++i) {
                const showing = rolling.characterAt(after, count, i)
                if (places.get(i).showing !== showing)
                    places.setProperty(i, "showing", showing)
            }
            rolling.shownFigure = after
            return
        }
        const planned = Motion.rolledPlaces(before, after, Motion.reduceMotion)
        // Blank: each place is given its roll below.
        rolling.fitPlaces(planned.length, "")
        for (let i = 0; i < planned.length; ++i) {
            const place = planned[i]
            const moves = place.leaving !== place.showing
            // A place that keeps its character finishes the roll it may be in.
            places.set(i, { "leaving": moves ? place.leaving : places.get(i).leaving, "showing": place.showing,
                            "direction": moves ? place.direction : places.get(i).direction,
                            "turn": places.get(i).turn + (moves ? 1 : 0) })
        }
        rolling.shownFigure = after
    }
    // qmllint enable

    // A figure rolling in from `from` always rolls from there.
    function startFrom(): string {
        return rolling.from.length > 0 ? Motion.leadingFigure(rolling.from) : rolling.shownFigure
    }

    onFigureChanged: if (rolling.started) rolling.roll(rolling.startFrom(), rolling.figure)
    onFromChanged: if (rolling.started) rolling.roll(rolling.startFrom(), rolling.figure)
    Component.onCompleted: {
        rolling.roll("", rolling.figure)
        rolling.started = true
        if (rolling.from.length > 0)
            rolling.roll(rolling.startFrom(), rolling.figure)
    }

    Row {
        id: line

        Repeater {
            model: places

            // A place made while its figure is already rolling (made later, inside a tree made
            // asynchronously) takes its roll up at once.
            onItemAdded: (index, item) => item.fitParts()

            // At rest a place is its one character; what a roll needs besides (the leaving character, the
            // arriving one sliding in, the animation) is made when the roll starts and goes when it ends,
            // so that a figure at rest costs one text a character.
            Text {
                id: place

                required property string leaving
                required property string showing
                // +1 slides up, -1 down, 0 cross-fades.
                required property int direction
                required property int turn
                property real run: 1
                readonly property real progress: rolling.held >= 0 && place.turn > 0 ? rolling.held : place.run
                // Whether the place rolls, and whether it is still short of its end (a spring may pass the
                // end before it comes to rest): each changes when a roll starts and when it reaches its end,
                // not at each of its frames, so that what follows them (the cell's width, its clip, the
                // roll's parts) is worked out twice a roll instead of at every frame (the width measured
                // the leaving character again, shaping it, at each frame).
                readonly property bool moving: place.progress !== 1
                readonly property bool shortOfEnd: place.progress < 1
                readonly property bool isDigit: /^[0-9]$/.test(place.showing)
                property Item parts: null

                objectName: "rollingPlace"
                width: Math.max(rolling.equalDigits && place.isDigit ? rolling.digitWidth
                                                                    : rolling.advanceOf(place.showing),
                                place.shortOfEnd ? rolling.advanceOf(place.leaving) : 0)
                height: restText.implicitHeight
                // Only a rolling place has a character outside it to hide; a clip at rest costs every frame.
                clip: place.shortOfEnd
                horizontalAlignment: Text.AlignHCenter
                // While it rolls, the roll's own two characters show it.
                text: place.parts ? "" : place.showing
                font: rolling.font
                color: rolling.color

                // A roll lasts until its slide comes to rest exactly (a spring may pass its end first).
                function fitParts() {
                    if (place.moving && !place.parts) {
                        place.parts = rollParts.createObject(place, {
                            "leaving": Qt.binding(() => place.leaving),
                            "showing": Qt.binding(() => place.showing),
                            "direction": Qt.binding(() => place.direction),
                            "progress": Qt.binding(() => place.progress),
                            "turn": Qt.binding(() => place.turn),
                            "runner": place,
                            "slides": place.run < 1
                        })
                    } else if (!place.moving && place.parts) {
                        place.parts.destroy()
                        place.parts = null
                    }
                }

                onMovingChanged: place.fitParts()
                onTurnChanged: place.run = 0
            }
        }

        Text {
            id: restText

            visible: !rolling.restInCells
            text: rolling.rest
            font: rolling.font
            color: rolling.color
        }

        Row {
            objectName: "restCells"
            visible: rolling.restInCells

            // By code point, so that a character outside the basic plane stays whole; kept by place, so
            // that new words (a time that moved on, a size that grew a digit) change the cells instead of
            // making them all again.
            Repeater {
                model: KeyedList {
                    key: "cell"
                    rows: rolling.restCells
                }

                Text {
                    // The cell's row: { cell, character, digit }.
                    required property var modelData
                    readonly property string character: modelData.character ?? ""

                    // Another character keeps its own width: reset to the implicit one, not read from
                    // it (the text lays itself out when its implicit width is first read, which changed
                    // that width inside this binding, a loop).
                    width: modelData.digit ? rolling.digitWidth : undefined
                    horizontalAlignment: Text.AlignHCenter
                    text: character
                    font: rolling.font
                    color: rolling.color
                }
            }
        }
    }
}
