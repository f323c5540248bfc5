pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// When the machine and its display go to sleep by their settings.
Grid {
    id: times

    property string sleepText
    property string displayText

    columns: 2
    columnSpacing: Spacing.wide
    rowSpacing: Spacing.standard
    Accessible.role: Accessible.StaticText
    Accessible.name: "Computer sleeps " + sleepText + ", display turns off " + displayText

    component Label: Row {
        property string symbol
        property string word

        spacing: Spacing.close

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: parent.symbol
            color: Appearance.secondaryText
            pointSize: TextStyle.callout
        }

        Text {
            text: parent.word
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }
    }

    component Value: Text {
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.text
    }

    Label { symbol: "desktopcomputer"; word: "Computer sleeps" }
    Value { text: times.sleepText }
    Label { symbol: "display"; word: "Display turns off" }
    Value { text: times.displayText }
}
