pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI

// The column at the trailing edge that describes what is chosen: a hint for nothing, the facts of one
// file, or the count, size, kinds and names of several.
Item {
    id: column

    required property InspectorModel model

    signal revealRequested(string path)

    Column {
        visible: column.model.count === 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: 72
        width: parent.width - 32
        spacing: Spacing.standard
        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "info.circle"
            width: 40
            height: 40
            color: Appearance.secondaryText
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "No file chosen"
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title3
            font.weight: Font.DemiBold
            color: Appearance.text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Choose a file to see its details here."
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.secondaryText
        }
    }

    Flickable {
        visible: column.model.count > 0
        anchors.fill: parent
        contentHeight: facts.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: facts
            x: 16
            y: 16
            width: column.width - 32
            spacing: Spacing.wide

            InspectorPreviewBox {
                objectName: "inspectorPreview"
                visible: column.model.count === 1
                width: parent.width
                file: column.model.count === 1 ? column.model.pictures[0] : ({})
                internetLocation: column.model.internetLocation
            }

            Item {
                visible: column.model.count > 1
                width: parent.width
                height: 150

                ThumbnailStack {
                    anchors.centerIn: parent
                    items: column.model.pictures
                    size: 96
                    limit: 3
                }
            }

            Column {
                width: parent.width
                spacing: 3
                Text {
                    width: parent.width
                    text: column.model.title
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: 3
                    elide: Text.ElideMiddle
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
                RollingText {
                    text: column.model.subtitle
                    font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.callout })
                    color: Appearance.secondaryText
                }
            }

            InspectorSection {
                width: parent.width
                visible: column.model.rows.length > 0
                title: column.model.count === 1 ? "Information" : "Kinds"
                InspectorRows {
                    width: parent.width
                    rows: column.model.rows
                }
            }

            InspectorSection {
                width: parent.width
                visible: column.model.count === 1 && column.model.hasDetails
                title: "Where"
                Row {
                    width: parent.width
                    spacing: Spacing.standard
                    Text {
                        width: parent.width - reveal.width - 8
                        text: column.model.whereText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.text
                    }
                    SurfaceButton {
                        id: reveal
                        text: "Show in File Manager"
                        onClicked: column.revealRequested(column.model.path)
                    }
                }
            }

            InspectorSection {
                width: parent.width
                visible: column.model.whereFrom.length > 0
                title: "Downloaded from"
                Column {
                    width: parent.width
                    spacing: Spacing.section
                    Repeater {
                        model: column.model.whereFrom
                        Column {
                            id: address
                            required property var modelData
                            width: parent.width
                            spacing: 1
                            Accessible.role: Accessible.StaticText
                            Accessible.name: address.modelData.shown

                            // The one action on an address: copying its text as stored. Nothing is
                            // opened. A password in it is shown hidden.
                            TapHandler {
                                acceptedButtons: Qt.RightButton
                                onTapped: copyMenu.popup()
                            }

                            Menu {
                                id: copyMenu

                                MenuItem {
                                    text: "Copy"
                                    onTriggered: FileBlocks.copyText(address.modelData.address)
                                }
                            }
                            Text {
                                visible: address.modelData.host.length > 0
                                text: address.modelData.host
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.callout
                                font.weight: Font.Medium
                                color: Appearance.text
                            }
                            Text {
                                width: parent.width
                                text: address.modelData.shown
                                wrapMode: Text.WrapAnywhere
                                maximumLineCount: 3
                                elide: Text.ElideMiddle
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.caption
                                color: Appearance.secondaryText
                            }
                        }
                    }
                }
            }

            InspectorSection {
                width: parent.width
                visible: column.model.count > 1
                title: "Items"
                Column {
                    width: parent.width
                    spacing: Spacing.tight
                    Repeater {
                        model: column.model.names
                        Text {
                            required property string modelData
                            width: parent.width
                            text: modelData
                            elide: Text.ElideMiddle
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.text
                        }
                    }
                    Text {
                        visible: column.model.moreLine.length > 0
                        text: column.model.moreLine
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.secondaryText
                    }
                }
            }
        }
    }
}
