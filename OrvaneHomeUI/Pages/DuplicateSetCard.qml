pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI

// One set of identical copies: a check box for whether its extra copies go, its name and detail line,
// and one row per copy with the "Keep" mark on the copy that stays ("Keep this one" on the others
// while the pointer is over them and the set is included). Each row is a previewable file of the
// surrounding set (chosen by a click, looked at with Space or a double-click) with the file menu.
Item {
    id: card

    // {fingerprint, name, detail, included, copies: [file values with `kept`]}.
    required property var group

    signal includedChosen(bool flag)
    signal keepChosen(string path)

    implicitHeight: content.implicitHeight + 24

    DrawnSurface {
        anchors.fill: parent
        radius: 20
    }

    Column {
        id: content

        x: 12
        y: 12
        width: parent.width - 24
        spacing: Spacing.close

        Row {
            leftPadding: Spacing.tight
            spacing: Spacing.row

            CheckBox {
                id: check

                anchors.verticalCenter: parent.verticalCenter
                checked: card.group.included
                Accessible.name: "Delete the extra copies of " + card.group.name
                ToolTip.visible: hovered
                ToolTip.delay: 800
                ToolTip.text: card.group.included ? "Its extra copies are deleted" : "Left alone"
                onToggled: card.includedChosen(check.checked)

                FocusRing {
                    control: check
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1

                Text {
                    width: Math.min(implicitWidth, content.width - 60)
                    text: card.group.name
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }

                RollingText {
                    text: card.group.detail
                    font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.subheadline })
                    color: Appearance.secondaryText
                }
            }
        }

        Repeater {
            model: card.group.copies

            Item {
                id: copyRow

                required property var modelData
                // qmllint disable
                readonly property FilePreviews previews: PageContext.filePreviews as FilePreviews
                // qmllint enable

                width: content.width
                height: row.implicitHeight
                opacity: card.group.included ? 1 : 0.55
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.name
                Accessible.description: modelData.kept ? "Kept" : "Extra copy"
                // The hover button's choice for assistive technology, and Quick Look where the page
                // holds a set of previewable files.
                AccessibleActions.names: copyRow.previews ? ["Keep this one", AccessibleActions.quickLook] : ["Keep this one"]
                AccessibleActions.onTriggered: name => {
                    if (name === AccessibleActions.quickLook)
                        copyRow.previews.previewFile(copyRow.modelData.url);
                    else if (card.group.included && !copyRow.modelData.kept)
                        card.keepChosen(copyRow.modelData.path);
                }

                HoverHandler {
                    id: hover
                }

                PreviewableFile {
                    file: copyRow.modelData.url
                    radius: 12
                }

                SetFileMenu {
                    file: copyRow.modelData.url
                }

                FileListRow {
                    id: row

                    width: parent.width - 124
                    item: copyRow.modelData
                }

                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: copyRow.modelData.kept
                    spacing: Spacing.tight

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 15
                        height: 15
                        name: "checkmark.circle.fill"
                        color: Appearance.green
                    }

                    Text {
                        text: "Keep"
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        font.weight: Font.Medium
                        color: Appearance.text
                    }
                }

                // Under the pointer, or on the chosen copy, where Tab reaches it.
                SurfaceButton {
                    objectName: "keepCopy"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !copyRow.modelData.kept && card.group.included
                             && (hover.hovered || (copyRow.previews !== null && copyRow.previews.selected.length > 0
                                                     && copyRow.previews.isSelected(copyRow.modelData.url)))
                    text: "Keep this one"
                    onClicked: card.keepChosen(copyRow.modelData.path)
                }
            }
        }
    }
}
