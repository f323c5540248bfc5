pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The system's named colours the health views draw with, in the light or dark appearance.
QtObject {
    readonly property color blue: Appearance.blue
    readonly property color orange: Appearance.orange
    readonly property color purple: Appearance.purple
    readonly property color green: Appearance.green
    readonly property color yellow: Appearance.yellow
    readonly property color red: Appearance.red

    // A colour by its name in the figures: a part's word ("app", "used" …) or one of the system's names
    // ("green" …); transparent for the free part and any other name, which the keys draw as an empty dot.
    function named(name: string): color {
        switch (name) {
        case "app": return blue
        case "wired": return orange
        case "compressed": return purple
        case "charge": return green
        case "used": return Appearance.accent
        default: return Appearance.colours[name] ?? "transparent"
        }
    }
}
