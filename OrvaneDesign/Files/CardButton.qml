pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A whole card as one button on the drawn surface: it darkens a little while pressed or hovered and
// shows a ring while it has keyboard focus (Space or Return click it). The card's content goes inside
// its padding. A card that `acts` false is the same surface with nothing to press: no focus, no
// darkening, no click, read as text.
Item {
    id: card

    property real radius: 20
    property real padding: 16
    property bool acts: true
    readonly property real availableWidth: width - 2 * padding
    readonly property bool down: tap.pressed
    default property alias content: holder.data

    signal clicked

    activeFocusOnTab: card.acts
    Accessible.role: card.acts ? Accessible.Button : Accessible.StaticText
    Accessible.onPressAction: if (card.acts) card.clicked()
    Keys.onSpacePressed: if (card.acts) card.clicked()
    Keys.onReturnPressed: if (card.acts) card.clicked()

    DrawnSurface {
        anchors.fill: parent
        radius: card.radius
    }

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: Appearance.text
        opacity: !card.acts ? 0 : card.down ? 0.08 : hover.hovered ? 0.03 : 0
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

        enabled: card.acts
        onTapped: card.clicked()
    }
}
