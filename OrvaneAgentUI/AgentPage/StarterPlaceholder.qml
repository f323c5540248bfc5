pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The shape of a starter tile with its words drawn as quiet bars, standing in a starter's place. Shows
// no words and is hidden from accessibility.
Item {
    id: placeholder

    implicitWidth: 220
    implicitHeight: 128
    height: 128
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: CornerRadius.card
        color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g, Appearance.quaternaryFill.b,
                       Appearance.quaternaryFill.a * 0.5)
    }

    Rectangle {
        x: 16
        y: 16
        width: 34
        height: 34
        radius: 17
        color: Appearance.quaternaryFill
    }

    // The bars are as long and as tall as the words they stand for would be.
    TextMetrics {
        id: titleWords

        font.family: Appearance.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        text: "A suggestion for this computer"
    }

    TextMetrics {
        id: lineWords

        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        text: "What Orvane would do"
    }

    Column {
        x: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        spacing: 3 + 4

        Rectangle {
            objectName: "redactedTitle"
            width: Math.min(titleWords.advanceWidth, placeholder.width - 32)
            height: 14
            radius: 4
            color: Appearance.quaternaryFill
        }

        Rectangle {
            objectName: "redactedLine"
            width: Math.min(lineWords.advanceWidth, placeholder.width - 32)
            height: TextStyle.callout
            radius: 4
            color: Appearance.quaternaryFill
        }
    }
}
