pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The short message shown after an action: the symbol, then the one sentence, on a rounded surface
// that does not take the pointer. How long it stays and where it sits belong to the shell.
Item {
    id: view

    // A Confirmation: { id, text, symbol }.
    property var confirmation: ({ text: "", symbol: "" })
    // The widest the view may grow; a longer sentence is cut at its end and keeps its symbol.
    property real maximumWidth: 560

    implicitWidth: Math.min(maximumWidth, 15 + 6 + label.implicitWidth + 32)
    implicitHeight: Math.max(15, label.implicitHeight) + 18

    Accessible.role: Accessible.StaticText
    Accessible.name: view.confirmation.text

    DrawnSurface {
        anchors.fill: parent
        radius: 18
    }

    Row {
        id: row

        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: view.width - 32
        spacing: 6

        SymbolImage {
            id: symbol

            anchors.verticalCenter: parent.verticalCenter
            width: 15
            height: 15
            name: view.confirmation.symbol
            color: Appearance.text
        }

        Text {
            id: label

            objectName: "label"

            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.width - symbol.width - row.spacing)
            text: view.confirmation.text
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            font.weight: Font.Medium
            color: Appearance.text
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
