pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The mark of one step's state: a dashed circle while it waits, a small spinner while it runs, a green
// check when done (fading in as it arrives), a red cross when it failed, a minus when skipped. Read
// out as the state's words.
Item {
    id: mark

    // "pending", "running", "done", "failed" or "skipped".
    property string state: "pending"
    readonly property string words: ConversationWords.stepWords(mark.state)

    implicitWidth: Math.max(22, TextStyle.title3 + 7)
    implicitHeight: TextStyle.title3 + 7
    Accessible.role: Accessible.StaticText
    Accessible.name: mark.words

    BusyMark {
        anchors.centerIn: parent
        width: 16
        height: 16
        visible: mark.state === "running"
        running: visible
        Accessible.ignored: true
    }

    SymbolImage {
        id: glyph

        anchors.centerIn: parent
        width: TextStyle.title3 + 3
        height: width
        pointSize: TextStyle.title3 + 3
        visible: mark.state !== "running"
        name: {
            switch (mark.state) {
            case "done": return "checkmark.circle.fill"
            case "failed": return "xmark.circle.fill"
            case "skipped": return "minus.circle"
            }
            return "circle.dashed"
        }
        color: {
            switch (mark.state) {
            case "done": return Appearance.green
            case "failed": return Appearance.red
            case "skipped": return Appearance.secondaryText
            }
            return Appearance.tertiaryText
        }
        Accessible.ignored: true

        // A check or a cross comes in with a fade (the appear effect of the oldest system).
        onNameChanged: {
            if (mark.state === "done" || mark.state === "failed")
                arrive.restart()
        }

        NumberAnimation {
            id: arrive

            target: glyph
            property: "opacity"
            from: 0
            to: 1
            duration: Motion.durationOf("state", Motion.reduceMotion)
        }
    }
}
