import QtQuick
import OrvaneDesign

// The line a list of the menu bar panel shows while it has no rows.
Text {
    // One line in a row's height; a longer line (why a search lists nothing) wraps onto more.
    height: visible ? Math.max(40, implicitHeight) : 0
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    wrapMode: Text.Wrap
    maximumLineCount: 4
    verticalAlignment: Text.AlignVCenter
    font.family: Appearance.fontFamily
    font.pixelSize: TextStyle.body
    color: Appearance.secondaryText
    elide: Text.ElideRight
}
