pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// One download source as a card: a grey badge with the source's symbol, its name, count and size, and
// two sample thumbnails when the row has room for them without squeezing the name.
CardButton {
    id: card

    property string name: ""
    property real count: 0
    property real bytes: 0
    property var samples: []
    property string symbol: FileBlocks.sourceSymbol(name)
    readonly property real textWidth: Math.max(title.implicitWidth, detail.implicitWidth)
    readonly property bool wide: availableWidth >= 34 + 12 + textWidth + 6 + stack.implicitWidth

    radius: 18
    implicitWidth: 260
    implicitHeight: 58
    padding: Spacing.row
    Accessible.name: name + ", " + detail.text

    Item {
        anchors.fill: parent

        KindBadge {
            id: badge

            anchors.verticalCenter: parent.verticalCenter
            symbol: card.symbol
        }

        Column {
            anchors.left: badge.right
            anchors.leftMargin: Spacing.row
            anchors.right: card.wide ? undefined : parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Text {
                id: title

                width: card.wide ? implicitWidth : parent.width
                text: card.name
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
                elide: Text.ElideRight
            }

            RollingText {
                id: detail

                text: FileBlocks.countAndBytes(card.count, card.bytes, "file", "files")
                font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.subheadline })
                color: Appearance.secondaryText
            }
        }

        ThumbnailStack {
            id: stack

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: card.wide
            items: card.samples
            size: 30
            limit: 2
        }
    }
}
