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
    readonly property color pink: Appearance.pink

    // A row tile's colour by its tint's name; blue for any other name.
    function tint(name: string): color {
        switch (name) {
        case "purple":
            return Appearance.purple
        case "indigo":
            return ink.indigo
        case "orange":
            return Appearance.orange
        case "green":
            return Appearance.green
        case "teal":
            return Appearance.teal
        case "pink":
            return ink.pink
        case "gray":
            return Appearance.gray
        default:
            return ink.blue
        }
    }
}
