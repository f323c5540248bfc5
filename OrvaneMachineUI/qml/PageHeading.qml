pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A page's title in the large title style and, when given, a line under it that cross-fades when its
// text changes.
Column {
    id: heading

    property string title
    property string line

    spacing: Spacing.tight

    Text {
        text: heading.title
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.largeTitle
        font.weight: Font.DemiBold
        color: Appearance.text
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        id: lineText

        visible: heading.line.length > 0
        text: heading.line
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.title3
        color: Appearance.secondaryText

        Behavior on text {
            enabled: !Appearance.reduceMotion
            SequentialAnimation {
                NumberAnimation { target: lineText; property: "opacity"; to: 0; duration: 120 }
                PropertyAction {}
                NumberAnimation { target: lineText; property: "opacity"; to: 1; duration: 120 }
            }
        }
    }
}
