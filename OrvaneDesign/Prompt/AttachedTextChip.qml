pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// A piece of text attached to a request, named by the app it came from; its help shows the text's
// first 400 characters.
Item {
    id: chip

    property string source: ""
    required property string text
    signal removeRequested()

    implicitWidth: row.implicitWidth + 12
    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Appearance.quaternaryFill
    }

    HoverHandler {
        id: textHover
    }

    ToolTip.visible: textHover.hovered
    ToolTip.delay: 600
    ToolTip.text: chip.text.slice(0, 400)

    Row {
        id: row

        x: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            name: "text.quote"
            pointSize: TextStyle.callout
            color: Appearance.secondaryText
            Accessible.ignored: true
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Text from " + (chip.source.length > 0 ? chip.source : "another app")
            maximumLineCount: 1
            color: Appearance.text
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
        }

        AbstractButton {
            id: remove

            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 16
            implicitHeight: 16
            text: "Remove the text"
            Accessible.name: text
            onClicked: chip.removeRequested()

            contentItem: SymbolImage {
                name: "xmark.circle.fill"
                pointSize: 14
                color: remove.hovered ? Appearance.text : Appearance.secondaryText
            }
        }
    }
}
