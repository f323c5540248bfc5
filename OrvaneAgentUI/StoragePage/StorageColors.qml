pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The colour of each storage part and safety class, shared by the bar, the legend and the rows.
QtObject {
    readonly property color green: Appearance.dark ? "#30d158" : "#34c759"
    readonly property color blue: Appearance.dark ? "#0a84ff" : "#007aff"
    readonly property color gray: Appearance.dark ? "#98989d" : "#8e8e93"

    function color(id: string): color {
        switch (id) {
        case "regenerable": return green
        case "leftAlone": return Qt.rgba(green.r, green.g, green.b, 0.4)
        case "reviewItems": return Appearance.orange
        case "yours": return blue
        case "protected": return gray
        case "available": return Qt.rgba(Appearance.secondaryText.r, Appearance.secondaryText.g, Appearance.secondaryText.b, 0.25)
        }
        return Qt.rgba(Appearance.secondaryText.r, Appearance.secondaryText.g, Appearance.secondaryText.b, 0.6)
    }
}
