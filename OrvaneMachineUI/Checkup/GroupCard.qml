pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// One group of what is running now: its share of the machine, its three busiest items, how many more
// there are and "Show All", which opens the full table. A group with no items says so in its first slot
// (or that it is still being read) and offers no table; the slots no item takes stay empty.
Item {
    id: card

    required property CheckupPageState state
    required property string group
    property ProcessLook look: null
    readonly property UsageSlice slice: card.state.model.sliceNamed(card.group)
    readonly property var items: card.slice ? card.slice.itemValues : []

    DrawnSurface {
        anchors.fill: parent
        radius: 20
    }

    Column {
        x: 16
        y: 16
        width: parent.width - 32
        spacing: Spacing.row

        Item {
            width: parent.width
            height: 22

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: Spacing.standard

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    name: card.state.groupSymbol(card.group)
                    color: CheckupColors.group(card.group)
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.state.groupTitle(card.group)
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
            }

            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 230
                horizontalAlignment: Text.AlignRight
                text: card.state.groupFigures[card.group] ?? "\u2014"
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                font.weight: Font.Medium
                color: Appearance.text
            }
        }

        Repeater {
            model: 3

            Column {
                id: slot

                required property int index
                readonly property var item: slot.index < card.items.length ? card.items[slot.index] : null

                width: parent.width
                spacing: Spacing.row

                // Keeps its room before an empty slot, unseen.
                Rectangle {
                    visible: slot.index > 0
                    opacity: slot.item !== null ? 1 : 0
                    width: parent.width
                    height: 1
                    color: Appearance.separator
                }

                ItemRow {
                    visible: slot.item !== null
                    width: parent.width
                    height: visible ? 92 : 0
                    state: card.state
                    look: card.look
                    group: card.group
                    index: slot.index
                    item: slot.item ?? ({})
                    history: slot.item ? (card.slice.historyValues[slot.item.id] ?? []) : []
                }

                Item {
                    visible: slot.item === null
                    width: parent.width
                    height: visible ? 92 : 0

                    Row {
                        id: emptyRow

                        readonly property bool reading: card.slice === null || card.slice.totalValue === undefined

                        objectName: "groupCard.empty"
                        visible: slot.index === 0
                        spacing: Spacing.section

                        // Stands in for an item's icon while the group is read; once the line says
                        // nothing is there, a square would stand for an icon of nothing.
                        Rectangle {
                            objectName: "groupCard.emptyIcon"
                            visible: emptyRow.reading
                            width: 26
                            height: 26
                            radius: 6
                            color: Qt.alpha(Appearance.quaternaryFill, 0.5)
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            height: 26
                            verticalAlignment: Text.AlignVCenter
                            text: emptyRow.reading ? qsTr("Reading\u2026")
                                : card.group === "agents" ? qsTr("No AI agents are running.")
                                : qsTr("Nothing here right now.")
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.secondaryText
                        }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Appearance.separator
        }

        Item {
            width: parent.width
            height: 20

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: card.items.length < 4 ? " " : qsTr("%1 more").arg(card.items.length - 3)
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }

            LinkText {
                objectName: "groupCard.showAll"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: card.items.length > 0
                text: qsTr("Show All")
                onClicked: card.state.showAll(card.group)
            }
        }
    }
}
