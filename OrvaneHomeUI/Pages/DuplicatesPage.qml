pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI

// The sets of files with the same contents: one card per set with a check box (whether its extra
// copies go), its copies and which one stays; the header's button hands the one deletion request on,
// and "Look Further" runs the search again while it has not finished. The page deletes nothing.
// Every copy is one file of the page's set of previewable files: it can be chosen (the inspector and
// the window's commands see the choice), looked at with Space and given the file menu, so a copy can
// be looked at before it is deleted.
Item {
    id: duplicatesPage

    required property DuplicatesModel model
    property HomeCommands commands: null
    readonly property var groups: duplicatesPage.model.groups
    // The chosen copies' file URLs, as the set reports them.
    property list<url> chosen: []
    readonly property alias previews: copies.previews
    readonly property alias previewWindow: copies.previewWindow

    function report() {
        if (duplicatesPage.commands)
            duplicatesPage.model.reportTo(duplicatesPage.commands, duplicatesPage.chosen);
    }

    Component.onCompleted: {
        if (!duplicatesPage.model.hasGroups)
            duplicatesPage.model.startLoad(false);
        duplicatesPage.report();
    }
    Component.onDestruction: {
        if (duplicatesPage.commands && duplicatesPage.model)
            duplicatesPage.model.stopReportingTo(duplicatesPage.commands);
    }
    onChosenChanged: duplicatesPage.report()

    Connections {
        target: duplicatesPage.model

        function onGroupsChanged() {
            duplicatesPage.report();
        }
    }

    FilePreviewSet {
        id: copies

        anchors.fill: parent
        files: duplicatesPage.model.copyFiles
        focus: true
        onSelect: files => duplicatesPage.chosen = files

        Flickable {
            id: scroll

            anchors.fill: parent
            contentHeight: column.height + 30
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            FocusReveal {
                flickable: scroll
            }

            Column {
                id: column

                x: 28
                y: 6
                width: scroll.width - 56
                spacing: Spacing.wide

                PageHeader {
                    width: parent.width
                    title: "Duplicates"
                    line: duplicatesPage.model.headerLine
                    rule: "Files with exactly the same contents, compared byte for byte, 50 KB or larger."
                    titleOnItsOwnLine: false

                    Column {
                        spacing: Spacing.close

                        SurfaceButton {
                            objectName: "deleteCopies"
                            anchors.right: parent.right
                            visible: duplicatesPage.model.deleteTitle.length > 0
                            prominent: true
                            large: true
                            text: duplicatesPage.model.deleteTitle
                            onClicked: duplicatesPage.model.sendRequest()
                        }

                        Text {
                            anchors.right: parent.right
                            visible: duplicatesPage.model.deleteTitle.length > 0
                            text: duplicatesPage.model.appName + " lists every copy and asks before deleting any."
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.secondaryText
                        }

                        SurfaceButton {
                            objectName: "lookFurther"
                            anchors.right: parent.right
                            visible: duplicatesPage.model.isPartial && duplicatesPage.groups.length > 0
                            enabled: !duplicatesPage.model.isLoading
                            text: "Look Further"
                            onClicked: duplicatesPage.model.startLoad(true)
                        }

                        Text {
                            anchors.right: parent.right
                            visible: text.length > 0
                            horizontalAlignment: Text.AlignRight
                            text: duplicatesPage.model.outsideNote
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.secondaryText
                        }
                    }
                }

                Repeater {
                    model: duplicatesPage.groups

                    DuplicateSetCard {
                        required property var modelData

                        width: column.width
                        group: modelData
                        onIncludedChosen: flag => duplicatesPage.model.setIncluded(modelData.fingerprint, flag)
                        onKeepChosen: path => duplicatesPage.model.keepPath(modelData.fingerprint, path)
                    }
                }

                Item {
                    visible: duplicatesPage.model.hasGroups && duplicatesPage.groups.length === 0
                             && !duplicatesPage.model.isLoading
                    width: parent.width
                    height: visible ? empty.implicitHeight + 48 : 0

                    EmptyState {
                        id: empty

                        y: 48
                        width: parent.width
                        symbol: "plus.square.on.square"
                        title: duplicatesPage.model.isPartial ? duplicatesPage.model.appName + " looked through part of your computer"
                                                              : "No duplicates"
                        message: duplicatesPage.model.isPartial
                                 ? "None of the files it compared so far are the same."
                                 : "This list shows files with exactly the same contents, compared byte for byte, 50 KB or larger."
                        actionTitle: duplicatesPage.model.isPartial ? "Look Further" : ""
                        hasAction: duplicatesPage.model.isPartial
                        onAction: duplicatesPage.model.startLoad(true)
                    }
                }

                Row {
                    visible: !duplicatesPage.model.hasGroups
                             || (duplicatesPage.groups.length === 0 && duplicatesPage.model.isLoading)
                    spacing: Spacing.standard

                    BusyMark {
                        width: 16
                        height: 16
                        running: parent.visible
                    }

                    Text {
                        text: "Comparing file contents"
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.body
                        color: Appearance.secondaryText
                    }
                }
            }
        }
    }
}
