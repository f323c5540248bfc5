pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// A photos result: its title and detail, a note, a grid of the matching photos and the actions the host
// offers for them. The first showing of a result in the process plays the reveal: a mosaic of the
// result's photos gathers over the card, the others dim while the matches light up one by one with a
// running count, then the matches move into the grid and the card's texts fade in. `pinned` shows one
// stage fixed ("gathering", "narrowing", "settled"). `result` holds the `RichResult`.
Item {
    id: card

    property var result
    property string pinned: ""
    // For pictures: the counter shown rolling from one match fewer, held at this point (0…1).
    property real counterHeld: -1
    readonly property ReplyActionsValue actions: card.PageContext.replyActions
    readonly property bool compact: card.PageContext.compactReply
    readonly property bool fenced: !card.PageContext.fileCommands.handsOver
    readonly property var model: WorldCards.photosCard(card.result, card.compact, card.actions.offers("ask"),
                                                       card.actions.offers("sendPhotos"), card.fenced)
    readonly property real padding: card.compact ? 12 : 16
    readonly property bool settled: reveal.stage === "settled"
    readonly property int lead: card.model.lead ?? 6
    readonly property var shown: card.model.shown ?? []
    readonly property var scene: card.model.scene ?? []
    readonly property int columns: card.model.columns ?? 1
    readonly property real columnWidth: WorldCards.gridColumnWidth(card.columns, 8, column.width)
    readonly property real tileHeight: card.columnWidth / (card.compact ? 1 : 0.82)
    readonly property int rows: Math.ceil(card.shown.length / card.columns)
    // Where each tile of the mosaic stands over the card's content.
    readonly property var mosaic: WorldCards.mosaicTiles(card.scene.length, column.width, column.height)

    // The position in the mosaic of the photo with this id, or -1.
    function sceneIndex(id: string): int {
        for (let i = 0; i < card.scene.length; ++i)
            if (card.scene[i].match && card.scene[i].id === id)
                return i
        return -1
    }

    implicitWidth: 460
    implicitHeight: column.implicitHeight + 2 * card.padding
    Accessible.role: Accessible.Grouping
    Accessible.name: card.model.title ?? ""

    PhotoReveal {
        id: reveal

        result: card.result
        compact: card.compact
        pinned: card.pinned
        reduceMotion: Motion.reduceMotion
    }
    Component.onCompleted: reveal.start()
    Component.onDestruction: reveal.cancel()

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    Column {
        id: column

        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: card.compact ? 10 : 12

        Item {
            id: header

            width: column.width
            implicitHeight: Math.max(headTexts.implicitHeight, openButton.visible ? openButton.height : 0)
            height: implicitHeight
            opacity: card.settled ? 1 : 0

            Behavior on opacity { NumberAnimation { duration: reveal.springDuration; easing: reveal.springEasing } }

            Column {
                id: headTexts

                width: header.width - (openButton.visible ? openButton.width + 8 : 0)
                spacing: 3

                Text {
                    width: headTexts.width
                    text: card.model.title ?? ""
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: card.compact ? TextStyle.subheadline : TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
                Text {
                    width: headTexts.width
                    text: card.model.detail ?? ""
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: card.compact ? TextStyle.caption : TextStyle.subheadline
                    color: Appearance.secondaryText
                }
            }

            SurfaceButton {
                id: openButton

                anchors.right: parent.right
                visible: card.actions.offers("openInPhotos")
                symbol: "macwindow"
                text: card.model.openLabel ?? ""
                onClicked: card.actions.openInPhotos(card.model.ids, card.model.album)
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: card.model.openHelp ?? ""
            }
        }

        Text {
            visible: text.length > 0
            width: column.width
            text: card.model.note ?? ""
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: card.compact ? TextStyle.caption : TextStyle.callout
            color: Appearance.secondaryText
            opacity: card.settled ? 1 : 0
        }

        Item {
            id: grid

            width: column.width
            height: card.rows > 0 ? card.rows * card.tileHeight + (card.rows - 1) * 8 : 0

            Repeater {
                model: card.shown

                PhotoTile {
                    id: tile

                    required property var modelData
                    required property int index
                    readonly property int cell: tile.index
                    readonly property int placeholder: card.sceneIndex(tile.modelData.id)
                    // Until the card settles, the first matches stand over their places in the mosaic.
                    readonly property bool inMosaic: !card.settled && tile.index < card.lead && tile.placeholder >= 0
                                                     && tile.placeholder < card.mosaic.length
                    readonly property var spot: tile.inMosaic ? card.mosaic[tile.placeholder] : null

                    x: tile.inMosaic ? tile.spot.x : (tile.cell % card.columns) * (card.columnWidth + 8)
                    y: tile.inMosaic ? tile.spot.y - grid.y
                                     : Math.floor(tile.cell / card.columns) * (card.tileHeight + 8)
                    width: tile.inMosaic ? tile.spot.width : card.columnWidth
                    height: tile.inMosaic ? tile.spot.height : card.tileHeight
                    z: 1
                    photo: tile.modelData
                    more: card.settled ? tile.modelData.more : ""
                    ring: reveal.stage === "narrowing" && tile.index < reveal.lit
                    opacity: card.settled ? 1 : tile.index < card.lead && reveal.arrived ? 1 : 0

                    Behavior on x { NumberAnimation { duration: reveal.springDuration; easing: reveal.springEasing } }
                    Behavior on y { NumberAnimation { duration: reveal.springDuration; easing: reveal.springEasing } }
                    Behavior on width { NumberAnimation { duration: reveal.springDuration; easing: reveal.springEasing } }
                    Behavior on height { NumberAnimation { duration: reveal.springDuration; easing: reveal.springEasing } }
                    Behavior on opacity { NumberAnimation { duration: reveal.springDuration; easing: reveal.springEasing } }
                }
            }
        }

        FirstThatFits {
            id: actionsRow

            objectName: "photoActions"
            width: column.width
            opacity: card.settled ? 1 : 0

            Repeater {
                model: [{ spacing: 8, long: true }, { spacing: 6, long: false }]

                Row {
                    id: buttonRow

                    required property var modelData

                    spacing: buttonRow.modelData.spacing

                    Repeater {
                        model: card.model.buttons ?? []

                        SurfaceButton {
                            id: button

                            required property var modelData

                            large: !card.compact
                            symbol: button.modelData.symbol
                            text: buttonRow.modelData.long ? button.modelData.longLabel : button.modelData.shortLabel
                            ToolTip.visible: hovered
                            ToolTip.delay: 600
                            ToolTip.text: button.modelData.help
                            onClicked: {
                                if (button.modelData.id === "album")
                                    card.actions.ask(card.model.albumRequest)
                                else if (button.modelData.id === "folder")
                                    card.actions.ask(card.model.folderRequest)
                                else
                                    card.actions.sendPhotos(card.model.ids, button.modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }

    // The mosaic of the reveal, over the card's content while it plays.
    Item {
        id: mosaicLayer

        x: card.padding
        y: card.padding
        width: column.width
        height: column.height
        opacity: card.settled ? 0 : 1
        visible: opacity > 0

        Behavior on opacity { NumberAnimation { duration: reveal.springDuration; easing: reveal.springEasing } }

        Repeater {
            model: card.scene

            PhotoTile {
                id: other

                required property var modelData
                required property int index
                readonly property var spot: card.mosaic[other.index] ?? ({ x: 0, y: 0, width: 0, height: 0 })

                visible: !other.modelData.match
                x: other.spot.x
                y: other.spot.y
                width: other.spot.width
                height: other.spot.height
                photo: other.modelData
                opacity: !reveal.arrived ? 0 : reveal.stage === "narrowing" ? 0.22 : 1
                scale: reveal.arrived ? 1 : 0.94

                Behavior on opacity {
                    SequentialAnimation {
                        PauseAnimation { duration: (other.index % 9) * 30 }
                        NumberAnimation { duration: reveal.springDuration; easing: reveal.springEasing }
                    }
                }
                Behavior on scale {
                    SequentialAnimation {
                        PauseAnimation { duration: (other.index % 9) * 30 }
                        NumberAnimation { duration: reveal.springDuration; easing: reveal.springEasing }
                    }
                }
            }
        }

        Rectangle {
            id: counter

            readonly property var first: card.mosaic[0] ?? ({ x: 0, y: 0 })
            readonly property real edge: card.mosaic.length > 0
                                          ? Math.max(...card.mosaic.map(spot => spot.x + spot.width)) : mosaicLayer.width

            x: counter.edge - width - 6
            y: counter.first.y + 6
            width: counterText.implicitWidth + 18
            height: counterText.implicitHeight + 8
            radius: height / 2
            color: Qt.rgba(Appearance.window.r, Appearance.window.g, Appearance.window.b, 0.85)
            opacity: reveal.stage === "narrowing" && reveal.lit > 0 ? 1 : 0

            // Its digits roll with the spring that lights each match.
            RollingText {
                id: counterText

                objectName: "matchCounter"
                anchors.centerIn: parent
                text: WorldCards.matchCounter(reveal.lit)
                duration: reveal.springDuration
                easing: reveal.springEasing
                from: card.counterHeld >= 0 && reveal.lit > 0 ? WorldCards.matchCounter(reveal.lit - 1) : ""
                held: card.counterHeld
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                font.weight: Font.DemiBold
                color: Appearance.text
            }
        }
    }
}
