pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// One card of the Home page: a symbol and title, a large figure with its unit, a line under it, a
// row of sample files and an optional share bar. A placeholder draws grey bars instead of its texts.
Item {
    id: card

    property string symbol
    property string title
    property string figure
    property string unit
    property string line
    property var samples: []
    property var share: null
    property bool placeholder: false

    signal clicked()

    implicitHeight: 164
    implicitWidth: 260
    enabled: !placeholder
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: placeholder ? "" : title + ", " + figure + " " + unit
    Accessible.onPressAction: card.clicked()
    Keys.onSpacePressed: card.clicked()
    Keys.onReturnPressed: card.clicked()

    HoverHandler { id: hover }
    TapHandler { onTapped: card.clicked() }

    DrawnSurface {
        anchors.fill: parent
        radius: CornerRadius.card
        opacity: hover.hovered ? 1 : 0.92
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(Appearance.accent.r, Appearance.accent.g, Appearance.accent.b, 0.45)
            visible: card.activeFocus
        }
    }

    Item {
        anchors.fill: parent
        Column {
            anchors.fill: parent
            anchors.margins: Spacing.card
            spacing: Spacing.tight

            Row {
                spacing: Spacing.standard
                height: 20
                SymbolImage {
                    name: card.symbol
                    pointSize: 15
                    color: card.placeholder ? Appearance.quaternaryFill : Appearance.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: card.title
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: card.placeholder ? Appearance.tertiaryText : Appearance.text
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            Row {
                spacing: 5
                height: 34
                Text {
                    text: card.placeholder ? "—" : card.figure
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.cardFigure
                    font.weight: TextStyle.figureWeight
                    color: card.placeholder ? Appearance.quaternaryFill : Appearance.text
                    anchors.bottom: parent.bottom
                }
                Text {
                    text: card.placeholder ? "" : card.unit
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.Medium
                    color: Appearance.secondaryText
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 3
                }
            }

            Text {
                width: parent.width
                text: card.line
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.subheadline
                color: Appearance.secondaryText
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            Item { width: 1; height: Spacing.tight }

            Row {
                spacing: Spacing.tight
                height: 28
                Repeater {
                    model: card.placeholder ? 3 : Math.min(card.samples.length, 4)
                    Rectangle {
                        required property int index
                        width: 28
                        height: 28
                        radius: CornerRadius.small
                        color: Appearance.quaternaryFill
                        readonly property var sample: card.placeholder ? null : card.samples[index]
                        Image {
                            id: icon
                            anchors.fill: parent
                            anchors.margins: 3
                            visible: status === Image.Ready
                            source: parent.sample ? "image://systemicon/file/" + encodeURIComponent(parent.sample.path) : ""
                            sourceSize.width: 44
                            sourceSize.height: 44
                            fillMode: Image.PreserveAspectFit
                        }
                        SymbolImage {
                            anchors.centerIn: parent
                            visible: parent.sample !== null && icon.status !== Image.Ready
                            name: parent.sample ? parent.sample.symbol : ""
                            pointSize: 13
                            color: Appearance.secondaryText
                        }
                    }
                }
            }
        }

        Rectangle {
            visible: card.share !== null && card.share !== undefined
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Spacing.card
            height: 4
            radius: 2
            color: Appearance.quaternaryFill
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, card.share === null || card.share === undefined ? 0 : card.share))
                height: parent.height
                radius: 2
                color: Appearance.accent
            }
        }
    }
}
