pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// A short factual answer from an encyclopedia article: the article's title and description, the run's
// answer, its picture (a banner when wide, a thumbnail beside the text otherwise) and a chip that names
// the article and opens it where the host allows. `result` holds the `RichResult`.
Item {
    id: card

    property var result
    property string answer: ""
    property bool isQuiet: false
    // For pictures: the answer shown as changing from this text, held at this point (0…1).
    property string answerFrom: ""
    property real answerHeld: -1
    readonly property var fact: WorldCards.factCard(card.result)
    readonly property ReplyActionsValue actions: card.PageContext.replyActions
    readonly property bool hasPicture: (card.fact.picture ?? "").length > 0
    readonly property bool opens: card.actions.offers("openPage") && (card.fact.url ?? "").length > 0

    implicitWidth: 460
    implicitHeight: (card.fact.wide ? 220 : 0) + body.implicitHeight + 32

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    Item {
        id: banner

        visible: card.fact.wide === true
        width: card.width
        height: 220
        clip: true
        Accessible.ignored: true

        // Taller than the banner by its radius, so that only the top corners are round.
        ReplyPicture {
            width: parent.width
            height: parent.height + 12
            radius: 12
            source: card.fact.wide ? card.fact.picture : ""
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Appearance.separator
        }
    }

    Column {
        id: body

        x: 16
        y: (card.fact.wide ? 220 : 0) + 16
        width: card.width - 32
        spacing: Spacing.row

        Item {
            width: body.width
            implicitHeight: Math.max(texts.implicitHeight, thumbnail.visible ? thumbnail.height : 0)
            height: implicitHeight

            Column {
                id: texts

                width: parent.width - (thumbnail.visible ? thumbnail.width + 16 : 0)
                spacing: Spacing.tight

                Text {
                    width: texts.width
                    text: card.fact.title ?? ""
                    wrapMode: Text.Wrap
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.DemiBold
                    color: Appearance.text
                    Accessible.role: Accessible.Heading
                }
                Text {
                    visible: text.length > 0
                    width: texts.width
                    text: card.fact.description ?? ""
                    wrapMode: Text.Wrap
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.secondaryText
                }
                Arrival {
                    visible: card.answer.length > 0
                    width: texts.width
                    implicitHeight: answerText.implicitHeight + 8
                    kind: "fade"

                    // Morphs as the answer changes; fades under reduced motion.
                    ChangingText {
                        id: answerText

                        objectName: "factAnswer"
                        y: 8
                        width: texts.width
                        text: card.answer
                        from: card.answerFrom
                        held: card.answerHeld
                        lineHeight: TextStyle.body + 6
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.body
                        color: card.isQuiet ? Appearance.secondaryText : Appearance.text

                        CopyMenu {
                            text: card.answer
                        }
                    }
                }
            }

            Rectangle {
                id: thumbnail

                visible: card.hasPicture && !card.fact.wide
                anchors.right: parent.right
                width: card.fact.thumbnailWidth ?? 140
                height: card.fact.thumbnailHeight ?? 140
                radius: 10
                color: "transparent"
                Accessible.role: Accessible.Graphic
                Accessible.name: "Picture from the article"

                ReplyPicture {
                    anchors.fill: parent
                    radius: 10
                    source: thumbnail.visible ? card.fact.picture : ""
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: "transparent"
                    border.width: 0.5
                    border.color: Qt.rgba(Appearance.text.r, Appearance.text.g, Appearance.text.b, 0.12)
                }
            }
        }

        AbstractButton {
            id: chipButton

            implicitWidth: chipButton.contentItem.implicitWidth
            implicitHeight: chipButton.contentItem.implicitHeight
            enabled: card.opens
            focusPolicy: card.opens ? Qt.StrongFocus : Qt.NoFocus
            background: null
            onClicked: if (card.opens) card.actions.openPage(card.fact.url)
            contentItem: SourceChip {
                symbol: "books.vertical"
                source: card.fact.source ?? ""
                detail: card.fact.detail ?? ""
                link: card.fact.url ?? ""
                opacity: chipButton.down ? 0.7 : 1
            }
            Accessible.role: card.opens ? Accessible.Button : Accessible.StaticText
            Accessible.name: (card.fact.detail ?? "").length > 0 ? card.fact.source + ", " + card.fact.detail
                                                                 : card.fact.source ?? ""
            Accessible.description: card.opens ? "Opens the article" : ""
        }
    }
}
