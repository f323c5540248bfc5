pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A segmented control: one segment per title, the chosen one raised; choosing one sets `currentIndex`,
// with the pointer or, once Tab brought the focus to it, with the arrow keys.
// Each segment is as wide as its title (read at the chosen weight, so choosing moves nothing) and shares
// what the picker has beyond that; a picker made narrower than its titles cuts them at their ends.
Rectangle {
    id: picker

    property list<string> titles: []
    property int currentIndex: 0
    property string label

    // All titles with their padding, read at the chosen weight.
    readonly property real naturalWidth: measures.implicitWidth + 4
    readonly property real extraEach: Math.max(0, picker.width - picker.naturalWidth) / Math.max(1, picker.titles.length)
    readonly property real shrink: picker.naturalWidth > picker.width && picker.naturalWidth > 4
                                   ? Math.max(0, picker.width - 4) / (picker.naturalWidth - 4) : 1

    implicitWidth: naturalWidth
    implicitHeight: 24
    radius: 7
    color: Appearance.quaternaryFill
    Accessible.role: Accessible.PageTabList
    Accessible.name: label
    activeFocusOnTab: true
    Keys.onLeftPressed: picker.currentIndex = Math.max(0, picker.currentIndex - 1)
    Keys.onRightPressed: picker.currentIndex = Math.min(picker.titles.length - 1, picker.currentIndex + 1)

    FocusRing {
        controlRadius: picker.radius
    }

    Row {
        id: measures

        visible: false

        Repeater {
            model: picker.titles

            Text {
                required property string modelData

                width: Math.ceil(implicitWidth) + 20
                text: modelData
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                font.weight: Font.Medium
            }
        }
    }

    Row {
        anchors.fill: parent
        anchors.margins: Spacing.line

        Repeater {
            model: picker.titles

            Rectangle {
                id: segment

                required property string modelData
                required property int index
                readonly property bool chosen: index === picker.currentIndex

                width: (Math.ceil(natural.implicitWidth) + 20) * picker.shrink + picker.extraEach
                height: parent.height
                radius: 5
                color: chosen ? (Appearance.dark ? Qt.rgba(1, 1, 1, 0.16) : "white") : "transparent"
                border.width: chosen && !Appearance.dark ? 1 : 0
                border.color: Qt.rgba(0, 0, 0, 0.08)
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.selected: chosen

                Text {
                    id: natural

                    visible: false
                    text: segment.modelData
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.Medium
                }

                Text {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, segment.width - 8)
                    horizontalAlignment: Text.AlignHCenter
                    text: segment.modelData
                    elide: Text.ElideRight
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
