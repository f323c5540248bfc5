pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// Says that the application works against a sandbox folder, with the folder in its tool tip.
Row {
    id: badge

    property string sandbox

    spacing: Spacing.tight

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        name: "shippingbox"
        pointSize: TextStyle.caption
        color: Appearance.secondaryText
    }

    Text {
        text: qsTr("Sandbox")
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.caption
        font.weight: Font.DemiBold
        color: Appearance.secondaryText
    }

    HoverHandler {
        id: hover
    }

    ToolTip.visible: hover.hovered
    ToolTip.text: qsTr("Orvane is working in %1, not in your home folder.").arg(badge.sandbox)
}
