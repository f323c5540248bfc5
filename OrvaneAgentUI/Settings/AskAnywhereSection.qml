pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// "Ask from anywhere": which global shortcut summons Orvane (or why none does), with a chooser when the
// page offers one, and the switch that lets Orvane read the text selected in another app.
SettingsCard {
    id: section

    required property SettingsPageState state
    readonly property var shortcutRow: section.state.shortcutRow
    readonly property var selectionRow: section.state.selectionRow

    objectName: "settings.askAnywhere"
    title: qsTr("Ask from anywhere")

    SettingsRow {
        objectName: "settings.shortcut"
        width: parent ? parent.width : 0
        symbol: "option"
        title: section.shortcutRow.hasChoice ? qsTr("Shortcut") : ""
        sentence: section.shortcutRow.sentence
        Accessible.role: Accessible.Grouping
        Accessible.name: qsTr("Shortcut")

        PopUpButton {
            objectName: "settings.shortcut.choice"
            visible: section.shortcutRow.hasChoice
            model: section.state.shortcutLabels
            currentIndex: section.shortcutRow.choice
            Accessible.name: qsTr("Shortcut")
            onActivated: index => section.state.chooseShortcut(index)
        }
    }

    SettingsDivider { visible: section.selectionRow.present }

    SettingsRow {
        objectName: "settings.selection"
        width: parent ? parent.width : 0
        visible: section.selectionRow.present
        symbol: "text.quote"
        title: qsTr("Read the text you've selected when you open Orvane")
        sentence: section.selectionRow.sentence ?? ""

        SettingsSwitch {
            objectName: "settings.selection.switch"
            isOn: section.selectionRow.isOn ?? false
            enabled: !(section.selectionRow.locked ?? false)
            label: qsTr("Read the text you've selected when you open Orvane")
            onFlipped: wanted => section.state.flipSelection(wanted)
        }
    }
}
