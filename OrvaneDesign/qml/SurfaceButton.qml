pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import QtQuick.Controls

// A button on the shared surfaces: the drawn surface, or the accent fill when prominent. `large` is the
// large control size. Disabled buttons draw at half opacity.
AbstractButton {
    id: button

    property bool prominent: false
    property bool large: false
    property real radius: large ? 10 : 8

    implicitWidth: Math.max(large ? 96 : 64, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: large ? 34 : 26
    leftPadding: large ? 20 : 14
    rightPadding: large ? 20 : 14
    opacity: enabled ? 1 : 0.5
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Text {
        text: button.text
        font.family: Appearance.fontFamily
        font.pixelSize: button.large ? 14 : 13
        font.weight: button.prominent ? Font.DemiBold : Font.Medium
        color: button.prominent ? Appearance.accentText : Appearance.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Item {
        DrawnSurface {
            anchors.fill: parent
            radius: button.radius
            visible: !button.prominent
        }

        Rectangle {
            anchors.fill: parent
            radius: button.radius
            visible: button.prominent
            color: button.down ? Qt.darker(Appearance.accent, 1.15) : Appearance.accent
            border.width: 0.75
            border.color: Qt.rgba(1, 1, 1, 0.18)
        }

        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: button.radius + 3
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(Appearance.accent.r, Appearance.accent.g, Appearance.accent.b, 0.45)
            visible: button.visualFocus
        }
    }
}
