pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A few files of a group as a small fanned pile: one card upright, two tilted apart, three fanned left,
// centre and right. `items` are file values (FileBlocks/fileViewValues maps), the first one first.
Item {
    id: stack

    property var items: []
    property real size: 44
    property int limit: 3
    // Whether each card glides to and from other places that show its file.
    property bool travels: false
    readonly property var shown: (items || []).slice(0, Math.max(0, Math.min(limit, 3)))
    readonly property int n: shown.length

    implicitWidth: size * (n === 3 ? 1.62 : n === 2 ? 1.3 : 1.0)
    implicitHeight: size
    Accessible.ignored: true

    // Offset factor and rotation of each card, by the number of cards shown.
    readonly property var fan: n === 3 ? [[0, 0], [-0.3, -9], [0.3, 9]]
                             : n === 2 ? [[-0.12, -3], [0.16, 7]]
                             : [[0, 0]]

    Repeater {
        model: stack.n

        Item {
            id: card

            required property int index
            readonly property var file: stack.shown[index] || ({})
            readonly property list<real> place: (stack.fan[index] || [0, 0])

            z: index // later cards lie on top
            width: stack.size
            height: stack.size
            x: (stack.width - stack.size) / 2 + card.place[0] * stack.size
            rotation: card.place[1]
            Travel.file: stack.travels ? (card.file.path || "") : ""

            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 1
                anchors.bottomMargin: -1
                radius: stack.size * 0.2
                color: Qt.rgba(0, 0, 0, 0.18)
                visible: thumbnail.hasPicture && card.file.style !== "icon"
            }

            FileThumbnail {
                id: thumbnail

                anchors.fill: parent
                path: card.file.path || ""
                modified: card.file.modified || ""
                contentType: card.file.contentType || ""
                style: card.file.style || "icon"
                size: stack.size
                cornerRadius: stack.size * 0.2
            }
        }
    }
}
