pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// A run's waiting question as a compact card: its picture and title, why it asks, what it would change
// (six at most), where data would go, and decline with confirm, or "Review in Orvane" when it holds
// more than the card shows.
Column {
    id: card

    required property var question

    signal answered(bool granted)
    signal openRequested

    leftPadding: 18
    rightPadding: 18
    topPadding: 14
    bottomPadding: 14
    spacing: 10

    readonly property real inner: card.width - 36

    Row {
        width: card.inner
        spacing: 10

        Item {
            width: 28
            height: 28
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true

            Rectangle {
                anchors.fill: parent
                radius: 9
                visible: card.question.iconKind === "symbol"
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: Qt.lighter(PanelInk.blue, 1.15)
                    }
                    GradientStop {
                        position: 1
                        color: PanelInk.blue
                    }
                }

                SymbolImage {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    name: card.question.iconKind === "symbol" ? card.question.icon : ""
                    color: "white"
                }
            }

            SymbolImage {
                anchors.centerIn: parent
                width: 22
                height: 22
                visible: card.question.iconKind === "path"
                name: "doc"
                color: Appearance.secondaryText
            }

            FileThumbnail {
                anchors.fill: parent
                visible: card.question.iconKind === "path"
                path: card.question.iconKind === "path" ? card.question.icon : ""
                size: 28
                style: "icon"
            }

            AppIcon {
                anchors.fill: parent
                visible: card.question.iconKind === "app"
                app: card.question.iconKind === "app" ? card.question.icon : ""
            }
        }

        Column {
            width: parent.width - 38
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Text {
                width: parent.width
                text: card.question.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Appearance.text
                font.pixelSize: 14
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }

            Text {
                width: parent.width
                visible: text.length > 0
                text: card.question.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Appearance.secondaryText
                font.pixelSize: 11
            }
        }
    }

    Row {
        width: card.inner
        spacing: 5
        visible: card.question.reason.length > 0

        SymbolImage {
            width: 11
            height: 11
            y: 1
            name: "info.circle"
            color: Appearance.secondaryText
        }

        Text {
            width: parent.width - 16
            text: card.question.reason
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Appearance.secondaryText
            font.pixelSize: 11
        }
    }

    Column {
        width: card.inner
        spacing: 3
        visible: card.question.items.length > 0

        Repeater {
            model: card.question.items

            delegate: Rectangle {
                id: item

                required property var modelData

                width: card.inner
                height: 30
                radius: 8
                color: PanelInk.wash
                Accessible.role: Accessible.StaticText
                Accessible.name: item.modelData.name

                Item {
                    id: itemIcon

                    x: 8
                    width: 20
                    height: 20
                    anchors.verticalCenter: parent.verticalCenter

                    SymbolImage {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        visible: item.modelData.path.length > 0 && !item.modelData.isApp
                        name: item.modelData.isFolder ? "folder.fill" : "doc"
                        color: item.modelData.isFolder ? PanelInk.blue : Appearance.secondaryText
                    }

                    FileThumbnail {
                        anchors.fill: parent
                        visible: item.modelData.path.length > 0 && !item.modelData.isApp
                        path: item.modelData.path
                        contentType: item.modelData.contentType
                        size: 20
                        style: "icon"
                    }

                    AppIcon {
                        anchors.fill: parent
                        visible: item.modelData.isApp
                        app: item.modelData.isApp ? String(item.modelData.path).split("/").pop() : ""
                    }

                    SymbolImage {
                        anchors.centerIn: parent
                        width: 12
                        height: 12
                        visible: item.modelData.path.length === 0
                        name: item.modelData.symbol
                        color: Appearance.secondaryText
                    }
                }

                Text {
                    anchors.left: itemIcon.right
                    anchors.leftMargin: 8
                    anchors.right: caption.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    color: Appearance.text
                    font.pixelSize: 13
                }

                Text {
                    id: caption

                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.modelData.caption
                    textFormat: Text.PlainText
                    color: Appearance.secondaryText
                    font.pixelSize: 12
                }
            }
        }
    }

    Text {
        visible: card.question.more.length > 0
        text: card.question.more
        textFormat: Text.PlainText
        color: Appearance.accent
        font.pixelSize: 11
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.onPressAction: card.openRequested()

        TapHandler {
            onTapped: card.openRequested()
        }
    }

    DestinationList {
        width: card.inner
        visible: card.question.destinations.length > 0
        outbound: card.question.destinations
        whoSeesAddress: card.question.whoSeesAddress
        compact: true
        // Until the first question comes, the swap around the card hands it an empty map.
        showsIcons: card.question.destinationIcons === true
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 18
        spacing: 8

        PanelPillButton {
            title: card.question.decline
            style: "quiet"
            onClicked: card.answered(false)
        }

        PanelPillButton {
            id: confirm

            visible: card.question.canConfirm
            title: card.question.confirm
            style: card.question.isDestructive ? "red" : "white"
            symbol: card.question.confirmSymbol
            onClicked: card.answered(true)
        }

        PanelPillButton {
            visible: !card.question.canConfirm
            title: "Review in Orvane"
            style: "white"
            onClicked: card.openRequested()
        }
    }

    Keys.onReturnPressed: event => {
        if (card.question.returnConfirms && card.question.canConfirm)
            card.answered(true)
        else
            event.accepted = false
    }
}
