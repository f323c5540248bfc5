pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The question put before an action that changes files or the computer, or sends something out: what
// it will do, what it touches (files as tiles, personal-data items as rows), why, where data would go,
// whether it can be undone, and a confirm and a cancel button. Every decision is the model's
// (`QuestionCardModel`); the card draws it. Return and Enter confirm only while the model allows it,
// Escape cancels, both only while the page takes input. The card does not close itself.
Item {
    id: card

    property QuestionCardModel model: QuestionCardModel {}

    signal confirmed()
    signal cancelled()

    readonly property real padding: card.model.inset ? 14 : 18
    readonly property real sectionPadding: card.model.inset ? 0 : 12
    readonly property bool pageEnabled: card.PageContext.pageShowing === null
                                        || card.PageContext.pageShowing.isEnabled

    implicitWidth: 520
    implicitHeight: stack.implicitHeight + 2 * card.padding

    function answerConfirm(): void {
        if (card.model.confirmEnabled)
            card.confirmed()
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: card.visible && card.pageEnabled && card.model.returnConfirms
        onActivated: card.answerConfirm()
    }

    Shortcut {
        sequence: "Escape"
        enabled: card.visible && card.pageEnabled
        onActivated: card.cancelled()
    }

    QuestionSurface {
        anchors.fill: parent
        inset: card.model.inset
    }

    Column {
        id: stack

        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: Spacing.group

        Row {
            id: header

            width: stack.width
            spacing: Spacing.group

            SystemIconImage {
                id: appIcon

                anchors.verticalCenter: parent.verticalCenter
                visible: card.model.appBundleID.length > 0
                width: visible ? 52 : 0
                height: 52
                sourceSize.width: 104
                sourceSize.height: 104
                source: visible ? "image://systemicon/app/" + card.model.appBundleID : ""
                symbol: "app"
                symbolShare: 0.7
                Accessible.ignored: true
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: header.width - (appIcon.visible ? appIcon.width + header.spacing : 0)
                spacing: Spacing.tight

                Row {
                    width: parent.width
                    spacing: 7

                    SymbolImage {
                        id: titleSymbol

                        y: (titleText.lineHeightOf - height) / 2
                        width: titleText.font.pixelSize + 2
                        height: width
                        pointSize: width
                        name: card.model.symbol
                        color: Appearance.text
                        Accessible.ignored: true
                    }

                    Text {
                        id: titleText

                        readonly property real lineHeightOf: titleMetrics.height

                        objectName: "questionTitle"
                        width: parent.width - titleSymbol.width - 7
                        wrapMode: Text.Wrap
                        text: card.model.title
                        font.family: Appearance.fontFamily
                        font.pixelSize: card.model.inset ? TextStyle.headline : TextStyle.title3
                        font.weight: Font.DemiBold
                        color: Appearance.text
                        Accessible.role: Accessible.Heading
                        Accessible.name: text

                        FontMetrics {
                            id: titleMetrics

                            font: titleText.font
                        }
                    }
                }

                Text {
                    width: parent.width
                    visible: card.model.detail.length > 0
                    wrapMode: Text.Wrap
                    text: card.model.detail
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.body
                    color: Appearance.secondaryText
                }
            }
        }

        Row {
            width: stack.width
            visible: card.model.reason.length > 0
            spacing: Spacing.close

            SymbolImage {
                width: TextStyle.callout + 2
                height: width
                pointSize: width
                name: "info.circle"
                color: Appearance.secondaryText
            }

            Text {
                objectName: "questionReason"
                width: parent.width - TextStyle.callout - 8
                wrapMode: Text.Wrap
                text: card.model.reason
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }
        }

        InsetIf {
            width: stack.width
            visible: card.model.destinations.length > 0
            enabled: !card.model.inset
            padding: card.sectionPadding

            DestinationList {
                width: parent.width
                outbound: card.model.destinations
                whoSeesAddress: card.model.whoSeesAddress
            }
        }

        InsetIf {
            width: stack.width
            visible: card.model.hasItemsSection
            enabled: !card.model.inset
            padding: card.sectionPadding

            Column {
                id: itemsSection

                width: parent.width
                spacing: Spacing.standard

                FilePreviewSet {
                    width: itemsSection.width
                    height: tilesView.height
                    visible: card.model.showsTiles
                    files: card.model.shownFiles

                    Flickable {
                        id: tilesView

                        width: parent.width
                        height: card.model.scrolls ? Math.min(320, tiles.implicitHeight) : tiles.implicitHeight
                        contentHeight: tiles.implicitHeight
                        interactive: card.model.scrolls
                        clip: card.model.scrolls
                        ScrollBar.vertical: ScrollBar {
                            policy: card.model.scrolls ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
                        }

                        TileGrid {
                            id: tiles

                            width: tilesView.width
                            minimum: 100
                            spacing: Spacing.close
                            rowSpacing: Spacing.close

                            Repeater {
                                model: card.model.showsTiles ? card.model.shownItems : []

                                Item {
                                    id: tile

                                    required property var modelData

                                    objectName: "questionTile"
                                    implicitWidth: itemTile.implicitWidth
                                    implicitHeight: itemTile.implicitHeight

                                    Rectangle {
                                        anchors.fill: parent
                                        radius: CornerRadius.small
                                        color: card.model.pointed === tile.modelData.id ? Appearance.quaternaryFill
                                                                                         : "transparent"
                                    }

                                    ItemTile {
                                        id: itemTile

                                        width: tile.width
                                        picture: tile.modelData.picture
                                        title: tile.modelData.title
                                        caption: tile.modelData.caption || ""
                                        sentence: tile.modelData.name
                                        size: 52
                                    }

                                    HoverHandler {
                                        onHoveredChanged: hovered ? card.model.enter(tile.modelData.id)
                                                                  : card.model.leave(tile.modelData.id)
                                    }
                                }
                            }
                        }
                    }
                }

                Column {
                    width: itemsSection.width
                    visible: !card.model.showsTiles
                    spacing: Spacing.standard

                    Repeater {
                        model: card.model.showsTiles ? [] : card.model.shownItems

                        Row {
                            id: itemRow

                            required property var modelData

                            objectName: "questionRow"
                            width: itemsSection.width
                            spacing: Spacing.standard
                            Accessible.role: Accessible.StaticText
                            Accessible.name: itemRow.modelData.name

                            SymbolImage {
                                y: 1
                                width: 18
                                height: TextStyle.callout + 2
                                pointSize: TextStyle.callout + 2
                                name: itemRow.modelData.symbol
                                color: Appearance.secondaryText
                                Accessible.ignored: true
                            }

                            Text {
                                width: itemRow.width - 26
                                wrapMode: Text.Wrap
                                text: itemRow.modelData.name
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.callout
                                color: Appearance.text
                                Accessible.ignored: true
                            }
                        }
                    }
                }

                Row {
                    width: itemsSection.width
                    visible: card.model.showsFooter
                    spacing: Spacing.row

                    AbstractButton {
                        id: toggle

                        objectName: "showAllToggle"
                        visible: card.model.showsToggle
                        implicitWidth: contentItem.implicitWidth
                        implicitHeight: contentItem.implicitHeight
                        text: card.model.toggleTitle
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        onClicked: card.model.toggleShowsAll()

                        contentItem: Text {
                            text: toggle.text
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.accent
                        }
                    }

                    Text {
                        visible: card.model.moreLine.length > 0
                        text: card.model.moreLine
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.secondaryText
                    }

                    Text {
                        id: itemsLine

                        objectName: "itemsLine"
                        width: itemsSection.width - (toggle.visible ? toggle.width + 12 : 0)
                        visible: card.model.hasSummary
                        text: card.model.itemsLine
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.secondaryText

                        Behavior on text {
                            SequentialAnimation {
                                NumberAnimation { target: itemsLine; property: "opacity"; to: 0; duration: Motion.durationOf("state", Motion.reduceMotion) / 3 }
                                PropertyAction {}
                                NumberAnimation { target: itemsLine; property: "opacity"; to: 1; duration: Motion.durationOf("state", Motion.reduceMotion) / 2 }
                            }
                        }
                    }
                }
            }
        }

        // The buttons at the trailing edge: in a row when it fits, else one under the other.
        Item {
            width: stack.width
            height: buttons.height

            FirstThatFits {
                id: buttons

                anchors.right: parent.right
                width: Math.min(implicitWidth, parent.width)

                Row {
                    spacing: Spacing.standard

                    SurfaceButton {
                        objectName: "cancelButton"
                        text: card.model.cancel
                        large: !card.model.inset
                        onClicked: card.cancelled()
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: card.model.checkLine.length > 0
                        text: card.model.checkLine
                        maximumLineCount: 1
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.secondaryText
                    }

                    SurfaceButton {
                        objectName: "confirmButton"
                        prominent: true
                        text: card.model.confirm
                        large: !card.model.inset
                        enabled: card.model.confirmEnabled
                        onClicked: card.confirmed()
                    }
                }

                Item {
                    implicitWidth: buttons.width
                    implicitHeight: column.implicitHeight

                    Column {
                        id: column

                        anchors.right: parent.right
                        spacing: Spacing.standard

                        SurfaceButton {
                            anchors.right: parent.right
                            text: card.model.cancel
                            large: !card.model.inset
                            onClicked: card.cancelled()
                        }

                        Text {
                            anchors.right: parent.right
                            visible: card.model.checkLine.length > 0
                            text: card.model.checkLine
                            maximumLineCount: 1
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.secondaryText
                        }

                        SurfaceButton {
                            anchors.right: parent.right
                            prominent: true
                            text: card.model.confirm
                            large: !card.model.inset
                            enabled: card.model.confirmEnabled
                            onClicked: card.confirmed()
                        }
                    }
                }
            }
        }
    }
}
