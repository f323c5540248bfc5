pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// Four facts of the battery in two rows of two; a fact the battery does not report says so, faintly.
Grid {
    id: batteryKey

    property var battery: ({})

    columns: 2
    columnSpacing: Spacing.wide
    rowSpacing: Spacing.close

    component Fact: HealthKey {
        property var reported

        value: reported !== undefined && reported !== null ? reported : "Not reported"
        faint: reported === undefined || reported === null
    }

    Fact { title: "Health"; reported: batteryKey.battery.health; widest: "100%" }
    Fact { title: "Cycles"; reported: batteryKey.battery.cycles; widest: "8,888" }
    Fact { title: "Condition"; reported: batteryKey.battery.condition; widest: "Service Recommended" }
    Fact { title: "Power"; reported: batteryKey.battery.flow; widest: "Out 88.8 W" }
}
