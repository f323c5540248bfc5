pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The title row of a card whose figure is a word: the labelled symbol, and at the trailing edge the
// word over the hidden widest word, so the row keeps its width; a new word cross-fades in.
Item {
    id: row

    property string title
    property string symbol
    property string word
    property string widest

    implicitHeight: Math.max(label.implicitHeight, wordText.implicitHeight)

    Row {
        id: label

        anchors.baseline: wordText.baseline
        spacing: Spacing.close

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: row.symbol
            pointSize: TextStyle.headline
        }

        Text {
            text: row.title
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: Appearance.text
        }
    }

    Text {
        id: widestText

        visible: false
        text: row.widest
        font: wordText.font
    }

    Text {
        id: wordText

        anchors.right: parent.right
        width: Math.max(implicitWidth, widestText.implicitWidth)
        horizontalAlignment: Text.AlignRight
        text: row.word
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.cardFigure
        font.weight: TextStyle.figureWeight
        color: Appearance.text

        Behavior on text {
            enabled: !Appearance.reduceMotion
            SequentialAnimation {
                NumberAnimation { target: wordText; property: "opacity"; to: 0; duration: 120 }
                PropertyAction {}
                NumberAnimation { target: wordText; property: "opacity"; to: 1; duration: 180 }
            }
        }
    }
}
