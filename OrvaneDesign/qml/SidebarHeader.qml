pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The title of a group of sidebar rows.
Text {
    leftPadding: 8
    rightPadding: 8
    topPadding: 10
    font.family: Appearance.fontFamily
    font.pixelSize: TextStyle.subheadline
    font.weight: Font.DemiBold
    color: Appearance.secondaryText
    elide: Text.ElideRight
    Accessible.role: Accessible.Heading
}
