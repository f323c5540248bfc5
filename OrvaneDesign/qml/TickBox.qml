pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// A checkbox in the look's own colours: a small rounded box, filled with the accent and ticked when
// checked (the stock indicator stays white in dark).
CheckBox {
    id: box

    font.family: Appearance.fontFamily
    font.pixelSize: TextStyle.callout
    spacing: 6

    indicator: Rectangle {
        x: box.leftPadding
        y: Math.round((box.height - height) / 2)
        implicitWidth: 14
        implicitHeight: 14
        radius: 4
        color: box.checked ? Appearance.accent : Appearance.quaternaryFill
        border.width: box.checked ? 0 : 1
        border.color: Appearance.tertiaryText

        SymbolImage {
            anchors.centerIn: parent
            width: 10
            height: 10
            visible: box.checked
            name: "checkmark"
            color: Appearance.accentText
        }
    }

    contentItem: Text {
        leftPadding: box.indicator.width + box.spacing
        text: box.text
        font: box.font
        color: box.enabled ? Appearance.text : Appearance.secondaryText
        verticalAlignment: Text.AlignVCenter
    }
}
