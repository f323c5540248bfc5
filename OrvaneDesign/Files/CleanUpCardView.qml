pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// One clean-up offer as a card: the space its files take in large figures (an ellipsis while it is still
// counting, or the card's own words when no figure is on its way), the list's symbol, title and first
// sentence, the library's detail line and samples.
CardButton {
    id: card

    // A clean-up card: { list, count, bytes, samples, detail, isPartial, figureNote }.
    property var cleanUp: ({ list: "duplicates", count: 0, bytes: 0, samples: [], detail: "", isPartial: false,
                             figureNote: "" })
    readonly property var look: FileBlocks.listLook(cleanUp.list)
    readonly property var amount: FileBlocks.byteParts(cleanUp.bytes)
    readonly property string figureNote: cleanUp.figureNote || ""
    readonly property bool counting: cleanUp.isPartial && cleanUp.count === 0

    radius: 20
    implicitWidth: 240
    implicitHeight: 164
    padding: Spacing.card
    Accessible.name: look.title + ", " + (figureNote !== "" ? figureNote + ", " + cleanUp.detail
                                          : counting ? cleanUp.detail : amount.figure + " " + amount.unit)
    ToolTip.visible: tipHover.hovered
    ToolTip.delay: 800
    ToolTip.text: look.sentence

    HoverHandler {
        id: tipHover
    }

    Column {
        anchors.fill: parent
        spacing: Spacing.tight

        Item {
            width: parent.width
            height: figure.implicitHeight

            Text {
                visible: card.counting && card.figureNote === ""
                text: "…"
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.cardFigure
                font.weight: TextStyle.figureWeight
                color: Appearance.tertiaryText
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 26
                visible: card.figureNote !== ""
                text: card.figureNote
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.title3
                font.weight: Font.Medium
                color: Appearance.secondaryText
                elide: Text.ElideRight
            }

            Row {
                id: figure

                visible: !card.counting && card.figureNote === ""
                spacing: 0

                RollingText {
                    id: number

                    text: card.amount.figure
                    font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.cardFigure,
                                    weight: TextStyle.figureWeight })
                    color: Appearance.text
                }

                Text {
                    anchors.baseline: number.bottom
                    anchors.baselineOffset: -6
                    leftPadding: 3
                    text: card.amount.unit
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
                name: card.look.symbol
                color: Appearance.secondaryText
            }
        }

        Text {
            width: parent.width
            text: card.look.title
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: Appearance.text
            elide: Text.ElideRight
        }

        Text {
            width: parent.width
            height: Math.ceil(2 * lineHeightProbe.lineSpacing) + 1
            text: card.look.description
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.subheadline
            color: Appearance.secondaryText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight

            FontMetrics {
                id: lineHeightProbe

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

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: Spacing.close

                RollingText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.cleanUp.detail
                    font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.subheadline })
                    color: Appearance.text
                }

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    name: "chevron.right"
                    color: Appearance.tertiaryText
                }
            }

            ThumbnailStack {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                items: card.cleanUp.samples
                size: 28
                limit: 3
            }
        }
    }
}
