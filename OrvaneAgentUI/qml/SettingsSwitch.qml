import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The switch of a settings row: its label is the row's title, read only by assistive technologies. It
// shows `isOn` and hands every flip to `flipped`; what it shows next comes from `isOn` again.
Switch {
    id: toggle

    property bool isOn
    property string label

    signal flipped(bool wanted)

    checked: isOn
    palette.base: Appearance.drawnFill
    palette.button: Appearance.drawnFill
    palette.light: Appearance.window
    palette.mid: Appearance.separator
    palette.dark: Appearance.accent
    palette.midlight: Appearance.separator
    Accessible.name: label
    onToggled: {
        const wanted = checked
        checked = Qt.binding(() => toggle.isOn)
        toggle.flipped(wanted)
    }
}
