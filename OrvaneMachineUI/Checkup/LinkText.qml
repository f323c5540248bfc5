pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// A text that acts as a link: the accent colour, a pointing hand, `clicked` on a press, read as a link.
Text {
    id: link

    signal clicked

    color: Appearance.accent
    font.family: Appearance.fontFamily
    font.pixelSize: TextStyle.callout
    Accessible.role: Accessible.Link
    Accessible.name: text

    AbstractButton {
        anchors.fill: parent
        focusPolicy: Qt.StrongFocus
        onClicked: link.clicked()
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}
