pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The card of a files result: its files as tiles in a grid, cut to `limit` until "Show all" is pressed,
// and a line counting the files the result found but does not list. The tiles of files that exist form
// one set that can be selected and previewed. `result` holds the `RichResult`.
FilePreviewSet {
    id: card

    property var result
    property int limit: 12
    property bool showsAll: false

    readonly property var model: ReplyTiles.filesCard(card.result)
    readonly property var tiles: card.model.tiles || []
    readonly property int shownCount: card.showsAll ? card.tiles.length
                                                    : Math.min(Math.max(card.limit, 0), card.tiles.length)
    readonly property var shownTiles: card.tiles.slice(0, card.shownCount)

    files: card.shownTiles.map(shown => ReplyTiles.fileUrl(shown.path))
    implicitWidth: column.implicitWidth + 24
    implicitHeight: column.implicitHeight + 24

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    Column {
        id: column

        x: 12
        y: 12
        width: card.width - 24
        spacing: Spacing.section

        TileGrid {
            id: grid

            width: parent.width
            minimum: 92
            spacing: Spacing.standard
            rowSpacing: Spacing.row
            height: implicitHeight

            Repeater {
                model: card.shownTiles

                Arrival {
                    id: arrival

                    required property var modelData
                    required property int index

                    kind: "inPlace"
                    delay: Motion.delay(arrival.index)
                    shown: false
                    Component.onCompleted: shown = true
                    implicitHeight: itemTile.implicitHeight

                    ItemTile {
                        id: itemTile

                        width: arrival.width
                        height: arrival.height
                        picture: arrival.modelData.picture
                        title: arrival.modelData.title
                        caption: arrival.modelData.caption
                        sentence: arrival.modelData.sentence
                        size: 56
                    }
                }
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Spacing.row
            visible: toggle.visible || more.visible

            ShowAllButton {
                id: toggle

                visible: Math.max(card.limit, 0) < card.tiles.length
                total: card.tiles.length
                showsAll: card.showsAll
                onShowsAllChanged: card.showsAll = toggle.showsAll
            }
            Text {
                id: more

                visible: text.length > 0
                text: card.model.more || ""
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }
        }
    }
}
