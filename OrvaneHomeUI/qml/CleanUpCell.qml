pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// One cell of the clean-up section: a smart list's card, the rebuildable card, or a grey placeholder
// while the section is read.
Item {
    id: cell

    required property var modelData
    property HomePageState home

    objectName: "cleanup." + modelData.id
    // The linter of this Qt version cannot see attached types' properties.
    // qmllint disable
    HomeFrames.name: "cleanup." + modelData.id
    // qmllint enable
    implicitWidth: 260
    implicitHeight: 164

    HomeCard {
        anchors.fill: parent
        visible: cell.modelData.cell !== "rebuildable"
        symbol: cell.modelData.symbol || ""
        title: cell.modelData.title || ""
        figure: cell.modelData.bytes || ""
        unit: ""
        line: (cell.modelData.count || "") + " · " + (cell.modelData.detail || "")
        samples: cell.modelData.samples || []
        placeholder: cell.modelData.cell === "placeholder"
        Accessible.ignored: placeholder
        onClicked: if (cell.home) cell.home.go({ "case": "list", "list": cell.modelData.list })
    }

    RebuildableCard {
        anchors.fill: parent
        visible: cell.modelData.cell === "rebuildable"
        figure: cell.modelData.figure || ""
        unit: cell.modelData.unit || ""
        names: cell.modelData.names || ""
        help: cell.modelData.help || ""
        onClicked: if (cell.home) cell.home.askFreeSpace()
    }
}
