pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// The icons of up to five findings, overlapping with a thin gap cut around each, and "+N" for the rest,
// with a faint shadow under the row. Each icon's hover help is its finding's title; the row is read out
// as the titles of all the findings.
Row {
    id: stack

    property var findings: []

    Accessible.role: Accessible.StaticText
    Accessible.name: stack.findings.map(f => f.title).join(", ")

    FindingIcons {
        id: icons

        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        height: 26
        icons: stack.findings.map(f => f.icon)
        symbols: stack.findings.map(f => f.symbol)

        // Kept by finding: the list is made anew with each checkup change.
        Repeater {
            model: KeyedList {
                key: "id"
                rows: stack.findings.slice(0, 5)
            }

            Item {
                id: spot

                required property var modelData
                required property int index

                objectName: "findingIconHelp" + spot.index
                x: spot.index * 16
                width: 24
                height: icons.height
                ToolTip.visible: hover.hovered
                ToolTip.delay: 600
                ToolTip.text: spot.modelData.title

                HoverHandler {
                    id: hover
                }
            }
        }
    }

    Text {
        visible: stack.findings.length > 5
        leftPadding: Spacing.row
        anchors.verticalCenter: parent.verticalCenter
        text: "+" + (stack.findings.length - 5)
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.caption
        font.weight: Font.DemiBold
        color: Appearance.secondaryText
    }
}
