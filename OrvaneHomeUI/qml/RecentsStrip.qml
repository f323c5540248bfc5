pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// One row of recently opened files: as many 76-point tiles as fit, kept at the leading edge. A click
// chooses a tile (Control adds to the choice), a double click or the "Open" action opens it.
Item {
    id: strip

    // Each file as the page's state gives it: path, name, contentType, folder.
    property var items: []
    // How many tiles fit; the page works it out from the width (8 until the width is known).
    property int fits: 8
    property var chosen: []

    signal open(int index)

    implicitHeight: 112
    implicitWidth: 600

    Row {
        spacing: Spacing.tight
        Repeater {
            model: Math.min(strip.items.length, strip.fits)
            delegate: AbstractButton {
                id: tile
                required property int index
                readonly property var file: strip.items[index] || ({ "path": "", "name": "", "symbol": "doc" })
                readonly property bool isChosen: strip.chosen.indexOf(index) >= 0
                width: 108
                height: 112
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: file.name
                ToolTip.visible: hovered
                ToolTip.delay: 800
                ToolTip.text: file.name
                onClicked: {
                    const ctrl = Qt.application.keyboardModifiers & Qt.ControlModifier
                    let picked = ctrl ? strip.chosen.slice() : []
                    const at = picked.indexOf(index)
                    if (at >= 0 && ctrl)
                        picked.splice(at, 1)
                    else
                        picked.push(index)
                    picked.sort((a, b) => a - b)
                    strip.chosen = picked
                }
                onDoubleClicked: strip.open(index)
                Accessible.onPressAction: strip.open(index)

                Rectangle {
                    x: 16
                    width: 76
                    height: 76
                    radius: 12
                    color: tile.isChosen ? Qt.rgba(Appearance.accent.r, Appearance.accent.g, Appearance.accent.b, 0.22)
                                         : (tile.hovered ? Appearance.quaternaryFill : "transparent")
                    Image {
                        id: icon
                        anchors.centerIn: parent
                        width: 56
                        height: 56
                        visible: status === Image.Ready
                        source: tile.file.path ? "image://systemicon/file/" + encodeURIComponent(tile.file.path) : ""
                        sourceSize.width: 112
                        sourceSize.height: 112
                        fillMode: Image.PreserveAspectFit
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 56
                        height: 56
                        radius: CornerRadius.tile
                        visible: icon.status !== Image.Ready
                        color: Appearance.quaternaryFill
                        SymbolImage {
                            anchors.centerIn: parent
                            name: tile.file.symbol || "doc"
                            pointSize: 24
                            color: Appearance.secondaryText
                        }
                    }
                }
                Text {
                    y: 80
                    width: parent.width
                    text: tile.file.name
                    horizontalAlignment: Text.AlignHCenter
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.subheadline
                    color: tile.isChosen ? Appearance.accent : Appearance.text
                    elide: Text.ElideMiddle
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
