pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import QtQuick.Controls

// A button on the shared surfaces: the drawn surface, or the accent fill when prominent. `large` is the
// large control size. Disabled buttons draw at half opacity. A `symbol` name draws that symbol before the
// label; a `destructive` one (a button that deletes) has its label in red, or, when prominent, a red fill.
// With the focus it presses with Space, and with Return or Enter too, as a desktop's buttons do: in a
// question, Return answers with the button the ring marks.
AbstractButton {
    id: button

    property bool prominent: false
    property bool large: false
    property real radius: large ? 10 : 8
    property string symbol: ""
    property bool destructive: false

    implicitWidth: Math.max(large ? 96 : 64, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: large ? 34 : 26
    leftPadding: large ? 20 : 14
    rightPadding: large ? 20 : 14
    opacity: enabled ? 1 : 0.5
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    readonly property real labelSize: large ? 14 : 13
    readonly property color labelColor: prominent ? Appearance.accentText : destructive ? Appearance.red : Appearance.text
    readonly property color fillColor: destructive ? Appearance.red : Appearance.accent
    readonly property real glyphWidth: symbol.length > 0 ? labelSize + 5 : 0

    TextMetrics {
        id: labelMetrics

        font.family: Appearance.fontFamily
        font.pixelSize: button.labelSize
        font.weight: button.prominent ? Font.DemiBold : Font.Medium
        text: button.text
    }

    contentItem: Item {
        implicitWidth: Math.ceil(labelMetrics.advanceWidth) + button.glyphWidth
        implicitHeight: labelMetrics.height

        Row {
            anchors.centerIn: parent
            spacing: 5

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.symbol.length > 0
                name: button.symbol
                pointSize: button.labelSize
                width: button.labelSize
                height: button.labelSize
                color: button.labelColor
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                // A symbol alone stands centred.
                visible: button.text.length > 0
                width: Math.min(Math.ceil(labelMetrics.advanceWidth) + 1,
                                button.availableWidth - button.glyphWidth)
                text: button.text
                font.family: Appearance.fontFamily
                font.pixelSize: button.labelSize
                font.weight: button.prominent ? Font.DemiBold : Font.Medium
                color: button.labelColor
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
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
            color: button.down ? Qt.darker(button.fillColor, 1.15) : button.fillColor
            border.width: 0.75
            border.color: Qt.rgba(1, 1, 1, 0.18)
        }

        FocusRing {
            control: button
            controlRadius: button.radius
        }
    }
}
