import QtQuick
import OrvaneDesign

// The line a list of the menu bar panel shows while it has no rows.
Text {
    height: visible ? 40 : 0
    leftPadding: 12
    rightPadding: 12
    verticalAlignment: Text.AlignVCenter
    font.family: Appearance.fontFamily
    font.pixelSize: TextStyle.body
    color: Appearance.secondaryText
    elide: Text.ElideRight
}
