pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The card of a routine result: when it runs and what it does next or watches, the work in words, and
// two promises: that anything needing a yes waits for the person, and whether it runs while Orvane is
// closed. Read as one element. `result` holds the `RichResult`.
Item {
    id: card

    property var result
    readonly property var model: ReplyCards.routineCard(card.result)

    implicitWidth: 420
    implicitHeight: column.implicitHeight + 28
    Accessible.role: Accessible.StaticText
    Accessible.name: [card.model.when, card.model.status, card.model.work, card.model.rule,
                      card.model.closedLine].join(". ")

    component QuietLabel: Row {
        id: quiet

        property string symbol
        property string text

        spacing: Spacing.standard

        Item {
            width: 18
            height: label.font.pixelSize + 4

            SymbolImage {
                anchors.centerIn: parent
                width: 13
                height: 13
                name: quiet.symbol
                color: Appearance.secondaryText
            }
        }
        Text {
            id: label

            width: quiet.width - 26
            text: quiet.text
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }
    }

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    Column {
        id: column

        x: 14
        y: 14
        width: card.width - 28
        spacing: Spacing.row

        Row {
            spacing: Spacing.row

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 9
                color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g,
                               Appearance.quaternaryFill.b, Appearance.quaternaryFill.a * 0.6)

                SymbolImage {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    name: card.model.symbol || "clock.arrow.circlepath"
                    color: Appearance.secondaryText
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: Spacing.line

                Text {
                    width: Math.min(implicitWidth, column.width - 56)
                    text: card.model.when || ""
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
                Text {
                    width: Math.min(implicitWidth, column.width - 56)
                    text: card.model.status || ""
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.subheadline
                    color: Appearance.secondaryText
                }
            }
        }

        Text {
            width: parent.width
            text: card.model.work || ""
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.text
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Appearance.separator
        }

        Column {
            width: parent.width
            spacing: Spacing.close

            QuietLabel {
                width: parent.width
                symbol: "hand.raised"
                text: card.model.rule || ""
            }
            QuietLabel {
                width: parent.width
                symbol: card.model.closedSymbol || "macwindow"
                text: card.model.closedLine || ""
            }
        }
    }
}
