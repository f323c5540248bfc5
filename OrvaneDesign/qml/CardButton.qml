pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A whole card as one button on the drawn surface: it darkens a little while pressed or hovered and
// shows a ring while it has keyboard focus (Space or Return click it). The card's content goes inside
// its padding.
Item {
    id: card

    property real radius: 20
    property real padding: 16
    readonly property real availableWidth: width - 2 * padding
    readonly property bool down: tap.pressed
    default property alias content: holder.data

    signal clicked

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.onPressAction: card.clicked()
    Keys.onSpacePressed: card.clicked()
    Keys.onReturnPressed: card.clicked()

    DrawnSurface {
        anchors.fill: parent
        radius: card.radius
    }

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: Appearance.text
        opacity: card.down ? 0.08 : hover.hovered ? 0.03 : 0
    }

    FocusRing {
        controlRadius: card.radius
    }

    Item {
        id: holder

        anchors.fill: parent
        anchors.margins: card.padding
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        id: tap

        onTapped: card.clicked()
    }
}
