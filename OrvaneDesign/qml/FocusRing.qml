import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The one ring that shows which control has the keyboard focus: 2 points of the accent, 3 points
// outside the control's edge. It goes inside the control it rings (or inside that control's background,
// with `control` set), and shows while a control of Qt Quick Controls has the focus from the keyboard
// (Tab or a shortcut, not a click), or while any other item has the focus at all.
Rectangle {
    id: ring

    property Item control: parent
    // The control's own corner radius: the ring follows it 3 points further out.
    property real controlRadius: 6
    readonly property Control asControl: ring.control as Control

    anchors.fill: parent
    anchors.margins: -3
    z: 10
    radius: ring.controlRadius + 3
    color: "transparent"
    border.width: 2
    border.color: Qt.rgba(Appearance.accent.r, Appearance.accent.g, Appearance.accent.b, 0.45)
    visible: ring.asControl ? ring.asControl.visualFocus : ring.control ? ring.control.activeFocus : false
}
