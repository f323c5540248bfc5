pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// "What Orvane may do": the internet, freeing space and app control, each a switch row.
SettingsCard {
    id: agent

    required property AgentSectionModel model

    title: agent.model.title

    Repeater {
        model: agent.model.rows

        Column {
            id: switchRow

            required property var modelData
            required property int index

            width: parent ? parent.width : 0

            SettingsDivider { visible: switchRow.index > 0 }

            SettingsRow {
                width: parent.width
                symbol: switchRow.modelData.symbol
                title: switchRow.modelData.title
                sentence: switchRow.modelData.sentence

                SettingsSwitch {
                    objectName: "agent.switch." + switchRow.index
                    isOn: switchRow.modelData.isOn
                    enabled: switchRow.modelData.enabled
                    label: switchRow.modelData.title
                    onFlipped: wanted => agent.model.turn(switchRow.index, wanted)
                }
            }
        }
    }
}
