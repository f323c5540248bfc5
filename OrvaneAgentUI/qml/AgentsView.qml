pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// The Agents tab: what the AI agents running here cost the computer, in one sentence on the glass.
Item {
    id: view

    required property CheckupModel model
    property ActivityPanelState state: null

    implicitHeight: header.implicitHeight

    Item {
        id: header

        width: view.width
        implicitHeight: headerColumn.implicitHeight + 32

        DrawnSurface {
            anchors.fill: parent
            radius: 20
        }

        Column {
            id: headerColumn

            x: 16
            y: 16
            width: Math.min(300, parent.width - 32)
            spacing: 8

            Text {
                text: qsTr("Cost to the computer")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
            }

            Text {
                objectName: "agents.sentence"
                width: parent.width
                wrapMode: Text.Wrap
                text: view.state ? view.state.agentsSentence : ""
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.title3
                font.weight: Font.Medium
                color: Appearance.text
            }
        }
    }
}
