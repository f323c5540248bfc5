pragma Singleton

import QtQuick
import OrvaneDesign

// The colours of the checkup views by name: a status's or a grade's colour, and each group's colour
// wherever groups are drawn (apps blue, AI agents purple, background teal, macOS grey).
QtObject {
    function named(name: string): color {
        switch (name) {
        case "green": return Appearance.green
        case "mint": return Appearance.mint
        case "yellow": return Appearance.yellow
        case "orange": return Appearance.orange
        case "red": return Appearance.red
        default: return Appearance.secondaryText
        }
    }

    function group(name: string): color {
        switch (name) {
        case "apps": return Appearance.accent
        case "agents": return Appearance.purple
        case "background": return Appearance.teal
        default: return Appearance.gray
        }
    }

    function load(name: string): color {
        switch (name) {
        case "heavy": return Appearance.orange
        case "moderate": return Appearance.yellow
        default: return Appearance.green
        }
    }
}
