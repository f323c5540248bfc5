pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// What a page header shows under its title: the line (keeping the room of the widest of `lineRoom`
// where asked), the rule sentence and the note with its info symbol.
Column {
    id: details

    property string line: ""
    property string rule: ""
    property string note: ""
    property list<string> lineRoom: []
    property bool keepsRoom: false
    property real maxWidth: 600

    spacing: Spacing.tight

    Item {
        visible: details.line.length > 0
        implicitWidth: Math.max(lineText.implicitWidth, details.keepsRoom ? room.implicitWidth : 0)
        implicitHeight: Math.max(lineText.implicitHeight, details.keepsRoom ? room.implicitHeight : 0)
        width: implicitWidth
        height: implicitHeight

        Item {
            id: room

            visible: details.keepsRoom
            opacity: 0
            implicitWidth: roomColumn.implicitWidth
            implicitHeight: roomColumn.implicitHeight
            Accessible.ignored: true

            // The texts over each other: the room of the widest and tallest.
            Item {
                id: roomColumn

                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height

                Repeater {
                    model: details.lineRoom

                    RollingText {
                        required property string modelData
                        text: modelData
                        font: lineText.font
                    }
                }
            }
        }

        RollingText {
            id: lineText

            objectName: "headerLine"
            text: details.line
            font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.title3 })
            color: Appearance.secondaryText
        }
    }

    Text {
        visible: details.rule.length > 0
        width: Math.min(implicitWidth, Math.max(details.maxWidth - 40, 200))
        text: details.rule
        wrapMode: Text.WordWrap
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.secondaryText
    }

    Row {
        visible: details.note.length > 0
        spacing: 5

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            name: "info.circle"
            color: Appearance.secondaryText
        }

        Text {
            text: details.note
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }
    }
}
