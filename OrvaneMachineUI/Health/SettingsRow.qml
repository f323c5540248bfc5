pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A row of a settings card: the row's symbol in a column 28 points wide, the title over its sentence
// (wrapping onto as many lines as it needs), then the row's control at the trailing edge. 14 points of
// padding on every edge.
Item {
    id: row

    property string symbol
    property string title
    property string sentence
    // Drawn at this opacity (a source the index cannot read is dimmed).
    property real contentOpacity: 1
    default property alias control: trailing.data

    implicitHeight: Math.max(texts.implicitHeight, trailing.childrenRect.height, 28) + 28

    Item {
        id: symbolColumn

        x: 14
        width: 28
        height: parent.height
        opacity: row.contentOpacity

        SymbolImage {
            anchors.centerIn: parent
            name: row.symbol
            pointSize: TextStyle.title3
            color: Appearance.secondaryText
        }
    }

    Column {
        id: texts

        anchors.left: symbolColumn.right
        anchors.leftMargin: Spacing.row
        anchors.right: trailing.left
        anchors.rightMargin: Spacing.row
        anchors.verticalCenter: parent.verticalCenter
        spacing: Spacing.line
        opacity: row.contentOpacity

        Text {
            width: parent.width
            visible: row.title.length > 0
            text: row.title
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: Appearance.text
        }

        Text {
            id: sentenceText

            width: parent.width
            text: row.sentence
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.subheadline + 1
            color: Appearance.secondaryText

            Behavior on text {
                enabled: !Appearance.reduceMotion
                SequentialAnimation {
                    NumberAnimation { target: sentenceText; property: "opacity"; to: 0; duration: 100 }
                    PropertyAction {}
                    NumberAnimation { target: sentenceText; property: "opacity"; to: 1; duration: 100 }
                }
            }
        }
    }

    Item {
        id: trailing

        anchors.right: parent.right
        anchors.rightMargin: Spacing.group
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
