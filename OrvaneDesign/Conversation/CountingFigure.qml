pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A number with a unit after it ("3 of 7"): the number with exactly `decimals` fraction digits in the
// current locale, its digits rolling to a new value over `duration` (the change's length; a cross-fade
// under reduced motion), the unit quieter. One line, read out as one element.
Row {
    id: counting

    property real value: 0
    property int decimals: 0
    property string unit: ""
    property int duration: Motion.durationOf("state", Motion.reduceMotion)

    readonly property string figureText: ConversationWords.figure(counting.value, counting.decimals)

    spacing: counting.unit.length > 0 ? 4 : 0
    Accessible.role: Accessible.StaticText
    Accessible.name: counting.unit.length > 0 ? counting.figureText + " " + counting.unit : counting.figureText

    RollingText {
        anchors.verticalCenter: parent.verticalCenter
        text: counting.figureText
        duration: counting.duration
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        visible: counting.unit.length > 0
        text: counting.unit
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.secondaryText
        maximumLineCount: 1
        Accessible.ignored: true
    }
}
