import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// The one-line receipt of an ended run: a coloured mark, the title and the detail with Undo.
Item {
    id: receipt

    required property var values

    signal undoRequested

    implicitHeight: 56

    Rectangle {
        id: mark

        x: 18
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        radius: 13
        color: receipt.values.mark === "putBack" ? PanelInk.blue
             : receipt.values.mark === "failed" ? Appearance.orange
             : receipt.values.mark === "question" ? PanelInk.indigo : Appearance.green
        Accessible.ignored: true

        SymbolImage {
            anchors.centerIn: parent
            width: 12
            height: 12
            name: receipt.values.symbol
            color: "white"
        }
    }

    Column {
        anchors.left: mark.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: receipt.values.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Appearance.text
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }

        Row {
            Text {
                text: receipt.values.detail + (receipt.values.undo && receipt.values.detail.length > 0 ? " · " : "")
                textFormat: Text.PlainText
                color: Appearance.secondaryText
                font.pixelSize: 11
            }

            Text {
                visible: receipt.values.undo
                text: "Undo Ctrl+Z"
                color: Appearance.secondaryText
                font.pixelSize: 11
                font.underline: undoHover.hovered
                Accessible.role: Accessible.Button
                Accessible.name: "Undo"
                Accessible.onPressAction: receipt.undoRequested()

                HoverHandler {
                    id: undoHover
                }

                TapHandler {
                    onTapped: receipt.undoRequested()
                }
            }
        }
    }
}
