pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A song's cover as a small square with rounded corners, filled edge to edge; a music note on a quiet
// fill where the song has no cover or its bytes are no picture.
Item {
    id: artwork

    // The cover's encoded bytes (empty when there is none).
    property var cover: undefined
    // The cover's own small rounding, finer than the smallest of the design's radii.
    readonly property real cornerRadius: 5

    implicitWidth: 30
    implicitHeight: 30
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        visible: !picture.hasPicture
        radius: artwork.cornerRadius
        color: Appearance.quaternaryFill

        SymbolImage {
            anchors.centerIn: parent
            name: "music.note"
            color: Appearance.secondaryText
            pointSize: 13
        }
    }

    ArtworkPicture {
        id: picture

        anchors.fill: parent
        bytes: artwork.cover === undefined ? "" : artwork.cover
        radius: artwork.cornerRadius
    }
}
