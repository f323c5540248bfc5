pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// What a run changed: personal-data items as rows, moves between two folders and renames inside one
// as groups, every other changed file as a tile, each saying whether it was put back or can still be.
// Cut to `limit` changes until "Show all". `changes` holds the run's changes (`heldChanges`);
// `restorable` and `putBack` are change ids. No surface of its own: it stands inside a run's view.
FilePreviewSet {
    id: gallery

    property var changes
    property list<string> restorable: []
    property list<string> putBack: []
    property int limit: 12
    property bool showsAll: false

    readonly property var model: ReplyCards.changesGallery(gallery.changes, gallery.restorable,
                                                           gallery.putBack, gallery.limit, gallery.showsAll)
    readonly property var items: gallery.model.items || []
    readonly property var moves: gallery.model.moves || []
    readonly property var renames: gallery.model.renames || []
    readonly property var others: gallery.model.others || []

    files: gallery.model.files || []
    implicitWidth: 480
    implicitHeight: column.implicitHeight

    component FolderBadge: Row {
        id: badge

        property var folder: ({})
        property real size: 26

        spacing: Spacing.close

        SystemIconImage {
            anchors.verticalCenter: parent.verticalCenter
            width: badge.size
            height: badge.size
            sourceSize.width: badge.size * 2
            sourceSize.height: badge.size * 2
            source: "image://systemicon/folder/" + (badge.folder.path || "")
            symbol: "folder.fill"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.folder.name || ""
            elide: Text.ElideMiddle
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            font.weight: Font.Medium
            color: Appearance.text
        }
    }

    component PutBackLabel: Row {
        spacing: Spacing.tight

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 11
            height: 11
            name: "arrow.uturn.backward"
            color: Appearance.secondaryText
        }
        Text {
            text: qsTr("Put back")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            color: Appearance.secondaryText
        }
    }

    component ChangeTile: ItemTile {
        required property var tileData

        picture: tileData.picture
        title: tileData.title
        caption: tileData.caption
        detail: tileData.detail
        badge: tileData.badge
        sentence: tileData.sentence
        isQuiet: tileData.quiet
        size: 52
    }

    Column {
        id: column

        width: gallery.width
        spacing: Spacing.row

        Column {
            visible: gallery.items.length > 0
            width: parent.width
            spacing: Spacing.standard

            Repeater {
                model: gallery.items

                Row {
                    id: itemRow

                    required property var modelData

                    spacing: Spacing.standard
                    Accessible.role: Accessible.StaticText
                    Accessible.name: itemRow.modelData.summary
                                     + (itemRow.modelData.state.length > 0 ? ". " + itemRow.modelData.state : "")

                    Item {
                        width: 18
                        height: summary.implicitHeight

                        SymbolImage {
                            anchors.centerIn: parent
                            width: 14
                            height: 14
                            name: itemRow.modelData.symbol
                            color: Appearance.secondaryText
                        }
                    }
                    Column {
                        spacing: Spacing.line

                        Text {
                            id: summary

                            width: Math.min(implicitWidth, gallery.width - 26)
                            text: itemRow.modelData.summary
                            wrapMode: Text.Wrap
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: itemRow.modelData.putBack ? Appearance.secondaryText : Appearance.text
                        }
                        Text {
                            visible: text.length > 0
                            text: itemRow.modelData.state
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.caption
                            color: Appearance.secondaryText
                        }
                    }
                }
            }
        }

        Repeater {
            model: gallery.moves

            Column {
                id: moveGroup

                required property var modelData

                width: column.width
                spacing: Spacing.standard
                Accessible.role: Accessible.Grouping
                Accessible.name: moveGroup.modelData.label

                Item {
                    width: parent.width
                    height: moveHeader.implicitHeight

                    Row {
                        id: moveHeader

                        spacing: Spacing.section

                        FolderBadge { folder: moveGroup.modelData.from }
                        // The arrow turns back once every change of the group is put back, the one
                        // fading into the other.
                        Item {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 13
                            height: 13

                            Repeater {
                                model: ["arrow.right", "arrow.left"]

                                SymbolImage {
                                    required property string modelData
                                    required property int index

                                    anchors.fill: parent
                                    name: modelData
                                    color: Appearance.tertiaryText
                                    opacity: (index === 1) === moveGroup.modelData.allPutBack ? 1 : 0

                                    Behavior on opacity {
                                        NumberAnimation {
                                            duration: Motion.durationOf("state", Motion.reduceMotion)
                                        }
                                    }
                                }
                            }
                        }
                        FolderBadge { folder: moveGroup.modelData.to }
                    }
                    PutBackLabel {
                        visible: moveGroup.modelData.allPutBack
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }

                TileGrid {
                    width: parent.width
                    height: implicitHeight
                    minimum: 88
                    spacing: Spacing.close
                    rowSpacing: Spacing.standard

                    Repeater {
                        model: moveGroup.modelData.tiles

                        ChangeTile {
                            required property var modelData

                            tileData: modelData
                        }
                    }
                }
            }
        }

        Repeater {
            model: gallery.renames

            Column {
                id: renameGroup

                required property var modelData

                width: column.width
                spacing: Spacing.standard

                Row {
                    spacing: Spacing.close

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("In")
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.secondaryText
                    }
                    FolderBadge {
                        folder: renameGroup.modelData.folder
                        size: 20
                    }
                }

                Repeater {
                    model: renameGroup.modelData.rows

                    Item {
                        id: renameRow

                        required property var modelData
                        readonly property bool putBack: renameRow.modelData.putBack

                        width: renameGroup.width
                        height: 36
                        Accessible.role: Accessible.StaticText
                        Accessible.name: renameRow.modelData.label

                        ExistingFiles {
                            id: existing

                            files: [ReplyTiles.fileUrl(renameRow.modelData.path)]
                        }

                        Item {
                            id: thumbnail

                            readonly property string drawn: existing.existing.length > 0
                                                            ? renameRow.modelData.path : renameRow.modelData.fallback

                            width: 36
                            height: 36

                            FileThumbnail {
                                x: 3
                                y: 3
                                width: 30
                                height: 30
                                path: thumbnail.drawn
                                size: 30
                                style: ReplyTiles.drawsFilled(thumbnail.drawn) ? "fill" : "icon"
                                cornerRadius: ReplyTiles.drawsFilled(thumbnail.drawn) ? 30 * 0.16 : 0
                            }
                            PreviewableFile {
                                visible: existing.existing.length > 0
                                enabled: visible
                                file: visible ? existing.existing[0] : ""
                                radius: 8
                            }
                            SetFileMenu {
                                visible: existing.existing.length > 0
                                enabled: visible
                                file: visible ? existing.existing[0] : ""
                            }
                        }

                        Text {
                            id: oldName

                            x: 46
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, (renameRow.width - 46 - 30) / 2)
                            text: renameRow.modelData.oldName
                            elide: Text.ElideMiddle
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: renameRow.putBack ? Appearance.text : Appearance.secondaryText
                        }
                        SymbolImage {
                            id: renameArrow

                            x: oldName.x + oldName.width + 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: 11
                            height: 11
                            name: "arrow.right"
                            color: Appearance.tertiaryText
                        }
                        Text {
                            x: renameArrow.x + renameArrow.width + 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, renameRow.width - x - (undone.visible ? undone.width + 8 : 0))
                            text: renameRow.modelData.newName
                            elide: Text.ElideMiddle
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            font.weight: renameRow.putBack ? Font.Normal : Font.Medium
                            font.strikeout: renameRow.putBack
                            color: renameRow.putBack ? Appearance.secondaryText : Appearance.text
                        }
                        PutBackLabel {
                            id: undone

                            visible: renameRow.putBack
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }

        TileGrid {
            visible: gallery.others.length > 0
            width: parent.width
            height: visible ? implicitHeight : 0
            minimum: 88
            spacing: Spacing.close
            rowSpacing: Spacing.standard

            Repeater {
                model: gallery.others

                ChangeTile {
                    required property var modelData

                    tileData: modelData
                }
            }
        }

        ShowAllButton {
            id: toggle

            visible: gallery.model.hasToggle === true
            total: gallery.model.total || 0
            showsAll: gallery.showsAll
            onShowsAllChanged: gallery.showsAll = toggle.showsAll
        }
    }
}
