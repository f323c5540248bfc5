pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// What each figure of the chosen tab measures and why it matters, 380 points wide.
Column {
    id: help

    required property ActivityPanelState state

    width: 380
    spacing: Spacing.row

    Text {
        width: parent.width
        wrapMode: Text.Wrap
        text: help.state.helpHeading
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.headline
        font.weight: Font.DemiBold
        color: Appearance.text
    }

    Repeater {
        model: help.state.metrics

        Column {
            id: block

            required property var modelData

            width: help.width
            spacing: Spacing.line

            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: block.modelData.title
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                font.weight: Font.DemiBold
                color: Appearance.text
            }

            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: block.modelData.meaning
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.text
            }

            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: block.modelData.why
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }
        }
    }
}
