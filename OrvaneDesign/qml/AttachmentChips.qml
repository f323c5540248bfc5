pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The files attached to a request: a chip for each of the first `shown`, then "+N", a menu that names
// the rest and takes any of them away. Edits leave as `edited` with the new list; the owner keeps it.
Row {
    id: chips

    required property var files
    property int shown: 2

    signal edited(var files)

    spacing: 6
    Accessible.role: Accessible.Grouping
    Accessible.name: "Files to ask about"

    Repeater {
        model: Array.from(chips.files).slice(0, Math.max(0, chips.shown))

        AttachmentChip {
            required property url modelData

            file: modelData
            onRemoveRequested: chips.edited(RequestListing.filesWithout(chips.files, modelData))
        }
    }

    AbstractButton {
        id: more

        objectName: "moreFiles"
        visible: chips.files.length > chips.shown
        implicitWidth: Math.ceil(moreMetrics.advanceWidth) + 20
        implicitHeight: 28
        text: "+" + (chips.files.length - chips.shown)
        onClicked: menu.popup(more, 0, more.height + 4)
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: RequestListing.namesAfter(chips.files, chips.shown)

        background: Rectangle {
            radius: height / 2
            color: Appearance.quaternaryFill

            TabularText {
                anchors.centerIn: parent
                text: more.text
                color: Appearance.text
                font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.callout, weight: Font.Medium })
            }
        }

        contentItem: null

        TextMetrics {
            id: moreMetrics

            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            font.weight: Font.Medium
            text: more.text
        }

        Menu {
            id: menu

            Repeater {
                model: Array.from(chips.files).slice(Math.max(0, chips.shown))

                MenuItem {
                    required property url modelData

                    text: "Remove " + RequestListing.nameOf(modelData)
                    icon.name: "window-close"
                    onTriggered: chips.edited(RequestListing.filesWithout(chips.files, modelData))
                }
            }
        }
    }
}
