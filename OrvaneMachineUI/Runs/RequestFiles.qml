pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The files attached to a request: up to three as name chips, four or more as thumbnails (eight at most,
// then "and N more"), arriving one after another.
Row {
    id: requestFiles

    required property list<string> paths
    property string travelPrefix: ""

    spacing: Spacing.tight
    Accessible.role: Accessible.List
    Accessible.name: RequestFilesLook.label(requestFiles.paths)

    Repeater {
        objectName: "requestFileItems"
        model: RequestFilesLook.shown(requestFiles.paths)

        delegate: Item {
            id: fileItem

            required property string modelData
            required property int index

            // A few files show as named chips, more as thumbnails. Both forms are items that show or
            // hide: Qt 6.4's Loader cannot make a component bound to this file, so made on demand
            // neither form was ever drawn.
            readonly property bool asChips: RequestFilesLook.asChips(requestFiles.paths)

            objectName: "requestFile"
            implicitWidth: asChips ? chip.implicitWidth : 32
            implicitHeight: asChips ? chip.implicitHeight : 32
            opacity: 0

            NamedFile {
                id: chip

                visible: fileItem.asChips
                path: fileItem.asChips ? fileItem.modelData : ""
            }
            Item {
                visible: !fileItem.asChips
                implicitWidth: 32
                implicitHeight: 32
                FileThumbnail {
                    x: 2
                    y: 2
                    width: 28
                    height: 28
                    size: 28
                    cornerRadius: 5.6
                    style: RequestFilesLook.thumbnailStyle(fileItem.modelData)
                    // Asks for no picture while the chips show.
                    path: fileItem.asChips ? "" : fileItem.modelData
                }
            }
            Timer {
                running: true
                interval: RequestFilesLook.arrivalDelay(fileItem.index)
                onTriggered: fileItem.opacity = 1
            }
            Behavior on opacity { NumberAnimation { duration: Motion.reduceMotion ? 0 : 180 } }
        }
    }

    Text {
        objectName: "requestFilesMore"
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: Spacing.tight
        visible: text.length > 0
        text: RequestFilesLook.more(requestFiles.paths)
        color: Appearance.secondaryText
        font.pixelSize: TextStyle.callout
    }
}
