pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A block of plain text that morphs when its text changes: the words it keeps stay where they are while
// the rest dissolves into the new text, and the block's height follows. Under reduced motion the whole
// block cross-fades and its height changes at once. What stays, where it ends and the timing are
// `TextChange`'s. Lines wrap at words and are `lineHeight` high. `from` makes the block show a change
// from another text and `held` stops the change at a point (0…1), for pictures. Read out as its text.
Item {
    id: block

    property string text
    property font font
    property color color: Appearance.text
    property real lineHeight: Math.ceil(metrics.height)
    property string from: ""
    property real held: -1

    // The change drawn now: from `leaving` to `shown`, `run` of the way through.
    property string leaving: ""
    property string shown: ""
    property real run: 1
    // Reduced motion as it was when the change began.
    property bool reduced: false
    property bool completed: false
    readonly property real progress: block.held >= 0 ? block.held : block.run
    readonly property bool changing: block.completed && (block.held >= 0 ? block.held < 1 : morph.running)
    // The pieces drawn while the text changes: the kept start of the new text (its lines above the last
    // kept line, and that line up to where the kept part ends), then of each text what lies after it.
    readonly property var pieces: {
        if (!block.changing)
            return []
        const line = block.lineHeight
        const width = block.width
        const kept = change.afterEnd
        const made = [{ "text": block.shown, "look": "kept", "x": 0, "y": 0, "width": width, "height": kept.y },
                      { "text": block.shown, "look": "kept", "x": 0, "y": kept.y, "width": kept.x, "height": line }]
        const ends = [{ "text": block.leaving, "look": "leaving", "end": change.beforeEnd,
                        "height": leavingText.implicitHeight },
                      { "text": block.shown, "look": "arriving", "end": change.afterEnd,
                        "height": shownText.implicitHeight }]
        for (const each of ends) {
            made.push({ "text": each.text, "look": each.look, "x": each.end.x, "y": each.end.y,
                        "width": width - each.end.x, "height": line })
            made.push({ "text": each.text, "look": each.look, "x": 0, "y": each.end.y + line,
                        "width": width, "height": Math.max(0, each.height - each.end.y) })
        }
        return made.filter(piece => piece.width > 0 && piece.height > 0)
    }

    function begin(before: string, after: string) {
        block.reduced = Motion.reduceMotion
        block.leaving = before
        block.shown = after
        block.run = 0
        if (block.held < 0)
            morph.restart()
    }

    implicitWidth: shownText.implicitWidth
    implicitHeight: block.changing && change.morphs
                    ? leavingText.implicitHeight + (shownText.implicitHeight - leavingText.implicitHeight)
                      * Math.min(1, block.progress)
                    : shownText.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: block.text

    onTextChanged: if (block.completed) block.begin(block.from.length > 0 ? block.from : block.shown, block.text)
    onFromChanged: if (block.completed) block.begin(block.from, block.text)
    Component.onCompleted: {
        block.shown = block.text
        block.completed = true
        if (block.from.length > 0)
            block.begin(block.from, block.text)
    }

    FontMetrics {
        id: metrics

        font: block.font
    }

    TextChange {
        id: change

        before: block.leaving
        after: block.shown
        reduceMotion: block.reduced
        font: block.font
        width: block.width
        lineHeight: block.lineHeight
    }

    NumberAnimation {
        id: morph

        target: block
        property: "run"
        from: 0
        to: 1
        duration: change.duration
        easing: change.easing
    }

    // The text at rest, and the measure of both texts.
    Text {
        id: shownText

        width: block.width
        visible: !block.changing
        text: block.shown
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeightMode: Text.FixedHeight
        lineHeight: block.lineHeight
        font: block.font
        color: block.color
        Accessible.ignored: true
    }
    Text {
        id: leavingText

        width: block.width
        visible: false
        text: block.leaving
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeightMode: Text.FixedHeight
        lineHeight: block.lineHeight
        font: block.font
    }

    Repeater {
        model: block.pieces

        Item {
            id: piece

            required property var modelData

            objectName: "changingPiece"
            x: piece.modelData.x
            y: piece.modelData.y
            width: piece.modelData.width
            height: piece.modelData.height
            clip: true
            opacity: piece.modelData.look === "kept" ? 1
                   : piece.modelData.look === "leaving" ? 1 - Math.min(1, block.progress)
                   : Math.min(1, block.progress)

            Text {
                x: -piece.x
                y: -piece.y
                width: block.width
                text: piece.modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: block.lineHeight
                font: block.font
                color: block.color
                Accessible.ignored: true
            }
        }
    }
}
