pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// Names each part of a share bar with its size, wrapping onto lines 6 points apart.
FlowLayout {
    id: legend

    property var parts: []
    property var colorOf: function (id) { return Appearance.accent }

    spacing: 14
    lineSpacing: 6

    Repeater {
        model: legend.parts

        Row {
            id: item

            required property var modelData

            spacing: 6

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: legend.colorOf(item.modelData.id)
            }

            Text {
                text: item.modelData.title
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }

            Text {
                text: item.modelData.size
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.text
            }
        }
    }
}
