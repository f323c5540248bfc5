pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// Names each part of a share bar with its size, wrapping onto lines 6 points apart. `parts` is a list
// model with the roles id, title and size.
FlowLayout {
    id: legend

    property QtObject parts
    property var colorOf: function (id) { return Appearance.accent }

    spacing: Spacing.group
    lineSpacing: Spacing.close

    Repeater {
        model: legend.parts

        Row {
            id: item

            // The part's row: its roles, each told when it changes.
            required property var model

            spacing: Spacing.close

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: legend.colorOf(item.model.id)
            }

            Text {
                text: item.model.title
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }

            Text {
                text: item.model.size
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.text
            }
        }
    }
}
