pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The grey stand-in drawn over a card whose figures are not known yet: the card's surface with bars
// where its texts will be. It hides the card under it from pointer and screen reader alike.
Item {
    id: veil

    property real radius: 20

    Accessible.ignored: true

    DrawnSurface {
        anchors.fill: parent
        radius: veil.radius
    }

    // Takes the pointer so nothing reaches the card beneath.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
    }

    Column {
        anchors.fill: parent
        anchors.margins: Spacing.card
        spacing: Spacing.section

        Repeater {
            model: [0.42, 0.68, 0.3]

            Rectangle {
                required property real modelData
                required property int index

                width: veil.width > 0 ? (veil.width - 32) * modelData : 0
                height: index === 0 ? 16 : 11
                radius: height / 2
                color: Appearance.quaternaryFill
            }
        }
    }
}
