pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// One request of the network ledger: its purpose's symbol, then the host, the purpose and the time, the
// words it carried between quotation marks, the address on one line cut in the middle, and what went out
// and came back.
Row {
    id: row

    // {symbol, host, purposeTitle, time, hasQuery, query, url, detail}
    required property var entry
    // The height the row needs at its width, known as soon as the width is: a column positions its
    // children only when it is next laid out, too late for the card rows that measure the card.
    readonly property real neededHeight: firstLine.implicitHeight + (row.entry.hasQuery ? words.implicitHeight + 4 : 0)
                                         + address.implicitHeight + 4 + detail.implicitHeight + 4

    spacing: Spacing.row

    Item {
        width: 28
        height: symbol.height

        SymbolImage {
            id: symbol

            anchors.horizontalCenter: parent.horizontalCenter
            name: row.entry.symbol
            pointSize: TextStyle.title3
            color: Appearance.secondaryText
        }
    }

    Column {
        width: row.width - 28 - row.spacing
        spacing: Spacing.tight

        Item {
            id: firstLine

            width: parent.width
            implicitHeight: Math.max(host.implicitHeight, time.implicitHeight)

            Text {
                id: host

                width: Math.min(implicitWidth, parent.width - purpose.implicitWidth - time.width - 24)
                text: row.entry.host
                elide: Text.ElideRight
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }

            Text {
                id: purpose

                anchors.left: host.right
                anchors.leftMargin: Spacing.standard
                anchors.baseline: host.baseline
                width: Math.max(0, Math.min(implicitWidth, time.x - x - 8))
                text: row.entry.purposeTitle
                elide: Text.ElideRight
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                color: Appearance.secondaryText
            }

            RollingText {
                id: time

                anchors.right: parent.right
                anchors.top: parent.top
                text: row.entry.time
                font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.headline })
                color: Appearance.secondaryText
            }
        }

        TextEdit {
            id: words

            width: parent.width
            visible: row.entry.hasQuery
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            text: "\u201C" + row.entry.query + "\u201D"
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.text
            selectionColor: Appearance.accent
            Accessible.name: "Words sent: " + row.entry.query
        }

        Text {
            id: address

            width: parent.width
            text: row.entry.url
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.tertiaryText
            Accessible.name: row.entry.url
        }

        Text {
            id: detail

            width: parent.width
            text: row.entry.detail
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }
    }
}
