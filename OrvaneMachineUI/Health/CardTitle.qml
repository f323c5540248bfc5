pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A card's title: a labelled symbol at the leading edge and, at the trailing edge on the same
// baseline, a large figure with its unit. The figure and the unit keep the width of their widest
// texts, so changing digits do not push the line about; a new figure cross-fades in.
Item {
    id: title

    property string title
    property string symbol
    property string figure
    property string unit
    property string widest
    property string widestUnit

    implicitHeight: Math.max(label.implicitHeight, figureText.implicitHeight)

    Row {
        id: label

        anchors.baseline: figureText.visible ? figureText.baseline : undefined
        spacing: Spacing.close

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: title.symbol
            visible: title.symbol.length > 0
            pointSize: TextStyle.headline
        }

        Text {
            id: labelText

            text: title.title
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: Appearance.text
        }
    }

    Text {
        id: unitText

        anchors.right: parent.right
        anchors.baseline: figureText.baseline
        width: title.widestUnit.length > 0 ? Math.max(implicitWidth, unitMeasure.implicitWidth) : implicitWidth
        visible: figureText.visible && title.unit.length > 0
        text: title.unit
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        font.weight: Font.Medium
        color: Appearance.secondaryText
    }

    Text {
        id: unitMeasure

        visible: false
        text: title.widestUnit
        font: unitText.font
    }

    Text {
        id: figureText

        anchors.right: unitText.visible ? unitText.left : parent.right
        anchors.rightMargin: unitText.visible ? 3 : 0
        width: title.widest.length > 0 ? Math.max(implicitWidth, figureMeasure.implicitWidth) : implicitWidth
        horizontalAlignment: Text.AlignRight
        visible: title.figure.length > 0
        text: title.figure
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.cardFigure
        font.weight: TextStyle.figureWeight
        color: Appearance.text

        // The figure changes with every reading: its dip is drawn at a reading's steps, and each half
        // lasts whole steps, so that its second half's steps fall on those of the bars that glide with
        // the same reading.
        Behavior on text {
            enabled: !Appearance.reduceMotion
            SequentialAnimation {
                NumberAnimation {
                    target: figureText
                    property: "opacity"
                    to: 0.2
                    duration: 100
                    easing: Motion.readingSteps(Easing.Linear, 100)
                }
                PropertyAction {}
                NumberAnimation {
                    target: figureText
                    property: "opacity"
                    to: 1
                    duration: 150
                    easing: Motion.readingSteps(Easing.Linear, 150)
                }
            }
        }
    }

    Text {
        id: figureMeasure

        visible: false
        text: title.widest
        font: figureText.font
    }
}
