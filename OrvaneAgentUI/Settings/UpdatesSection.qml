pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// "Updates": the state of the look for a new version in one sentence, and "Check Now" when a look may
// start. Not set up, it is a single row without a button.
SettingsCard {
    id: section

    required property SettingsPageState state
    readonly property var updates: section.state.updates
    readonly property bool setUp: section.updates.setUp ?? false

    objectName: "settings.updates"
    title: qsTr("Updates")

    SettingsRow {
        width: parent ? parent.width : 0
        symbol: section.updates.symbol ?? "arrow.triangle.2.circlepath"
        title: section.setUp ? "" : qsTr("Updates")
        sentence: section.updates.sentence ?? ""

        SurfaceButton {
            objectName: "settings.updates.check"
            visible: section.setUp
            text: qsTr("Check Now")
            enabled: section.updates.canCheck ?? false
            onClicked: section.state.checkForUpdates()
        }
    }
}
