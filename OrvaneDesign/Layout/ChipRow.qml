pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// What a typed search was understood as: an optional title with a sparkle, then one chip per
// understood part, wrapping onto as many lines as the width needs. Each chip is {label, value}.
FlowLayout {
    id: chipRow

    property var chips: []
    property string title: ""
    property bool removable: false

    signal removeRequested(var chip)

    spacing: Spacing.close
    lineSpacing: 6

    Row {
        visible: chipRow.title.length > 0
        spacing: Spacing.tight
        rightPadding: Spacing.line

        SymbolImage {
            name: "sparkles"
            pointSize: TextStyle.callout
            color: Appearance.secondaryText
            width: 14
            height: 14
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            text: chipRow.title
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Repeater {
        model: chipRow.chips

        ChipView {
            required property var modelData
            label: modelData.label
            value: modelData.value
            removable: chipRow.removable
            onRemoveRequested: chipRow.removeRequested(modelData)
        }
    }
}
