pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The card of sets of files with equal contents: per set its name, how many copies and how large each
// is, then one tile per copy saying whether it stays, is an extra copy, went to the Trash or was put
// back. Cut to `limit` sets until "Show all"; the shown copies form one previewable set. `groups` holds
// the sets (`heldDuplicates`); `changes` and `putBack` are a run's, deciding each later copy's state.
FilePreviewSet {
    id: card

    property var groups
    property var changes
    // Change ids, as text. Not a list<string>: the linter of this Qt version will not assign a C++ list of
    // texts (a run card's `putBackIDs`) to one.
    property var putBack: []
    property int limit: 3
    property bool showsAll: false

    readonly property var model: ReplyCards.duplicatesCard(card.groups, card.changes, card.putBack, card.limit,
                                                           card.showsAll)

    files: card.model.files || []
    implicitWidth: 480
    implicitHeight: column.implicitHeight + 28

    component CopyTile: Item {
        id: tile

        property var copy: ({})
        readonly property bool keeps: tile.copy.state === "keeps"

        width: 104
        implicitHeight: tileColumn.implicitHeight + 8
        Accessible.role: Accessible.Graphic
        Accessible.name: tile.copy.label || ""
        // The linter of this Qt version cannot see this module's own attached types.
        // qmllint disable
        PageHelp.text: tile.copy.path || ""
        ToolTip.visible: tileHover.hovered && tile.PageHelp.shown.length > 0
        ToolTip.text: tile.PageHelp.shown
        // qmllint enable
        ToolTip.delay: 600

        HoverHandler { id: tileHover }

        PreviewableFile {
            file: tile.copy.url || ""
            radius: 8
        }
        SetFileMenu {
            file: tile.copy.url || ""
        }

        Column {
            id: tileColumn

            y: 4
            width: parent.width
            spacing: Spacing.close

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 72
                height: 72

                Rectangle {
                    visible: tile.keeps
                    anchors.centerIn: parent
                    width: 80
                    height: 80
                    radius: 13
                    color: "transparent"
                    border.width: 1.5
                    border.color: Appearance.green
                }
                FileThumbnail {
                    anchors.fill: parent
                    opacity: tile.copy.state === "removed" ? 0.45 : 1
                    size: 72
                    path: tile.copy.path || ""
                    modified: tile.copy.item ? (tile.copy.item.modified || "") : ""
                    contentType: tile.copy.item ? (tile.copy.item.contentType || "") : ""
                    style: tile.copy.item ? (tile.copy.item.style || "icon") : "icon"
                    cornerRadius: 10
                }
                Rectangle {
                    visible: tile.keeps
                    x: parent.width - width / 2 - 4
                    y: -height / 2 + 4
                    width: 20
                    height: 20
                    radius: 10
                    color: Appearance.window

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: Spacing.line
                        radius: width / 2
                        color: Appearance.green

                        SymbolImage {
                            anchors.centerIn: parent
                            width: 10
                            height: 10
                            name: "checkmark"
                            color: "white"
                        }
                    }
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Spacing.tight

                SystemIconImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    sourceSize.width: 28
                    sourceSize.height: 28
                    source: "image://systemicon/folder/" + (tile.copy.folder || "")
                    symbol: "folder.fill"
                    symbolShare: 1
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, tile.width - 18)
                    text: tile.copy.folderName || ""
                    elide: Text.ElideMiddle
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    color: Appearance.text
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: tile.copy.word || ""
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption - 1
                font.weight: tile.keeps ? Font.DemiBold : Font.Normal
                color: tile.keeps ? Appearance.green : Appearance.secondaryText
            }
        }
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
        spacing: Spacing.group

        Repeater {
            model: card.model.groups || []

            Arrival {
                id: arrival

                required property var modelData
                required property int index

                width: column.width
                implicitHeight: block.implicitHeight + (arrival.index > 0 ? 15 : 0)
                kind: "fromAbove"
                delay: Motion.delay(arrival.index)
                shown: false
                Component.onCompleted: shown = true

                Rectangle {
                    visible: arrival.index > 0
                    width: parent.width
                    height: 1
                    color: Appearance.separator
                }

                Column {
                    id: block

                    y: arrival.index > 0 ? 15 : 0
                    width: parent.width
                    spacing: Spacing.standard

                    Row {
                        width: parent.width
                        spacing: Spacing.standard

                        Text {
                            id: groupName

                            width: Math.min(implicitWidth, block.width - groupDetail.implicitWidth - 16)
                            text: arrival.modelData.name
                            elide: Text.ElideMiddle
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.body
                            font.weight: Font.DemiBold
                            color: Appearance.text
                        }
                        Text {
                            id: groupDetail

                            anchors.baseline: groupName.baseline
                            text: arrival.modelData.detail
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.secondaryText
                        }
                    }
                    Row {
                        spacing: Spacing.section

                        Repeater {
                            model: arrival.modelData.copies

                            CopyTile {
                                required property var modelData

                                copy: modelData
                            }
                        }
                    }
                }
            }
        }

        ShowAllButton {
            id: toggle

            visible: card.model.hasToggle === true
            total: card.model.total || 0
            showsAll: card.showsAll
            onShowsAllChanged: card.showsAll = toggle.showsAll
        }
    }
}
