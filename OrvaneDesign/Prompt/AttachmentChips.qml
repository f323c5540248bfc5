pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQml.Models
import OrvaneDesign

// The files attached to a request: a chip for each of the first `shown`, then "+N", a menu that names
// the rest and takes any of them away. Edits leave as `edited` with the new list; the owner keeps it.
Row {
    id: chips

    required property var files
    property int shown: 2

    signal edited(var files)

    spacing: Spacing.close
    Accessible.role: Accessible.Grouping
    Accessible.name: "Files to ask about"

    // The shown files, kept in step with `files` one change at a time so that a chip that arrives or
    // leaves is animated on its own and the others glide aside. (The linter of this Qt version does not
    // know ListModel.)
    // qmllint disable
    ListModel {
        id: shownFiles
    }

    function follow() {
        const wanted = Array.from(chips.files || []).slice(0, Math.max(0, chips.shown)).map(file => String(file));
        for (let at = shownFiles.count - 1; at >= 0; --at) {
            if (wanted.indexOf(shownFiles.get(at).file) < 0)
                shownFiles.remove(at);
        }
        for (let at = 0; at < wanted.length; ++at) {
            let found = -1;
            for (let look = at; look < shownFiles.count && found < 0; ++look) {
                if (shownFiles.get(look).file === wanted[at])
                    found = look;
            }
            if (found < 0)
                shownFiles.insert(at, { "file": wanted[at] });
            else if (found !== at)
                shownFiles.move(found, at, 1);
        }
    }

    // qmllint enable

    onFilesChanged: chips.follow()
    onShownChanged: chips.follow()
    Component.onCompleted: chips.follow()

    ListView {
        id: list

        objectName: "attachmentList"
        readonly property int duration: Motion.durationOf("attachments", Motion.reduceMotion)

        visible: count > 0
        width: contentWidth
        height: 28
        orientation: ListView.Horizontal
        interactive: false
        spacing: chips.spacing
        model: shownFiles

        delegate: AttachmentChip {
            id: chip

            onRemoveRequested: chips.edited(RequestListing.filesWithout(chips.files, chip.file))
        }

        // A chip arrives and leaves fading and growing from, or shrinking to, 0.8 about its centre.
        add: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: list.duration
                easing: Motion.easingOf("attachments", Motion.reduceMotion)
            }
            NumberAnimation {
                property: "scale"
                from: 0.8
                to: 1
                duration: list.duration
                easing: Motion.easingOf("attachments", Motion.reduceMotion)
            }
        }
        remove: Transition {
            NumberAnimation {
                property: "opacity"
                to: 0
                duration: list.duration
                easing: Motion.easingOf("attachments", Motion.reduceMotion)
            }
            NumberAnimation {
                property: "scale"
                to: 0.8
                duration: list.duration
                easing: Motion.easingOf("attachments", Motion.reduceMotion)
            }
        }
        displaced: Transition {
            NumberAnimation {
                property: "x"
                duration: list.duration
                easing: Motion.easingOf("attachments", Motion.reduceMotion)
            }
            // A chip displaced while it arrives ends fully shown.
            NumberAnimation {
                properties: "opacity,scale"
                to: 1
                duration: list.duration
                easing: Motion.easingOf("attachments", Motion.reduceMotion)
            }
        }
        move: Transition {
            NumberAnimation {
                property: "x"
                duration: list.duration
                easing: Motion.easingOf("attachments", Motion.reduceMotion)
            }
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

            RollingText {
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
