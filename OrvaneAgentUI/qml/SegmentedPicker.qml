pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A segmented control: one segment per title, the chosen one raised; choosing one sets `currentIndex`.
Rectangle {
    id: picker

    property list<string> titles: []
    property int currentIndex: 0
    property string label

    implicitWidth: 260
    implicitHeight: 24
    radius: 7
    color: Appearance.quaternaryFill
    Accessible.role: Accessible.PageTabList
    Accessible.name: label

    Row {
        anchors.fill: parent
        anchors.margins: 2

        Repeater {
            model: picker.titles

            Rectangle {
                id: segment

                required property string modelData
                required property int index
                readonly property bool chosen: index === picker.currentIndex

                width: (picker.width - 4) / Math.max(1, picker.titles.length)
                height: parent.height
                radius: 5
                color: chosen ? (Appearance.dark ? Qt.rgba(1, 1, 1, 0.16) : "white") : "transparent"
                border.width: chosen && !Appearance.dark ? 1 : 0
                border.color: Qt.rgba(0, 0, 0, 0.08)
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.selected: chosen

                Text {
                    anchors.centerIn: parent
                    text: segment.modelData
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    font.weight: segment.chosen ? Font.Medium : Font.Normal
                    color: Appearance.text
                }

                TapHandler {
                    onTapped: picker.currentIndex = segment.index
                }
            }
        }
    }
}
