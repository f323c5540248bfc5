pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// Four blocks from normal to very hot with the present level lit in its colour, and the words under
// them, the present one in bold.
Column {
    id: scale

    property int level: 0
    readonly property var levels: [
        { "word": "Normal", "color": HealthColors.green },
        { "word": "Warm", "color": HealthColors.yellow },
        { "word": "Hot", "color": HealthColors.orange },
        { "word": "Very hot", "color": HealthColors.red }
    ]

    spacing: Spacing.standard
    Accessible.role: Accessible.StaticText
    // No step is lit where the heat cannot be read (level -1).
    Accessible.name: "Heat: " + (level >= 0 && level < levels.length ? levels[level].word : "Not readable")

    Row {
        width: parent.width
        spacing: Spacing.tight

        Repeater {
            model: scale.levels

            Rectangle {
                id: block

                required property var modelData
                required property int index

                width: (scale.width - 12) / 4
                height: 60
                radius: 6
                color: Appearance.quaternaryFill

                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    opacity: block.index === scale.level ? 1 : 0
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.lighter(block.modelData.color, 1.25) }
                        GradientStop { position: 1; color: block.modelData.color }
                    }

                    Behavior on opacity {
                        enabled: !Appearance.reduceMotion
                        NumberAnimation { duration: 600; easing.type: Easing.OutCubic }
                    }
                }
            }
        }
    }

    Row {
        width: parent.width
        spacing: Spacing.tight

        Repeater {
            model: scale.levels

            Text {
                required property var modelData
                required property int index

                width: (scale.width - 12) / 4
                text: modelData.word
                elide: Text.ElideRight
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                font.weight: index === scale.level ? Font.DemiBold : Font.Normal
                color: index === scale.level ? Appearance.text : Appearance.secondaryText
            }
        }
    }
}
