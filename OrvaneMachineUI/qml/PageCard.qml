pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A card of a page: its content 12 points apart, `padding` from the edges, on the drawn glass surface
// with the card radius of 20. With `fillsHeight` it takes the height its container gives.
Item {
    id: card

    property real padding: 28
    property bool fillsHeight: false
    default property alias content: stack.data

    implicitWidth: stack.implicitWidth + 2 * padding
    implicitHeight: stack.implicitHeight + 2 * padding

    DrawnSurface {
        anchors.fill: parent
        radius: 20
    }

    Column {
        id: stack

        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: Spacing.row
    }
}
