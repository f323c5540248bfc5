import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The switch of a settings row: its label is the row's title, read only by assistive technologies. It
// shows `isOn` and hands every flip to `flipped`; what it shows next comes from `isOn` again. It is
// drawn as the capsule that pictures drawn off screen show, so both look the same.
Switch {
    id: toggle

    property bool isOn
    property string label

    signal flipped(bool wanted)

    checked: isOn
    padding: 0
    // The capsule is the whole control, so the row lays it out at the capsule's own size.
    implicitWidth: 38
    implicitHeight: 22
    opacity: enabled ? 1 : 0.5
    Accessible.name: label
    indicator: CapturedSwitch {
        x: toggle.width - width
        y: (toggle.height - height) / 2
        isOn: toggle.checked
    }
    contentItem: Item {}
    onToggled: {
        const wanted = checked
        checked = Qt.binding(() => toggle.isOn)
        toggle.flipped(wanted)
    }
}
