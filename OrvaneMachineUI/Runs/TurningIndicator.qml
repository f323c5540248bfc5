import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The symbol of a running step, turning without end in the grey of the look. It takes no clicks, so
// they reach what lies beneath, and it is not read out: the glyph under it carries the label.
Item {
    id: indicator

    property string symbol
    property bool dark: Appearance.dark
    property bool increasedContrast: Appearance.increasedContrast
    // No desktop setting for it here.
    property bool reducedTransparency: false

    readonly property color tint: TurningIndicatorLook.tintColor(indicator.dark, indicator.increasedContrast,
                                                                 indicator.reducedTransparency)

    implicitWidth: 19
    implicitHeight: 19
    enabled: false
    Accessible.ignored: true

    SymbolImage {
        id: turning

        anchors.centerIn: parent
        width: 19
        height: 19
        name: indicator.symbol
        color: indicator.tint

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: indicator.visible
        }
    }
}
