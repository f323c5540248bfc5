pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI

// The preview of one file over the browser while the browser's state names one: a large picture of
// it with its name and kind. It follows the state (Space, the arrows, Escape); its close button and a
// click beside it close it.
Item {
    id: panel

    required property FileBrowserState controller
    readonly property bool open: panel.controller.preview.length > 0
    readonly property var values: open ? panel.controller.valuesOf(panel.controller.preview) : ({})

    visible: open
    Accessible.role: Accessible.Dialog
    Accessible.name: panel.values.name || ""

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, Appearance.dark ? 0.45 : 0.25)

        TapHandler {
            onTapped: panel.controller.preview = ""
        }
    }

    Rectangle {
        id: card

        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 640)
        height: Math.min(parent.height - 80, 560)
        radius: CornerRadius.card
        color: Appearance.window
        border.width: 1
        border.color: Appearance.separator

        FileThumbnail {
            id: picture

            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            readonly property real side: Math.min(card.width - 48, card.height - 110)
            width: side
            height: side
            size: side
            path: panel.values.path || ""
            modified: panel.values.modified || ""
            contentType: panel.values.contentType || ""
            style: "fill"
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            width: parent.width - 48
            spacing: 2

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: panel.values.name || ""
                elide: Text.ElideMiddle
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: [panel.values.kindWord, panel.values.sizeText].filter(part => !!part).join(" · ")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.subheadline
                color: Appearance.secondaryText
            }
        }

        AbstractButton {
            id: close

            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 10
            width: 26
            height: 26
            focusPolicy: Qt.NoFocus
            Accessible.name: "Close"
            onClicked: panel.controller.preview = ""
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    name: "xmark.circle.fill"
                    color: Appearance.secondaryText
                }
            }
        }
    }
}
