pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// Places found near somewhere: a map picture with numbered pins, one numbered row per place, and a
// footer that opens them in a map where the host allows and says where distances are measured from.
// `result` holds the `RichResult`.
Item {
    id: card

    property var result
    readonly property ReplyActionsValue actions: card.PageContext.replyActions
    readonly property bool opens: card.actions.offers("openInMaps")
    readonly property var places: WorldCards.placesCard(card.result, Appearance.dark)
    readonly property bool hasMap: (card.places.map ?? "").length > 0

    implicitWidth: 460
    implicitHeight: content.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: card.places.summary ?? ""

    component NumberBadge: Rectangle {
        id: badge

        property string number
        property string tint: "red"
        property bool darkNumber: false

        width: 24
        height: 24
        radius: 12
        color: Appearance.colours[badge.tint] ?? Appearance.gray

        Text {
            anchors.centerIn: parent
            text: badge.number
            font.family: Appearance.fontFamily
            font.pixelSize: 12
            font.bold: true
            color: badge.darkNumber ? "black" : "white"
        }
    }

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    Column {
        id: content

        width: card.width

        Item {
            id: map

            visible: card.hasMap
            width: card.width
            height: card.hasMap ? card.width / (card.places.aspect ?? 1) : 0
            Accessible.ignored: true

            // Taller than the map by its radius, so that only the top corners are round.
            Item {
                anchors.fill: parent
                clip: true

                ReplyPicture {
                    width: parent.width
                    height: parent.height + 12
                    radius: 12
                    source: card.places.map ?? ""
                }
            }
            Repeater {
                // Drawn last to first, so that pin 1 lies on top.
                model: card.hasMap ? WorldCards.pinSpots(card.result, map.width, map.height) : []

                NumberBadge {
                    required property var modelData

                    // Over the picture; pin 1 lies on top of all others.
                    z: 1000 - modelData.number
                    x: modelData.x - 12
                    y: modelData.y - 12
                    number: String(modelData.number)
                    tint: modelData.tint
                    darkNumber: modelData.darkNumber
                    border.width: 2
                    border.color: "white"
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Appearance.separator
            }
        }

        Column {
            id: list

            x: 12
            width: card.width - 24
            topPadding: Spacing.close
            bottomPadding: Spacing.close

            Repeater {
                model: card.places.places ?? []

                Column {
                    id: entry

                    required property var modelData
                    required property int index

                    width: list.width

                    Rectangle {
                        visible: entry.index > 0
                        x: 36
                        width: entry.width - 36
                        height: 1
                        color: Appearance.separator
                    }
                    Arrival {
                        width: entry.width
                        kind: "fromAbove"
                        delay: Motion.delay(entry.index)

                        AbstractButton {
                            id: row

                            width: entry.width
                            height: rowContent.implicitHeight + 20
                            enabled: card.opens
                            focusPolicy: card.opens ? Qt.StrongFocus : Qt.NoFocus
                            background: null
                            onClicked: if (card.opens) WorldCards.openInMaps(card.actions, card.result, entry.index)
                            ToolTip.visible: card.opens && row.hovered
                            ToolTip.delay: 600
                            ToolTip.text: "Open " + entry.modelData.name + " in Maps"
                            Accessible.role: card.opens ? Accessible.Button : Accessible.StaticText
                            Accessible.name: [entry.modelData.number, entry.modelData.name, entry.modelData.detail,
                                              entry.modelData.address].filter(t => t.length > 0).join(", ")

                            contentItem: null

                            Row {
                                id: rowContent

                                y: 10
                                width: row.width
                                spacing: Spacing.row

                                NumberBadge {
                                    anchors.verticalCenter: parent.verticalCenter
                                    number: entry.modelData.number
                                    tint: entry.modelData.tint
                                    darkNumber: entry.modelData.darkNumber
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: row.width - 24 - 104 - 24
                                    spacing: 3

                                    Text {
                                        width: parent.width
                                        text: entry.modelData.name
                                        elide: Text.ElideRight
                                        font.family: Appearance.fontFamily
                                        font.pixelSize: TextStyle.body
                                        font.weight: Font.DemiBold
                                        color: Appearance.text
                                    }
                                    Row {
                                        spacing: 5

                                        SymbolImage {
                                            anchors.verticalCenter: parent.verticalCenter
                                            visible: entry.modelData.symbol.length > 0
                                            width: TextStyle.subheadline
                                            height: TextStyle.subheadline
                                            name: entry.modelData.symbol
                                            color: Appearance.colours[entry.modelData.tint] ?? Appearance.gray
                                        }
                                        Text {
                                            text: entry.modelData.detail
                                            font.family: Appearance.fontFamily
                                            font.pixelSize: TextStyle.subheadline
                                            color: Appearance.secondaryText
                                        }
                                    }
                                    Text {
                                        width: parent.width
                                        text: entry.modelData.address
                                        elide: Text.ElideRight
                                        font.family: Appearance.fontFamily
                                        font.pixelSize: TextStyle.subheadline
                                        color: Appearance.tertiaryText
                                    }
                                }
                                Item {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 104
                                    height: 70

                                    Rectangle {
                                        anchors.fill: parent
                                        radius: 8
                                        visible: !photo.hasPicture
                                        color: Appearance.quaternaryFill
                                        Accessible.ignored: true

                                        SymbolImage {
                                            anchors.centerIn: parent
                                            width: 22
                                            height: 22
                                            name: entry.modelData.symbol.length > 0 ? entry.modelData.symbol : "mappin"
                                            color: Appearance.colours[entry.modelData.tint] ?? Appearance.gray
                                        }
                                    }
                                    ReplyPicture {
                                        id: photo

                                        anchors.fill: parent
                                        radius: 8
                                        source: entry.modelData.photo
                                        Accessible.role: Accessible.Graphic
                                        Accessible.name: "Look Around photo of " + entry.modelData.name
                                    }
                                    Rectangle {
                                        anchors.fill: parent
                                        radius: 8
                                        color: "transparent"
                                        border.width: 0.5
                                        border.color: Qt.rgba(Appearance.text.r, Appearance.text.g,
                                                              Appearance.text.b, 0.1)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Item {
            width: card.width
            height: footer.implicitHeight + 16

            Row {
                id: footer

                x: 14
                y: 4
                width: card.width - 28
                spacing: Spacing.section

                SurfaceButton {
                    id: openAll

                    visible: card.opens
                    symbol: "macwindow"
                    text: "Open in Maps"
                    onClicked: WorldCards.openInMaps(card.actions, card.result, -1)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: footer.width - (openAll.visible ? openAll.width + 10 : 0)
                    horizontalAlignment: openAll.visible ? Text.AlignRight : Text.AlignLeft
                    text: card.places.footnote ?? ""
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    color: Appearance.secondaryText
                }
            }
        }
    }
}
