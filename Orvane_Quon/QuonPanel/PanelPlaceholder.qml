import QtQuick
import OrvaneDesign

// The line a list of the menu bar panel shows while it has no rows.
Text {
    // One line in a row's height; a longer line (why a search lists nothing) wraps onto more.
    height: visible ? Math.max(40, implicitHeight) : 0
    leftPadding: Spacing.row
    rightPadding: Spacing.row
    topPadding: Spacing.standard
    bottomPadding: Spacing.standard
    wrapMode: Text.Wrap
    maximumLineCount: 4
    verticalAlignment: Text.AlignVCenter
    font.family: Appearance.fontFamily
    font.pixelSize: TextStyle.body
    color: Appearance.secondaryText
    elide: Text.ElideRight
}
