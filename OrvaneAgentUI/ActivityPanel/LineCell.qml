import QtQuick
import OrvaneDesign

// One cell of a line of the process table, under the cell's own text: the line's stripe or its
// selection; a click chooses the line, a double click opens it and a right click asks for its menu.
Item {
    id: cell

    required property int row
    required property int column
    required property string lineId
    property bool chosen: false
    // How far the stripe reaches past the cell (the last column's across the room the columns leave).
    property real reach: 0

    signal chose()
    signal opened()
    signal menuAsked()

    implicitHeight: 24

    Rectangle {
        width: parent.width + cell.reach
        height: parent.height
        color: cell.chosen ? Appearance.accent : (cell.row % 2 === 1 ? Appearance.quaternaryFill : "transparent")
        opacity: cell.chosen ? 0.25 : 1
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: cell.chose()
        onDoubleTapped: cell.opened()
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: cell.menuAsked()
    }
}
