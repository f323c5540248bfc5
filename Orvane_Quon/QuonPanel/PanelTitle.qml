import QtQuick
import OrvaneDesign

// A section title of the menu bar panel.
Text {
    font.family: Appearance.fontFamily
    font.pixelSize: TextStyle.subheadline
    font.weight: Font.DemiBold
    color: Appearance.secondaryText
}
