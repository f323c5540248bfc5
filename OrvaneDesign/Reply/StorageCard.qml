pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The card of a storage overview: the start-up volume with what is available and safe to free, a bar
// of the largest categories and the rest of the used space, its legend, and the categories as rows cut
// to `limit` until "Show all". `result` holds the `RichResult`.
Item {
    id: card

    property var result
    property int limit: 6
    property bool showsAll: false

    // The volume named is the one holding the home folder the views are handed (a sandbox's in a
    // sandbox run).
    readonly property var model: ReplyCards.storageCard(card.result, card.PageContext.filesHome)
    readonly property var rows: card.model.rows || []
    readonly property var shownRows: card.showsAll ? card.rows : card.rows.slice(0, Math.max(card.limit, 0))

    // A row's colour by its name; its "blue" is the accent, as the rest of the card's blue is.
    function tint(name) {
        return name === "blue" ? Appearance.accent : Appearance.colours[name] ?? Appearance.gray
    }

    implicitWidth: 480
    implicitHeight: column.implicitHeight + 28

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    Column {
        id: column

        x: 14
        y: 14
        width: card.width - 28
        spacing: Spacing.group

        Item {
            width: parent.width
            height: Math.max(34, volume.implicitHeight, safe.implicitHeight)

            SystemIconImage {
                id: driveIcon

                anchors.verticalCenter: parent.verticalCenter
                width: 34
                height: 34
                sourceSize.width: 68
                sourceSize.height: 68
                source: "image://systemicon/theme/" + (card.model.icon || "drive-harddisk")
                symbol: "internaldrive"
                Accessible.ignored: true
            }
            Column {
                id: volume

                x: 46
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 46 - (safe.visible ? safe.width + 8 : 0)
                spacing: 1

                Text {
                    width: parent.width
                    text: card.model.name || ""
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
                Text {
                    width: parent.width
                    text: card.model.available || ""
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.secondaryText
                }
            }
            Column {
                id: safe

                visible: (card.model.safe || "").length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1

                Text {
                    anchors.right: parent.right
                    text: card.model.safe || ""
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.DemiBold
                    color: Appearance.green
                }
                Row {
                    anchors.right: parent.right
                    spacing: Spacing.tight

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 11
                        height: 11
                        name: "checkmark.seal.fill"
                        color: Appearance.secondaryText
                    }
                    Text {
                        text: qsTr("safe to free")
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.caption
                        color: Appearance.secondaryText
                    }
                }
            }
        }

        // The bar: the parts from the leading edge over the volume's total, the free space an empty
        // track after them, all inside one rounded shape.
        Canvas {
            id: bar

            readonly property var segments: card.model.segments || []
            readonly property color track: Appearance.quaternaryFill

            width: parent.width
            height: 16
            Accessible.role: Accessible.Graphic
            Accessible.name: card.model.barLabel || ""
            onSegmentsChanged: requestPaint()
            onTrackChanged: requestPaint()
            onWidthChanged: requestPaint()
            onPaint: {
                const context = getContext("2d")
                context.reset()
                context.beginPath()
                context.roundedRect(0, 0, width, height, 5, 5)
                context.clip()
                context.fillStyle = bar.track
                context.fillRect(0, 0, width, height)
                let x = 0
                for (const segment of bar.segments) {
                    const w = width * segment.bytes / (card.model.total || 1)
                    context.fillStyle = segment.id === "everything-else"
                        ? Qt.rgba(Appearance.gray.r, Appearance.gray.g, Appearance.gray.b, 0.45)
                        : card.tint(segment.color)
                    context.fillRect(x, 0, w, height)
                    x += w
                }
            }
        }

        Flow {
            width: parent.width
            spacing: Spacing.group

            Repeater {
                model: bar.segments

                Row {
                    id: entry

                    required property var modelData

                    spacing: Spacing.close
                    height: 16

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: entry.modelData.safe ? 10 : 8
                        height: width
                        name: entry.modelData.safe ? "checkmark.circle.fill" : "circle.fill"
                        color: entry.modelData.id === "everything-else"
                               ? Qt.rgba(Appearance.gray.r, Appearance.gray.g, Appearance.gray.b, 0.45)
                               : card.tint(entry.modelData.color)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.title
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.caption
                        color: Appearance.secondaryText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.size
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.caption
                        color: Appearance.text
                    }
                }
            }
        }

        Column {
            visible: card.shownRows.length > 0
            width: parent.width

            Repeater {
                model: card.shownRows

                Arrival {
                    id: arrival

                    required property var modelData
                    required property int index

                    width: column.width
                    implicitHeight: storageRow.implicitHeight + (arrival.index > 0 ? 1 : 0)
                    kind: "fromAbove"
                    delay: Motion.delay(arrival.index)
                    shown: false
                    Component.onCompleted: shown = true

                    Rectangle {
                        visible: arrival.index > 0
                        x: 40
                        width: parent.width - 40
                        height: 1
                        color: Appearance.separator
                    }

                    Item {
                        id: storageRow

                        readonly property var row: arrival.modelData
                        readonly property bool regenerable: storageRow.row.safety === "regenerable"

                        y: arrival.index > 0 ? 1 : 0
                        width: parent.width
                        implicitHeight: Math.max(28, texts.implicitHeight) + 14
                        Accessible.role: Accessible.StaticText
                        Accessible.name: [storageRow.row.title, storageRow.row.line, storageRow.row.size,
                                          storageRow.row.label].filter(part => !!part).join(", ")
                        // The linter of this Qt version cannot see this module's own attached types.
                        // qmllint disable
                        PageHelp.text: storageRow.row.explanation
                        ToolTip.visible: rowHover.hovered && storageRow.PageHelp.shown.length > 0
                        ToolTip.text: storageRow.PageHelp.shown
                        // qmllint enable
                        ToolTip.delay: 600

                        HoverHandler { id: rowHover }

                        Item {
                            id: rowIcon

                            anchors.verticalCenter: parent.verticalCenter
                            width: 28
                            height: 28

                            // A row of no one folder, or of one the theme has no icon for, shows the
                            // folder symbol.
                            SystemIconImage {
                                anchors.fill: parent
                                source: storageRow.row.folder.length > 0
                                        ? "image://systemicon/folder/" + storageRow.row.folder : ""
                                sourceSize.width: 56
                                sourceSize.height: 56
                                symbol: "folder.fill"
                                symbolShare: 20 / 28
                            }
                            Rectangle {
                                x: parent.width - 9 + 2 - 2
                                y: parent.height - 9 + 1
                                width: 9
                                height: 9
                                radius: 4.5
                                color: card.tint(storageRow.row.color)
                                border.width: 1.5
                                border.color: Appearance.window
                            }
                        }
                        Column {
                            id: texts

                            x: 40
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 40 - size.width - 12 - tag.width - 12
                            spacing: 1

                            Text {
                                width: parent.width
                                text: storageRow.row.title
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.body
                                font.weight: Font.Medium
                                color: Appearance.text
                            }
                            Text {
                                width: parent.width
                                text: storageRow.row.line
                                wrapMode: Text.Wrap
                                maximumLineCount: 3
                                elide: Text.ElideRight
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.caption
                                color: Appearance.secondaryText
                            }
                        }
                        Text {
                            id: size

                            anchors.right: tag.left
                            anchors.rightMargin: Spacing.row
                            anchors.verticalCenter: parent.verticalCenter
                            text: storageRow.row.size
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.text
                        }
                        Item {
                            id: tag

                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(96, tagLabel.width)
                            height: tagLabel.height

                            Rectangle {
                                anchors.fill: tagLabel
                                visible: storageRow.regenerable
                                radius: height / 2
                                color: Qt.rgba(Appearance.green.r, Appearance.green.g, Appearance.green.b, 0.14)
                            }
                            Row {
                                id: tagLabel

                                visible: storageRow.row.label.length > 0
                                anchors.right: parent.right
                                leftPadding: storageRow.regenerable ? 8 : 0
                                rightPadding: storageRow.regenerable ? 8 : 0
                                topPadding: storageRow.regenerable ? 3 : 0
                                bottomPadding: storageRow.regenerable ? 3 : 0
                                spacing: Spacing.tight

                                SymbolImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 11
                                    height: 11
                                    name: storageRow.row.symbol || "checkmark.seal.fill"
                                    color: storageRow.regenerable ? Appearance.green : Appearance.secondaryText
                                }
                                Text {
                                    text: storageRow.row.label
                                    font.family: Appearance.fontFamily
                                    font.pixelSize: TextStyle.caption
                                    font.weight: storageRow.regenerable ? Font.Medium : Font.Normal
                                    color: storageRow.regenerable ? Appearance.green : Appearance.secondaryText
                                }
                            }
                        }
                    }
                }
            }
        }

        ShowAllButton {
            id: toggle

            visible: card.shownRows.length > 0 && Math.max(card.limit, 0) < card.rows.length
            total: card.rows.length
            showsAll: card.showsAll
            onShowsAllChanged: card.showsAll = toggle.showsAll
        }

        Text {
            visible: card.model.partial === true
            width: parent.width
            text: qsTr("Measured what Orvane can free or point at. The rest is the system, apps and your own files.")
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            color: Appearance.secondaryText
        }
    }
}
