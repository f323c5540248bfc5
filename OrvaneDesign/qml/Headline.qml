pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A centred heading.
Text {
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    font.family: Appearance.fontFamily
    font.pixelSize: TextStyle.title2
    font.weight: Font.DemiBold
    color: Appearance.text
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
