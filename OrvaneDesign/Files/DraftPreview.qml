pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The sheet that shows a mail message file as a draft: who it is for, its subject, its text and its
// attachments' names, with Copy Text, Done and Open in Mail. It reads the file in the background and
// says so when it cannot show it.
Item {
    id: sheet

    property url file
    // Whether "Open in Mail" is offered; it sends `open` with the file, then `close`.
    property bool canOpen: false

    signal open(url file)
    signal close

    implicitWidth: 560
    implicitHeight: column.implicitHeight + 40

    DraftReading {
        id: reading

        file: sheet.file
    }

    Rectangle {
        anchors.fill: parent
        color: Appearance.window
        radius: 12
    }

    Column {
        id: column

        x: 20
        y: 20
        width: parent.width - 40
        spacing: Spacing.card

        Row {
            spacing: Spacing.section

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                name: "envelope"
                color: Appearance.secondaryText
            }

            Column {
                spacing: 1

                Text {
                    text: qsTr("Email draft")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }

                Text {
                    text: qsTr("Not sent. Open it in Mail to check and send it.")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.secondaryText
                }
            }
        }

        Grid {
            visible: reading.state === "shown"
            columns: 2
            columnSpacing: Spacing.section
            rowSpacing: Spacing.close

            Text {
                text: qsTr("To")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }

            Text {
                text: reading.to.length > 0 ? reading.to : "No one yet"
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: reading.to.length > 0 ? Appearance.text : Appearance.secondaryText
            }

            Text {
                text: qsTr("Subject")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }

            Text {
                text: reading.subject.length > 0 ? reading.subject : "No subject"
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                font.weight: Font.Medium
                color: Appearance.text
            }
        }

        Rectangle {
            visible: reading.state === "shown"
            width: parent.width
            height: 1
            color: Appearance.separator
        }

        ScrollView {
            visible: reading.state === "shown"
            width: parent.width
            height: Math.max(120, Math.min(340, bodyText.implicitHeight))

            TextEdit {
                id: bodyText

                width: sheet.width - 40
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                text: reading.body.length > 0 ? reading.body : "No text."
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.body
                color: Appearance.text
            }
        }

        Rectangle {
            visible: reading.state === "shown" && reading.attachments.length > 0
            width: parent.width
            height: 1
            color: Appearance.separator
        }

        Column {
            visible: reading.state === "shown" && reading.attachments.length > 0
            spacing: Spacing.close

            Repeater {
                model: reading.attachments

                Row {
                    id: attachment

                    required property string modelData

                    spacing: Spacing.close

                    SystemIconImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        sourceSize.width: 36
                        sourceSize.height: 36
                        source: "image://systemicon/type/" + FileBlocks.typeOf(attachment.modelData)
                        symbol: "doc"
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, column.width - 24)
                        text: attachment.modelData
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.text
                        elide: Text.ElideMiddle
                    }
                }
            }
        }

        Text {
            visible: reading.state === "refused"
            width: parent.width
            text: reading.unreadable
            wrapMode: Text.WordWrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }

        Item {
            visible: reading.state === "reading"
            width: parent.width
            height: 120

            BusyMark {
                anchors.centerIn: parent
                running: parent.visible
            }
        }

        Item {
            width: parent.width
            height: 34

            SurfaceButton {
                anchors.verticalCenter: parent.verticalCenter
                visible: reading.state === "shown"
                large: true
                text: qsTr("Copy Text")
                onClicked: FileBlocks.copyText(reading.body)
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: Spacing.section

                SurfaceButton {
                    large: true
                    text: qsTr("Done")
                    onClicked: sheet.close()
                }

                SurfaceButton {
                    visible: sheet.canOpen
                    large: true
                    prominent: true
                    text: qsTr("Open in Mail")
                    onClicked: {
                        sheet.open(sheet.file)
                        sheet.close()
                    }
                }
            }
        }
    }

    // The sheet's keys work only while it is shown: a window-wide shortcut would otherwise take Escape
    // and Return from every other view and popup of the window.
    Shortcut {
        sequence: "Escape"
        enabled: sheet.visible
        onActivated: sheet.close()
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.visible && sheet.canOpen
        onActivated: {
            sheet.open(sheet.file)
            sheet.close()
        }
    }
}
