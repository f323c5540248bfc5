pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// Every reading of one checkup area with its meaning, source and action, then the area's list of items
// under its title; "Done" (Return) closes it.
Dialog {
    id: sheet

    required property CheckupPageState state
    readonly property var section: sheet.state.sheet

    width: 620
    height: 560
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: parent
    onClosed: sheet.state.closeArea()

    // Opaque: the cards behind must not show through its words.
    background: SolidSurface { radius: 14 }

    header: Item {
        implicitHeight: heading.implicitHeight + 40

        SymbolImage {
            x: 20
            y: 20
            width: 26
            height: 26
            name: sheet.section.symbol ?? ""
            color: Appearance.secondaryText
        }

        Column {
            id: heading

            x: 66
            y: 20
            width: parent.width - x - done.width - 40
            spacing: Spacing.tight

            Text {
                text: sheet.section.title ?? ""
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.title2
                font.weight: Font.DemiBold
                color: Appearance.text
            }

            Text {
                width: parent.width
                text: sheet.section.verdict ?? ""
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.body
                color: Appearance.secondaryText
            }
        }

        SurfaceButton {
            id: done

            anchors.right: parent.right
            anchors.rightMargin: 20
            y: 20
            prominent: true
            text: qsTr("Done")
            onClicked: sheet.close()
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Appearance.separator
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.visible
        onActivated: sheet.close()
    }

    Flickable {
        anchors.fill: parent
        clip: true
        contentHeight: body.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: body

            width: parent.width

            // Kept by title: the sheet's map is made anew with each checkup change.
            Repeater {
                model: KeyedList {
                    key: "title"
                    rows: sheet.section.readings ?? []
                }

                Column {
                    id: reading

                    required property var modelData
                    required property int index

                    width: body.width

                    Column {
                        x: 20
                        width: parent.width - 40
                        topPadding: Spacing.row
                        bottomPadding: Spacing.row
                        spacing: Spacing.tight

                        Item {
                            width: parent.width
                            implicitHeight: Math.max(readingTitle.implicitHeight, value.implicitHeight)

                            StatusIcon {
                                y: 2
                                look: reading.modelData.look
                                size: 12
                            }

                            Text {
                                id: readingTitle

                                x: 20
                                text: reading.modelData.title
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.headline
                                font.weight: Font.DemiBold
                                color: Appearance.text
                            }

                            Text {
                                id: value

                                anchors.right: parent.right
                                width: Math.min(implicitWidth, parent.width - readingTitle.implicitWidth - 28)
                                horizontalAlignment: Text.AlignRight
                                wrapMode: Text.Wrap
                                text: reading.modelData.value
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.body
                                color: Appearance.text
                            }
                        }

                        Text {
                            width: parent.width
                            text: reading.modelData.meaning
                            wrapMode: Text.Wrap
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.secondaryText
                        }

                        Item {
                            width: parent.width
                            implicitHeight: Math.max(source.implicitHeight, readingAction.visible ? readingAction.implicitHeight : 0)

                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: Spacing.row

                                LinkText {
                                    visible: reading.modelData.why !== undefined && reading.modelData.why !== null
                                    text: qsTr("Why it matters")
                                    font.pixelSize: TextStyle.caption
                                    onClicked: whyPopup.opened ? whyPopup.close() : whyPopup.open()

                                    Popup {
                                        id: whyPopup

                                        // The keys come into it, so Escape closes it (a popup without
                                        // them never sees Escape).
                                        focus: true
                                        y: -height - 6
                                        width: 300
                                        padding: Spacing.group
                                        background: SolidSurface { radius: 12 }
                                        Text {
                                            width: 272
                                            text: reading.modelData.why ?? ""
                                            wrapMode: Text.Wrap
                                            font.family: Appearance.fontFamily
                                            font.pixelSize: TextStyle.callout
                                            color: Appearance.text
                                        }
                                    }
                                }

                                // A source that is not read on this computer names nothing to come from.
                                Text {
                                    id: source

                                    visible: (reading.modelData.source ?? "").length > 0
                                    text: qsTr("From %1").arg(reading.modelData.source)
                                    elide: Text.ElideMiddle
                                    font.family: Appearance.fontFamily
                                    font.pixelSize: TextStyle.caption
                                    color: Appearance.tertiaryText
                                }
                            }

                            SurfaceButton {
                                id: readingAction

                                anchors.right: parent.right
                                visible: reading.modelData.actionLabel !== undefined && reading.modelData.actionLabel !== null
                                text: reading.modelData.actionLabel ?? ""
                                onClicked: sheet.state.performReading(reading.index)
                            }
                        }
                    }

                    Rectangle {
                        x: 20
                        width: parent.width - 20
                        height: 1
                        color: Appearance.separator
                    }
                }
            }

            Text {
                visible: (sheet.section.listTitle ?? "").length > 0
                leftPadding: 20
                topPadding: Spacing.wide
                bottomPadding: Spacing.close
                text: sheet.section.listTitle ?? ""
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }

            Repeater {
                model: KeyedList {
                    key: "title"
                    rows: sheet.section.items ?? []
                }

                Item {
                    id: item

                    required property var modelData
                    required property int index

                    width: body.width
                    implicitHeight: itemText.implicitHeight + 14

                    StatusIcon {
                        x: 20
                        y: 9
                        look: item.modelData.look
                        size: 12
                    }

                    Column {
                        id: itemText

                        x: 42
                        y: 7
                        width: parent.width - x - 20 - (itemAction.visible ? itemAction.width + 8 : 0)
                        spacing: Spacing.line

                        Text {
                            width: parent.width
                            text: item.modelData.title
                            elide: Text.ElideRight
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.body
                            color: Appearance.text
                        }

                        Text {
                            width: parent.width
                            text: item.modelData.detail
                            wrapMode: Text.Wrap
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.secondaryText
                        }
                    }

                    SurfaceButton {
                        id: itemAction

                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        y: 7
                        visible: item.modelData.actionLabel !== undefined && item.modelData.actionLabel !== null
                        text: item.modelData.actionLabel ?? ""
                        onClicked: sheet.state.performItem(item.index)
                    }
                }
            }
        }
    }
}
