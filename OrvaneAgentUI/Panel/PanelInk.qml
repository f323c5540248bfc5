pragma Singleton

import QtQuick
import OrvaneDesign

// The summon panel's neutral tones: white at a low opacity in the dark scheme, black in the light one.
QtObject {
    id: ink

    readonly property bool dark: Appearance.dark
    readonly property color hairline: dark ? Qt.rgba(1, 1, 1, 0.11) : Qt.rgba(0, 0, 0, 0.08)
    readonly property color fill: dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.04)
    readonly property color wash: dark ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(0, 0, 0, 0.03)
    readonly property color lit: dark ? Qt.rgba(1, 1, 1, 0.075) : Qt.rgba(0, 0, 0, 0.045)
    readonly property color litRim: dark ? Qt.rgba(1, 1, 1, 0.085) : Qt.rgba(0, 0, 0, 0.05)
    readonly property color raised: dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.055)
    readonly property color keyEdge: dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.05)
    readonly property color indigo: Appearance.indigo
    readonly property color blue: Appearance.blue

    // A row tile's colour by its tint's name; blue for a name the system does not know.
    function tint(name: string): color {
        return Appearance.colours[name] ?? ink.blue
    }
}
