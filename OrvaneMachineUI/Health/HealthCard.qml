pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The frame of a reading card: a title row with a symbol and a figure (or a word), one line, a picture
// that takes the room the row gives it, and a footer under a divider that keeps the room of the
// tallest footer any card could show at these readings, so the cards of a row line up.
PageCard {
    id: card

    property string name
    property string title
    property string symbol
    property string figure
    property string unit
    property string widest
    property string widestUnit
    property bool figureIsWord: false
    property string line
    property bool hasFooter: false
    property string footer
    property string footerTitle
    property color footerDot: "transparent"
    property var footerRoom: []
    property real pictureHeight: -1
    property Component picture

    readonly property bool showsFooter: footer.length > 0 || footerTitle.length > 0

    // The pieces other than the picture, with the 12 points between pieces.
    readonly property real others: titleRow.height + lineText.height
                                   + (hasFooter ? 1 + footerArea.height + 36 : 12) + 12

    padding: Spacing.card
    fillsHeight: true
    objectName: name
    implicitHeight: 2 * padding + others + pictureArea.natural

    component FooterText: Text {
        property var footer: ({})

        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.secondaryText
        text: {
            const title = footer.title ?? ""
            const line = footer.line ?? ""
            const escape = s => s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/\n/g, "<br>")
            if (title.length > 0) {
                const dot = footer.dot ? footer.dot : Appearance.secondaryText
                return "<font color=\"" + dot + "\">\u25CF</font> <font color=\"" + Appearance.text
                        + "\"><b>" + escape(title) + "</b></font><br>" + escape(line)
            }
            return line.length > 0 ? escape(line) : " <br> "
        }
    }

    Item {
        id: titleRow

        objectName: card.name + ".title"
        width: parent.width
        implicitHeight: card.figureIsWord ? wordTitle.implicitHeight : cardTitle.implicitHeight

        CardTitle {
            id: cardTitle

            width: parent.width
            visible: !card.figureIsWord
            title: card.title
            symbol: card.symbol
            // Only the shown title follows the figure: the hidden one would cross-fade and lay out
            // every new reading out of sight.
            figure: card.figureIsWord ? "" : card.figure
            unit: card.unit
            widest: card.widest
            widestUnit: card.widestUnit
        }

        WordTitle {
            id: wordTitle

            width: parent.width
            visible: card.figureIsWord
            title: card.title
            symbol: card.symbol
            word: card.figureIsWord ? card.figure : ""
            widest: card.widest
        }
    }

    Text {
        id: lineText

        objectName: card.name + ".line"
        width: parent.width
        text: card.line
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.subheadline
        color: Appearance.secondaryText
    }

    Item {
        id: pictureArea

        objectName: card.name + ".picture"
        width: parent.width
        // Stretches to the row's height so that the dividers and footers of a row line up.
        readonly property real natural: card.pictureHeight >= 0 ? card.pictureHeight
                                                                : (loader.item ? (loader.item as Item).implicitHeight : 0)
        height: Math.max(natural, card.height - 2 * card.padding - card.others)

        Loader {
            id: loader

            width: parent.width
            height: card.pictureHeight >= 0 ? card.pictureHeight : implicitHeight
            sourceComponent: card.picture
        }
    }

    Rectangle {
        width: parent.width
        height: 1
        visible: card.hasFooter
        opacity: card.showsFooter ? 1 : 0
        color: Appearance.separator
    }

    Item {
        id: footerArea

        objectName: card.name + ".footer"
        width: parent.width
        visible: card.hasFooter
        opacity: card.showsFooter ? 1 : 0
        implicitHeight: room.implicitHeight

        Item {
            id: room

            width: parent.width
            visible: false
            implicitHeight: {
                let most = blank.implicitHeight
                for (let i = 0; i < measures.count; ++i)
                    most = Math.max(most, measures.itemAt(i).implicitHeight)
                return most
            }

            FooterText {
                id: blank

                footer: ({})
            }

            Repeater {
                id: measures

                model: card.footerRoom

                FooterText {
                    required property var modelData

                    footer: modelData
                }
            }
        }

        FooterText {
            footer: ({ "title": card.footerTitle, "line": card.footer, "dot": card.footerTitle.length > 0 ? String(card.footerDot) : undefined })
        }
    }
}
