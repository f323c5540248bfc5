pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// One reading of the computer on a small tile 112 points wide: a labelled symbol, the figure in rolling
// digits with its unit, and a line of detail; every text on one line. Read out as its label with the
// value "38.5 °C, Normal".
Item {
    id: tile

    property string symbol: ""
    property string label: ""
    property real figure: 0
    property string unit: ""
    property string line: ""
    property int decimals: 0

    readonly property string figureText: ConversationWords.figure(tile.figure, tile.decimals)

    implicitWidth: 112
    width: 112
    implicitHeight: stack.implicitHeight + 20
    Accessible.role: Accessible.StaticText
    Accessible.name: tile.label
    Accessible.description: ConversationWords.vitalValue(tile.figure, tile.decimals, tile.unit, tile.line)

    DrawnSurface {
        anchors.fill: parent
        radius: CornerRadius.tile
    }

    Column {
        id: stack

        x: 14
        y: 10
        width: tile.width - 28
        spacing: Spacing.line

        Row {
            width: parent.width
            spacing: Spacing.tight

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                width: TextStyle.caption + 2
                height: width
                pointSize: TextStyle.caption + 2
                name: tile.symbol
                color: Appearance.secondaryText
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - TextStyle.caption - 6
                text: tile.label
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
            }
        }

        Row {
            width: parent.width
            spacing: 3
            clip: true

            RollingText {
                id: reading

                objectName: "vitalFigure"
                text: tile.figureText
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.tileFigure
                font.weight: TextStyle.figureWeight
            }

            Text {
                anchors.baseline: reading.bottom
                anchors.baselineOffset: -reading.height * 0.22
                text: tile.unit
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                font.weight: Font.Medium
                color: Appearance.secondaryText
            }
        }

        Text {
            width: parent.width
            text: tile.line
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            color: Appearance.secondaryText
        }
    }
}
