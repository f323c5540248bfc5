pragma Singleton

import QtQuick
import OrvaneDesign

// The colours of the checkup views by name: a status's or a grade's colour, and each group's colour
// wherever groups are drawn (apps blue, AI agents purple, background teal, macOS grey).
QtObject {
    // A status's grey is the secondary text's, as is the colour of a name the system does not know.
    function named(name: string): color {
        return name === "gray" ? Appearance.secondaryText
                               : Appearance.colours[name] ?? Appearance.secondaryText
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
