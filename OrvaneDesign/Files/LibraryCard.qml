pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// One library kind as a card: its symbol in a coloured badge, its name, how many files it holds and how
// much space they take, up to three sample thumbnails and, with a share, a bar of its part of the library.
CardButton {
    id: card

    property string kind: "images"
    property real count: 0
    property real bytes: 0
    property var samples: []
    // The share of the library (0…1); undefined hides the bar. `total` sets it from the library's bytes.
    property var share: total === undefined || total === 0 ? undefined
                        : Math.max(0, Math.min(1, bytes / total))
    property var total: undefined
    // Whether a change of the figures rolls; off, the new figures take the old ones' place at once.
    property bool rolls: true
    readonly property var look: FileBlocks.kindLook(kind, Appearance.dark)
    readonly property bool showsShare: share !== undefined && share !== null

    radius: 20
    implicitWidth: 280
    implicitHeight: showsShare ? 92 : 76
    padding: Spacing.card
    Accessible.name: look.title + ", " + detail.text

    Item {
        anchors.fill: parent

        Item {
            width: parent.width
            height: 44

            KindBadge {
                id: badge

                anchors.verticalCenter: parent.verticalCenter
                symbol: card.look.symbol
                tint: card.look.tint
            }

            Column {
                anchors.left: badge.right
                anchors.leftMargin: Spacing.row
                anchors.right: stack.left
                anchors.rightMargin: Spacing.standard
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1

                Text {
                    width: parent.width
                    text: card.look.title
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                    elide: Text.ElideRight
                }

                RollingText {
                    id: detail

                    text: FileBlocks.countAndBytes(card.count, card.bytes, "item", "items")
                    rolls: card.rolls
                    font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.subheadline })
                    color: Appearance.secondaryText
                }
            }

            ThumbnailStack {
                id: stack

                anchors.right: parent.right
                anchors.rightMargin: Spacing.close
                anchors.verticalCenter: parent.verticalCenter
                items: card.samples
                size: 44
                limit: 3
            }
        }

        ShareLine {
            y: 54
            width: parent.width
            visible: card.showsShare
            share: card.showsShare ? card.share : 0
            tint: card.look.tint
        }
    }
}
