pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// A picture fitted whole into its box, with the words found in it laid over it: dragging across them
// selects them in reading order, and Copy (the menu or Ctrl+C) puts the selected text on the clipboard.
Item {
    id: live

    property url file
    property int pixels: 1024
    property real radius: 0

    // The selection: from the pressed word to the word under the pointer, both included; -1 for none.
    property int anchorWord: -1
    property int endWord: -1
    readonly property bool hasSelection: live.anchorWord >= 0 && live.endWord >= 0
    readonly property int firstSelected: Math.min(live.anchorWord, live.endWord)
    readonly property int lastSelected: Math.max(live.anchorWord, live.endWord)

    // Where the picture is drawn inside the item (fitted whole and centred, as PreviewPicture draws it).
    readonly property size drawn: {
        const picture = shown.pictureSize;
        if (picture.width <= 0 || picture.height <= 0)
            return Qt.size(0, 0);
        const scale = Math.min(live.width / picture.width, live.height / picture.height);
        return Qt.size(picture.width * scale, picture.height * scale);
    }
    readonly property point origin: Qt.point((live.width - live.drawn.width) / 2, (live.height - live.drawn.height) / 2)

    function wordAt(x, y, nearest) {
        const words = reading.words;
        let best = -1;
        let bestDistance = nearest ? Infinity : 4;
        for (let at = 0; at < words.length; ++at) {
            const word = words[at];
            const left = live.origin.x + word.x * live.drawn.width;
            const top = live.origin.y + word.y * live.drawn.height;
            const dx = Math.max(left - x, 0, x - (left + word.width * live.drawn.width));
            const dy = Math.max(top - y, 0, y - (top + word.height * live.drawn.height));
            const distance = Math.sqrt(dx * dx + dy * dy);
            if (distance < bestDistance) {
                best = at;
                bestDistance = distance;
            }
        }
        return best;
    }

    function selectNone() {
        live.anchorWord = -1;
        live.endWord = -1;
    }

    function copySelection() {
        if (live.hasSelection)
            FileBlocks.copyText(reading.textOf(live.firstSelected, live.lastSelected));
    }

    onFileChanged: live.selectNone()

    PreviewPicture {
        id: shown

        objectName: "inspectorPicture"
        anchors.fill: parent
        // Read once laid out, so that the size asked for is the size shown.
        file: live.width > 0 ? live.file : ""
        pixels: live.pixels
        radius: live.radius
    }

    PictureTextReading {
        id: reading

        objectName: "pictureText"
        // Text is looked for once the picture shows, so a picture that cannot be decoded is not read twice.
        file: shown.state === "shown" ? live.file : ""
    }

    Repeater {
        model: reading.words

        Rectangle {
            id: word

            required property int index
            required property var modelData
            readonly property bool selected: live.hasSelection && word.index >= live.firstSelected
                                             && word.index <= live.lastSelected

            x: live.origin.x + word.modelData.x * live.drawn.width - 1
            y: live.origin.y + word.modelData.y * live.drawn.height - 1
            width: word.modelData.width * live.drawn.width + 2
            height: word.modelData.height * live.drawn.height + 2
            radius: 3
            color: word.selected ? Qt.rgba(Appearance.accent.r, Appearance.accent.g, Appearance.accent.b, 0.38)
                                 : "transparent"
            border.width: area.containsMouse && !live.hasSelection ? 1 : 0
            border.color: Qt.rgba(1, 1, 1, 0.7)
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        enabled: reading.words.length > 0
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: live.wordAt(area.mouseX, area.mouseY, false) >= 0 ? Qt.IBeamCursor : Qt.ArrowCursor
        onPressed: mouse => {
            live.forceActiveFocus();
            if (mouse.button === Qt.RightButton) {
                if (live.hasSelection)
                    copyMenu.popup();
                return;
            }
            live.anchorWord = live.wordAt(mouse.x, mouse.y, false);
            live.endWord = live.anchorWord;
        }
        onPositionChanged: mouse => {
            if (area.pressed && live.anchorWord >= 0)
                live.endWord = live.wordAt(mouse.x, mouse.y, true);
        }
        onDoubleClicked: mouse => {
            const at = live.wordAt(mouse.x, mouse.y, false);
            if (at < 0)
                return;
            // The whole line of the word.
            const line = reading.words[at].line;
            let first = at;
            let last = at;
            while (first > 0 && reading.words[first - 1].line === line)
                --first;
            while (last + 1 < reading.words.length && reading.words[last + 1].line === line)
                ++last;
            live.anchorWord = first;
            live.endWord = last;
        }
    }

    Shortcut {
        sequence: "Ctrl+C"
        enabled: live.activeFocus && live.hasSelection
        onActivated: live.copySelection()
    }

    Keys.onEscapePressed: event => {
        event.accepted = live.hasSelection;
        live.selectNone();
    }

    Menu {
        id: copyMenu

        MenuItem {
            text: "Copy"
            onTriggered: live.copySelection()
        }
    }

    // Says that the picture holds text the user can select.
    Rectangle {
        visible: reading.words.length > 0
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Spacing.standard
        width: 26
        height: 26
        radius: 8
        color: Appearance.window
        opacity: 0.9
        Accessible.role: Accessible.StaticText
        Accessible.name: "Text in this picture can be selected"

        SymbolImage {
            anchors.centerIn: parent
            name: "text.viewfinder"
            width: 16
            height: 16
            color: Appearance.text
        }
    }
}
