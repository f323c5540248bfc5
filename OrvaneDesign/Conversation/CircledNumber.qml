pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A number in a ring, as a plan step's mark: drawn, since the icon theme has no circled numbers.
Item {
    id: circled

    property int number: 1
    property real pointSize: 22
    property color color: Appearance.text

    implicitWidth: circled.pointSize
    implicitHeight: circled.pointSize

    Rectangle {
        anchors.centerIn: parent
        width: circled.pointSize * 0.9
        height: width
        radius: width / 2
        color: "transparent"
        border.width: Math.max(1.25, circled.pointSize / 14)
        border.color: circled.color
    }

    Text {
        anchors.centerIn: parent
        text: ConversationWords.count(circled.number)
        font.family: Appearance.fontFamily
        font.pixelSize: circled.number > 9 ? circled.pointSize * 0.42 : circled.pointSize * 0.5
        font.weight: Font.DemiBold
        color: circled.color
    }
}
