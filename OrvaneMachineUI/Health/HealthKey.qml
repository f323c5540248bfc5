pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// One key of a card: a dot (filled, or a ring), a title that never shortens, and a value in the room
// of its widest text, so the columns keep their widths while the values change.
Row {
    id: key

    property color dot: "transparent"
    property bool ring: false
    property string title
    property string value
    property string widest
    property bool faint: false

    spacing: Spacing.close
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + value

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        visible: key.dot.a > 0 || key.ring
        width: 8
        height: 8
        radius: 4
        color: key.ring ? "transparent" : key.dot
        border.width: key.ring ? 1 : 0
        border.color: Appearance.secondaryText
    }

    Text {
        text: key.title
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.secondaryText
    }

    Text {
        width: Math.max(implicitWidth, widestMeasure.implicitWidth)
        text: key.value
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: key.faint ? Appearance.tertiaryText : Appearance.text

        Text {
            id: widestMeasure

            visible: false
            text: key.widest
            font: parent.font
        }
    }
}
