pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The colour of each storage part and safety class, shared by the bar, the legend and the rows.
QtObject {
    readonly property color green: Appearance.green
    readonly property color blue: Appearance.blue
    readonly property color gray: Appearance.gray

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
