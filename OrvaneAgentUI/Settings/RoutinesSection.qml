pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// "Routines": the one switch that lets routines run while Orvane is closed, and what its helper is doing.
SettingsCard {
    id: section

    required property SettingsPageState state
    readonly property var routines: section.state.routines

    objectName: "settings.routines"
    title: qsTr("Routines")

    SettingsRow {
        width: parent ? parent.width : 0
        symbol: "moon"
        title: qsTr("Run routines when Orvane is closed")
        sentence: section.routines.sentence ?? ""

        SettingsSwitch {
            objectName: "settings.routines.switch"
            isOn: section.routines.isOn ?? false
            enabled: !(section.routines.locked ?? false)
            label: qsTr("Run routines when Orvane is closed")
            onFlipped: wanted => section.state.turnRoutines(wanted)
        }
    }
}
