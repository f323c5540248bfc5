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

            anchors.verticalCenter: parent.verticalCenter
            file: modelData
            onRemoveRequested: chips.edited(RequestListing.without(chips.files, modelData))
        }
    }

    AbstractButton {
        id: more

        objectName: "moreFiles"
        anchors.verticalCenter: parent.verticalCenter
        visible: chips.files.length > chips.shown
        implicitWidth: more.contentItem.implicitWidth + 20
        implicitHeight: 28
        text: "+" + (chips.files.length - chips.shown)
        onClicked: menu.popup(more, 0, more.height + 4)
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: RequestListing.namesFrom(chips.files, chips.shown)

        background: Rectangle {
            radius: height / 2
            color: Appearance.quaternaryFill
        }

        contentItem: TabularText {
            text: more.text
            color: Appearance.text
            font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.callout, weight: Font.Medium })
        }

        Menu {
            id: menu

            Repeater {
                model: Array.from(chips.files).slice(Math.max(0, chips.shown))

                MenuItem {
                    required property url modelData

                    text: "Remove " + RequestListing.fileName(modelData)
                    icon.name: "window-close"
                    onTriggered: chips.edited(RequestListing.without(chips.files, modelData))
                }
            }
        }
    }
}
