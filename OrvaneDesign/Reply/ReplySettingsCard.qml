pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The card of a settings result: one line per changed setting with the old value under it and a small
// picture where one helps, then what keeps the computer awake or that it sleeps as usual again. An
// empty result draws nothing, not even the surface. `result` holds the `RichResult`.
Item {
    id: card

    property var result
    readonly property var model: ReplyCards.settingsCard(card.result)
    readonly property bool empty: card.model.empty === undefined || card.model.empty
    readonly property var rows: card.model.rows || []
    // Counts on while the keep-awake line is shown, so that its time left follows the clock.
    property int tick: 0
    readonly property var awake: card.tick >= 0 ? ReplyCards.awakeLine(card.result) : ({})

    visible: !card.empty
    implicitWidth: card.empty ? 0 : 420
    implicitHeight: card.empty ? 0 : column.implicitHeight + 28

    Timer {
        interval: 30000
        repeat: true
        running: card.visible && card.model.last === "awake"
        onTriggered: card.tick += 1
    }

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    Column {
        id: column

        x: 14
        y: 14
        width: card.width - 28

        Repeater {
            model: card.rows

            Column {
                id: row

                required property var modelData
                required property int index

                width: column.width
                spacing: Spacing.row

                Item {
                    visible: row.index > 0
                    width: column.width
                    height: 10

                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Appearance.separator
                    }
                }

                SettingLine {
                    width: row.width
                    symbol: row.modelData.symbol
                    title: row.modelData.title
                    line: row.modelData.line
                    value: row.modelData.value
                }

                AppearancePicture {
                    visible: row.modelData.picture === "appearance"
                    x: 48
                    isDark: row.modelData.dark
                }

                Row {
                    visible: row.modelData.picture === "level"
                    x: 48
                    width: row.width - 48
                    spacing: Spacing.section
                    Accessible.ignored: true

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: TextStyle.caption
                        height: TextStyle.caption
                        name: row.modelData.levelSymbol
                        color: Appearance.secondaryText
                    }
                    Item {
                        id: bar

                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 26 - 10
                        height: 6

                        Rectangle {
                            anchors.fill: parent
                            radius: 3
                            color: Appearance.quaternaryFill
                        }
                        Rectangle {
                            width: ReplyCards.levelWidth(row.modelData.level, bar.width)
                            height: 6
                            radius: 3
                            color: Qt.rgba(Appearance.text.r, Appearance.text.g, Appearance.text.b, 0.75)
                        }
                    }
                }

                Item {
                    visible: row.modelData.picture === "wallpaper"
                    x: 48
                    width: 240
                    height: 150
                    Accessible.role: Accessible.Graphic
                    Accessible.name: row.modelData.wallpaperLabel

                    Rectangle {
                        id: wallpaperMask

                        anchors.fill: parent
                        radius: 8
                        clip: true
                        color: "transparent"

                        FileThumbnail {
                            anchors.fill: parent
                            path: row.modelData.picture === "wallpaper" ? row.modelData.file : ""
                            size: 240
                            style: "fill"
                            cornerRadius: 8
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: "transparent"
                        border.width: 0.5
                        border.color: Appearance.separator
                    }
                }
            }
        }

        Item {
            visible: card.rows.length > 0 && card.model.last !== ""
            width: column.width
            height: 21

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: Appearance.separator
            }
        }

        SettingLine {
            visible: card.model.last === "awake"
            width: column.width
            symbol: card.awake.symbol || ""
            title: card.awake.title || ""
            line: card.awake.line || ""
            value: card.awake.value || ""
        }

        SettingLine {
            visible: card.model.last === "sleep"
            width: column.width
            symbol: card.model.sleep ? card.model.sleep.symbol : ""
            title: card.model.sleep ? card.model.sleep.title : ""
            line: card.model.sleep ? card.model.sleep.line : ""
            value: card.model.sleep ? card.model.sleep.value : ""
        }
    }

    Accessible.role: Accessible.Grouping
}
