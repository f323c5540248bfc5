pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// The files attached to a request: up to three as name chips, four or more as thumbnails (eight at most,
// then "and N more"), arriving one after another.
Row {
    id: requestFiles

    required property list<string> paths
    property string travelPrefix: ""

    spacing: 4
    Accessible.role: Accessible.List
    Accessible.name: RequestFilesLook.label(requestFiles.paths)

    Repeater {
        objectName: "requestFileItems"
        model: RequestFilesLook.shown(requestFiles.paths)

        delegate: Item {
            id: fileItem

            required property string modelData
            required property int index

            objectName: "requestFile"
            implicitWidth: loader.implicitWidth
            implicitHeight: loader.implicitHeight
            opacity: 0

            Loader {
                id: loader

                sourceComponent: RequestFilesLook.asChips(requestFiles.paths) ? chip : thumbnail
            }
            Component {
                id: chip
                NamedFile { path: fileItem.modelData }
            }
            Component {
                id: thumbnail
                Item {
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
                        path: fileItem.modelData
                    }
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
        leftPadding: 4
        visible: text.length > 0
        text: RequestFilesLook.more(requestFiles.paths)
        color: Appearance.secondaryText
        font.pixelSize: TextStyle.callout
    }
}
