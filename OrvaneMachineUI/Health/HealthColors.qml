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

    // A colour by its name in the figures ("green", "app", "used" …); transparent for the free part.
    function named(name: string): color {
        switch (name) {
        case "blue": case "app": return blue
        case "orange": case "wired": return orange
        case "purple": case "compressed": return purple
        case "green": case "charge": return green
        case "yellow": return yellow
        case "red": return red
        case "used": return Appearance.accent
        default: return "transparent"
        }
    }
}
