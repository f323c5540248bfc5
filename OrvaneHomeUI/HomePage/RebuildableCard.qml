pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The caches and build data that apps make again by themselves: the bytes ready to free now, what
// they are, and an action that asks about freeing them. Laid out like the clean-up cards beside it.
// Where nobody can be asked (`acts` false) it only tells: no chevron, nothing to press.
CardButton {
    id: card

    property string figure
    property string unit
    property string names
    property string help

    radius: 20
    padding: Spacing.card
    implicitHeight: 164
    implicitWidth: 240
    Accessible.name: figure + " " + unit + ", " + qsTr("Caches and build data") + ", " + names
    Accessible.description: help

    HoverHandler {
        id: hover
    }

    // Its own tip, not the window's shared one: a help of several sentences wraps at a readable width
    // over the card, rather than running along one line past the window's edge.
    ToolTip {
        objectName: "rebuildableHelp"
        visible: hover.hovered && card.help.length > 0
        delay: 600
        text: card.help
        width: Math.min(implicitWidth, 360)
        x: (card.width - width) / 2
    }

    Column {
        anchors.fill: parent
        spacing: Spacing.tight

        Item {
            width: parent.width
            height: number.implicitHeight

            Row {
                RollingText {
                    id: number

                    text: card.figure
                    font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.cardFigure,
                                    weight: TextStyle.figureWeight })
                    color: Appearance.text
                }

                Text {
                    anchors.baseline: number.bottom
                    anchors.baselineOffset: -6
                    leftPadding: 3
                    text: card.unit
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.Medium
                    color: Appearance.secondaryText
                }
            }

            SymbolImage {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: "arrow.triangle.2.circlepath"
                color: Appearance.secondaryText
            }
        }

        Text {
            width: parent.width
            text: qsTr("Caches and build data")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: Appearance.text
            elide: Text.ElideRight
        }

        Text {
            width: parent.width
            height: Math.ceil(2 * lineProbe.lineSpacing) + 1
            text: qsTr("Rebuilt by apps and the system when they need it.")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.subheadline
            color: Appearance.secondaryText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight

            FontMetrics {
                id: lineProbe

                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.subheadline
            }
        }

        Item {
            width: parent.width
            height: 6
        }

        Item {
            width: parent.width
            height: 28

            Text {
                anchors.left: parent.left
                anchors.right: card.acts ? chevron.left : parent.right
                anchors.rightMargin: card.acts ? Spacing.close : 0
                anchors.verticalCenter: parent.verticalCenter
                text: card.names
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.subheadline
                color: Appearance.text
                elide: Text.ElideRight
            }

            SymbolImage {
                id: chevron

                visible: card.acts
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                name: "chevron.right"
                color: Appearance.tertiaryText
            }
        }
    }
}
