pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// One file, folder, app or symbol as a tile: its picture (a thumbnail, an icon or a symbol) with a badge
// telling what became of it, its name and up to two quieter lines. A tile whose item exists on this
// computer can be chosen, previewed and given the file menu. `picture` is { kind ("file", "folder",
// "app", "symbol"), path, symbol, modified, filled }; `badge` is "", "keeps", "putBack" or "removed".
Item {
    id: tile

    property var picture: ({ kind: "symbol", symbol: "doc" })
    property string title
    property string caption
    property string detail
    property string badge
    property string sentence
    property real size: 56
    property bool isQuiet: false

    readonly property string path: tile.picture.kind === "symbol" ? "" : (tile.picture.path || "")
    readonly property url file: existing.existing.length > 0 ? existing.existing[0] : ""
    readonly property string label: tile.sentence.length > 0 ? tile.sentence
                                    : tile.title + (tile.caption.length > 0 ? " · " + tile.caption : "")
                                      + (tile.detail.length > 0 ? " · " + tile.detail : "")

    implicitWidth: Math.max(tile.size, titleText.implicitWidth) + 8
    implicitHeight: stack.implicitHeight + 12

    // Looked at off the main thread; items not on this computer count as absent.
    ExistingFiles {
        id: existing

        files: tile.path.length > 0 ? [ReplyTiles.fileUrl(tile.path)] : []
    }

    PreviewableFile {
        visible: String(tile.file).length > 0
        enabled: visible
        file: tile.file
        radius: 8
    }

    Column {
        id: stack

        x: 4
        y: 6
        width: tile.width - 8
        spacing: 5

        Item {
            id: pictureFrame

            anchors.horizontalCenter: parent.horizontalCenter
            width: tile.size
            height: tile.size
            opacity: tile.isQuiet ? 0.55 : 1

            FileThumbnail {
                visible: tile.picture.kind === "file"
                anchors.fill: parent
                path: tile.picture.kind === "file" ? tile.path : ""
                modified: tile.picture.modified || ""
                size: tile.size
                style: tile.picture.filled ? "fill" : "icon"
                cornerRadius: tile.picture.filled ? tile.size * 0.14 : 0
            }

            SystemIconImage {
                visible: tile.picture.kind === "folder" || tile.picture.kind === "app"
                anchors.fill: parent
                sourceSize.width: tile.size * 2
                sourceSize.height: tile.size * 2
                source: tile.picture.kind === "folder" ? "image://systemicon/folder/" + tile.path
                        : tile.picture.kind !== "app" ? ""
                        : tile.path.endsWith(".desktop") ? "image://systemicon/app/" + tile.path.split("/").pop()
                        : "image://systemicon/file/" + tile.path
                symbol: tile.picture.kind === "folder" ? "folder.fill" : "app"
                symbolShare: 0.6
            }

            Rectangle {
                visible: tile.picture.kind === "symbol"
                anchors.centerIn: parent
                width: tile.size * 0.86
                height: width
                radius: tile.size * 0.2
                color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g,
                               Appearance.quaternaryFill.b, Appearance.quaternaryFill.a * 0.8)

                SymbolImage {
                    anchors.centerIn: parent
                    width: tile.size * 0.42
                    height: width
                    name: tile.picture.kind === "symbol" ? tile.picture.symbol : "doc"
                    color: Appearance.secondaryText
                }
            }

            Rectangle {
                visible: tile.badge.length > 0
                x: parent.width - width + 5
                y: parent.height - height + 4
                width: 22
                height: 22
                radius: 11
                color: Appearance.window

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: Spacing.line
                    radius: width / 2
                    color: tile.badge === "keeps" ? Appearance.green : Appearance.gray

                    SymbolImage {
                        anchors.centerIn: parent
                        width: 12
                        height: 12
                        name: tile.badge === "keeps" ? "checkmark"
                              : tile.badge === "putBack" ? "arrow.uturn.backward" : "trash"
                        color: "white"
                    }
                }
            }
        }

        Text {
            id: titleText

            width: parent.width
            text: tile.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideMiddle
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            font.weight: Font.Medium
            color: tile.isQuiet ? Appearance.secondaryText : Appearance.text
        }

        Text {
            visible: tile.caption.length > 0
            width: parent.width
            text: tile.caption
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption - 1
            color: Appearance.secondaryText
        }

        Text {
            visible: tile.detail.length > 0
            width: parent.width
            text: tile.detail
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption - 1
            color: Appearance.tertiaryText
        }
    }

    SetFileMenu {
        visible: String(tile.file).length > 0
        enabled: visible
        file: tile.file
    }

    HoverHandler { id: hover }
    // The linter of this Qt version cannot see this module's own attached types.
    // qmllint disable
    PageHelp.text: tile.sentence.length > 0 ? tile.sentence : tile.title
    ToolTip.visible: hover.hovered && tile.PageHelp.shown.length > 0
    ToolTip.text: tile.PageHelp.shown
    // qmllint enable
    ToolTip.delay: 600

    Accessible.role: Accessible.Graphic
    Accessible.name: tile.label
}
