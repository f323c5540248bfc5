pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// The Storage page: how the start-up volume is used, by how safe each part is to remove. A bar with
// its legend, the note on how space is freed, what the holding folder keeps, a section per safety
// class with a row per category, and a card on what the reading left out. Requests and trips to the
// settings go out through the state's signals.
Item {
    id: page

    required property StoragePageState state
    property bool pageScrolls: true

    // The heading tells the reading's age afresh whenever the page comes before the person: made, its
    // window brought back to the front, and each minute while it is there.
    Component.onCompleted: page.state.appear()
    Component.onDestruction: if (page.state) page.state.disappear()
    Window.onActiveChanged: if (Window.active && page.state) page.state.appear()

    component Callout: Text {
        wrapMode: Text.Wrap
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.secondaryText
    }

    PageColumn {
        anchors.fill: parent
        maxWidth: 2000
        spacing: Spacing.page
        pageScrolls: page.pageScrolls

        heading: Item {
            width: parent.width
            implicitHeight: Math.max(heading.implicitHeight, scanAgain.implicitHeight)

            PageHeading {
                id: heading

                anchors.verticalCenter: parent.verticalCenter
                title: qsTr("Storage")
                line: page.state.headingLine
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: Spacing.card

                BusyMark {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: page.state.isScanning
                    running: visible
                    implicitWidth: 20
                    implicitHeight: 20
                }

                SurfaceButton {
                    id: scanAgain

                    large: true
                    symbol: "arrow.clockwise"
                    text: qsTr("Scan again")
                    enabled: !page.state.isScanning
                    onClicked: page.state.scanAgain()
                }
            }
        }

        Item {
            width: parent ? parent.width : 0
            visible: page.state.measuring
            implicitHeight: visible ? 240 : 0

            Column {
                anchors.centerIn: parent
                spacing: Spacing.section

                BusyMark {
                    anchors.horizontalCenter: parent.horizontalCenter
                    running: page.state.measuring
                }

                Callout {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Measuring this computer")
                }
            }
        }
        PageCard {
            width: parent ? parent.width : 0
            visible: !page.state.measuring
            height: visible ? implicitHeight : 0
            padding: Spacing.wide

            ShareBar {
                objectName: "storage.bar"
                width: parent.width
                height: 14
                places: page.state.barPlaces
                readOut: page.state.barReadOut
                colorOf: id => StorageColors.color(id)
            }

            ShareLegend {
                width: parent.width
                parts: page.state.legend
                colorOf: id => StorageColors.color(id)
            }
        }
        Row {
            width: parent ? parent.width : 0
            visible: !page.state.measuring && page.state.cleaningNote.length > 0
            height: visible ? implicitHeight : 0
            spacing: Spacing.close

            SymbolImage {
                name: "info.circle"
                pointSize: TextStyle.callout
                color: Appearance.secondaryText
            }

            Callout {
                width: Math.min(implicitWidth, parent.parent.width - 24)
                text: page.state.cleaningNote
            }
        }
        Column {
            width: parent ? parent.width : 0
            visible: !page.state.measuring && page.state.held.title !== undefined
            height: visible ? implicitHeight : 0
            spacing: Spacing.section

            Item {
                width: parent.width
                implicitHeight: Math.max(heldHeader.implicitHeight, heldButtons.implicitHeight)

                SectionHeader {
                    id: heldHeader

                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - heldButtons.width - 8
                    title: page.state.held.title ?? ""
                    detail: page.state.held.detail ?? ""
                }

                Row {
                    id: heldButtons

                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Spacing.standard

                    SurfaceButton {
                        visible: page.state.putsBack
                        text: qsTr("Put back all")
                        onClicked: page.state.putBackHeld()
                    }

                    SurfaceButton {
                        visible: page.state.showsHeld
                        text: qsTr("Show in File Manager")
                        onClicked: page.state.showHeld()
                    }

                    SurfaceButton {
                        visible: page.state.emptiesHeld
                        text: qsTr("Delete now…")
                        destructive: true
                        onClicked: page.state.emptyHeld()
                    }
                }
            }

            Callout {
                width: parent.width
                text: page.state.held.line ?? ""
            }
        }
        Column {
            width: parent ? parent.width : 0
            id: sections

            visible: !page.state.measuring
            spacing: Spacing.page

            Repeater {
                model: page.state.sections

                Column {
                    id: section

                    // The section's row: its roles, each told when it changes.
                    required property var model

                    objectName: "storage." + section.model.id
                    width: sections.width
                    spacing: Spacing.section

                    Item {
                        width: parent.width
                        implicitHeight: Math.max(sectionHeader.implicitHeight, freeSection.visible ? freeSection.implicitHeight : 0)

                        SectionHeader {
                            id: sectionHeader

                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - (freeSection.visible ? freeSection.width + 8 : 0)
                            title: section.model.title
                            detail: section.model.total
                        }

                        SurfaceButton {
                            id: freeSection

                            anchors.right: parent.right
                            visible: section.model.freeLabel.length > 0
                            prominent: true
                            symbol: "sparkles"
                            text: section.model.freeLabel
                            ToolTip.visible: hovered
                            ToolTip.text: qsTr("Orvane shows exactly what would be deleted and asks first.")
                            onClicked: page.state.ask(section.model.freeRequest)
                        }
                    }

                    Callout {
                        width: parent.width
                        text: section.model.explanation
                    }

                    Item {
                        width: parent.width
                        implicitHeight: rows.implicitHeight

                        DrawnSurface {
                            anchors.fill: parent
                            radius: 20
                        }

                        Column {
                            id: rows

                            width: parent.width

                            Repeater {
                                model: section.model.rows

                                Column {
                                    id: rowBox

                                    required property var modelData
                                    required property int index

                                    width: rows.width

                                    Rectangle {
                                        visible: rowBox.index > 0
                                        x: 58
                                        width: parent.width - 58
                                        height: 1
                                        color: Appearance.separator
                                    }

                                    StorageKindRow {
                                        objectName: "storage.kind." + rowBox.modelData.id
                                        width: parent.width
                                        category: rowBox.modelData
                                        color: StorageColors.color(section.model.id)
                                        onAsk: sentence => page.state.ask(sentence)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        PageCard {
            width: parent ? parent.width : 0
            visible: !page.state.measuring && page.state.outOfSight.title !== undefined
            height: visible ? implicitHeight : 0
            padding: Spacing.wide

            Row {
                spacing: Spacing.close

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "eye.slash"
                    pointSize: TextStyle.headline
                    color: Appearance.text
                }

                Text {
                    text: page.state.outOfSight.title ?? ""
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
            }

            Callout {
                width: parent.width
                visible: text.length > 0
                text: page.state.outOfSight.accessLine ?? ""
            }

            Callout {
                width: parent.width
                visible: text.length > 0
                text: page.state.outOfSight.partialLine ?? ""
            }

            Row {
                spacing: Spacing.section

                SurfaceButton {
                    visible: page.state.outOfSight.opensSettings === true
                    text: qsTr("Open Full Disk Access")
                    onClicked: page.state.openSettings("fullDiskAccess")
                }

                SurfaceButton {
                    visible: page.state.outOfSight.scansEverything === true
                    text: qsTr("Scan everything")
                    enabled: !page.state.isScanning
                    onClicked: page.state.scanEverything()
                }
            }
        }
    }
}
