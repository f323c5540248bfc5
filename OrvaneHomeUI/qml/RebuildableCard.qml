pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The caches and build data that apps make again by themselves: the bytes ready to free now, what
// they are, and an action that asks about freeing them.
Item {
    id: card

    property string figure
    property string unit
    property string names
    property string help

    signal clicked()

    implicitHeight: 164
    implicitWidth: 260
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: figure + " " + unit + ", " + qsTr("Caches and build data") + ", " + names
    Accessible.description: help
    Accessible.onPressAction: card.clicked()
    Keys.onSpacePressed: card.clicked()
    Keys.onReturnPressed: card.clicked()
    ToolTip.visible: hover.hovered && help.length > 0
    ToolTip.delay: 600
    ToolTip.text: help

    HoverHandler { id: hover }
    TapHandler { onTapped: card.clicked() }

    DrawnSurface {
        anchors.fill: parent
        radius: 20
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(Appearance.accent.r, Appearance.accent.g, Appearance.accent.b, 0.45)
            visible: card.activeFocus
        }
    }

    Column {
        anchors.fill: parent
        padding: Spacing.card
        spacing: Spacing.tight

        Item {
            width: parent.width - 2 * Spacing.card
            height: 34
            Row {
                spacing: 5
                anchors.bottom: parent.bottom
                Text {
                    text: card.figure
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.cardFigure
                    font.weight: TextStyle.figureWeight
                    color: Appearance.text
                    anchors.bottom: parent.bottom
                }
                Text {
                    text: card.unit
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.Medium
                    color: Appearance.secondaryText
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 3
                }
            }
            SymbolImage {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow.triangle.2.circlepath"
                pointSize: 15
                color: Appearance.secondaryText
            }
        }

        Text {
            text: qsTr("Caches and build data")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: Appearance.text
        }

        Text {
            width: parent.width - 2 * Spacing.card
            height: 2 * fontMetrics.height
            text: qsTr("Rebuilt by apps and macOS when they need it.")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.subheadline
            color: Appearance.secondaryText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            FontMetrics {
                id: fontMetrics
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.subheadline
            }
        }

        Item {
            width: parent.width - 2 * Spacing.card
            height: 28
            Text {
                anchors.left: parent.left
                anchors.right: chevron.left
                anchors.rightMargin: Spacing.close
                anchors.verticalCenter: parent.verticalCenter
                text: card.names
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.subheadline
                color: Appearance.text
                elide: Text.ElideRight
            }
            SymbolImage {
                id: chevron
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                pointSize: 10
                color: Appearance.tertiaryText
            }
        }
    }
}
