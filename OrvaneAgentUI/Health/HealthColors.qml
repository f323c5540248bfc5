pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The system's named colours the health views draw with, in the light or dark appearance.
QtObject {
    readonly property color blue: Appearance.dark ? "#0a84ff" : "#007aff"
    readonly property color orange: Appearance.dark ? "#ff9f0a" : "#ff9500"
    readonly property color purple: Appearance.dark ? "#bf5af2" : "#af52de"
    readonly property color green: Appearance.dark ? "#30d158" : "#34c759"
    readonly property color yellow: Appearance.dark ? "#ffd60a" : "#ffcc00"
    readonly property color red: Appearance.dark ? "#ff453a" : "#ff3b30"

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
