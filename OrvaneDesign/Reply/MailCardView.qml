pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A mail or note result: a list of threads, one thread message by message, a draft, a sent mail or a
// note. It only shows. `result` holds the `RichResult`.
Item {
    id: card

    property var result
    readonly property var mail: WorldCards.mailCard(card.result)

    implicitWidth: 460
    implicitHeight: content.implicitHeight + 28

    component Quiet: Text {
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.secondaryText
        wrapMode: Text.Wrap
    }

    component Divider: Rectangle {
        height: 1
        color: Appearance.separator
    }

    component Initials: Rectangle {
        id: circle

        property string letters
        property real size: 30

        width: circle.size
        height: circle.size
        radius: circle.size / 2
        color: Appearance.quaternaryFill
        Accessible.ignored: true

        Text {
            anchors.centerIn: parent
            text: circle.letters
            font.family: Appearance.fontFamily
            font.pixelSize: circle.size * 0.38
            font.weight: Font.DemiBold
            color: Appearance.secondaryText
        }
    }

    component NameLine: Item {
        id: nameLine

        property string name
        property string date

        implicitHeight: Math.max(nameText.implicitHeight, dateText.implicitHeight)

        Text {
            id: nameText

            width: Math.min(implicitWidth, nameLine.width - dateText.implicitWidth - 8)
            text: nameLine.name
            elide: Text.ElideRight
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            font.weight: Font.DemiBold
            color: Appearance.text
        }
        Quiet {
            id: dateText

            anchors.right: parent.right
            anchors.baseline: nameText.baseline
            text: nameLine.date
            wrapMode: Text.NoWrap
        }
    }

    component Attachments: Row {
        id: attachments

        property list<string> names: []
        property list<string> sizes: []

        spacing: Spacing.close
        visible: attachments.names.length > 0

        Repeater {
            model: attachments.names

            Rectangle {
                id: chip

                required property string modelData
                required property int index
                readonly property string size: attachments.sizes[chip.index] ?? ""

                width: chipRow.implicitWidth + 16
                height: chipRow.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g, Appearance.quaternaryFill.b,
                               Appearance.quaternaryFill.a * 0.7)

                Row {
                    id: chipRow

                    anchors.centerIn: parent
                    spacing: Spacing.tight

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: TextStyle.callout
                        height: TextStyle.callout
                        name: "paperclip"
                        color: Appearance.secondaryText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.text
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: chip.size.length > 0
                        text: chip.size
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.secondaryText
                    }
                }
            }
        }
    }

    component ListRow: Row {
        id: listRow

        property var message: ({})

        spacing: Spacing.section
        Accessible.role: Accessible.StaticText
        Accessible.name: [listRow.message.from?.name, listRow.message.date, listRow.message.subject,
                          listRow.message.excerpt].filter(t => t && t.length > 0).join(", ")

        Initials {
            size: 30
            letters: listRow.message.from?.initials ?? ""
        }
        Column {
            width: listRow.width - 40
            spacing: Spacing.line

            NameLine {
                width: parent.width
                name: listRow.message.from?.name ?? ""
                date: listRow.message.date ?? ""
            }
            Row {
                width: parent.width
                spacing: Spacing.tight

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: (listRow.message.attachments ?? []).length > 0
                    width: TextStyle.callout
                    height: TextStyle.callout
                    name: "paperclip"
                    color: Appearance.secondaryText
                    Accessible.name: "Has attachments"
                }
                Text {
                    width: parent.width - 16
                    text: listRow.message.subject ?? ""
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.text
                }
            }
            Quiet {
                width: parent.width
                text: listRow.message.excerpt ?? ""
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }

    component MessageBlock: Column {
        id: block

        property var message: ({})

        spacing: Spacing.standard
        Accessible.role: Accessible.StaticText
        Accessible.name: [block.message.from?.name, block.message.date, block.message.excerpt]
                         .concat(block.message.asks ?? []).filter(t => t && t.length > 0).join(", ")

        Row {
            width: block.width
            spacing: Spacing.section

            Initials {
                size: 34
                letters: block.message.from?.initials ?? ""
            }
            Column {
                width: block.width - 44
                spacing: 1

                NameLine {
                    width: parent.width
                    name: block.message.from?.name ?? ""
                    date: block.message.date ?? ""
                }
                Quiet {
                    visible: (block.message.to ?? "").length > 0
                    width: parent.width
                    text: "To: " + (block.message.to ?? "")
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
                Quiet {
                    visible: block.message.bulk === true
                    text: "Bulk mail: a newsletter or a notification"
                    font.pixelSize: TextStyle.caption
                }
            }
        }
        Text {
            visible: text.length > 0
            width: block.width
            text: block.message.excerpt ?? ""
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.text
        }
        Rectangle {
            visible: (block.message.asks ?? []).length > 0
            width: block.width
            height: asks.implicitHeight + 20
            radius: 8
            color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g, Appearance.quaternaryFill.b,
                           Appearance.quaternaryFill.a * 0.5)

            Column {
                id: asks

                x: 10
                y: 10
                width: parent.width - 20
                spacing: Spacing.close

                Row {
                    spacing: Spacing.tight

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: TextStyle.caption
                        height: TextStyle.caption
                        name: "questionmark.bubble"
                        color: Appearance.secondaryText
                    }
                    Text {
                        text: "What it asks"
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.caption
                        font.weight: Font.DemiBold
                        color: Appearance.secondaryText
                    }
                }
                Repeater {
                    model: block.message.asks ?? []

                    Text {
                        required property string modelData

                        width: asks.width
                        text: "\u201C" + modelData + "\u201D"
                        wrapMode: Text.Wrap
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.body
                        color: Appearance.text
                    }
                }
            }
        }
        Attachments {
            names: block.message.attachments ?? []
        }
    }

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    Column {
        id: content

        x: 14
        y: 14
        width: card.width - 28
        spacing: Spacing.row

        // A list of threads: each one's first message; a thread without messages leaves only its divider.
        Repeater {
            model: card.mail.kind === "threads" ? card.mail.threads : []

            Column {
                id: thread

                required property var modelData
                required property int index

                width: content.width
                spacing: Spacing.row

                Divider {
                    visible: thread.index > 0
                    width: thread.width
                }
                ListRow {
                    visible: thread.modelData.from !== undefined
                    width: thread.width
                    message: thread.modelData
                }
            }
        }

        Text {
            visible: card.mail.kind === "thread"
            width: content.width
            text: card.mail.subject ?? ""
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title3
            font.weight: Font.DemiBold
            color: Appearance.text
        }
        Repeater {
            model: card.mail.kind === "thread" ? card.mail.messages : []

            Column {
                id: message

                required property var modelData
                required property int index

                width: content.width
                spacing: Spacing.row

                Divider {
                    visible: message.index > 0
                    width: message.width
                }
                MessageBlock {
                    width: message.width
                    message: message.modelData
                }
            }
        }

        // A draft or a sent mail.
        Column {
            id: draft

            readonly property var value: card.mail.draft ?? ({})

            visible: card.mail.kind === "draft"
            width: content.width
            spacing: Spacing.section
            Accessible.role: Accessible.StaticText
            Accessible.name: [draft.value.state, draft.value.placeText, draft.value.body].join(", ")

            Row {
                width: draft.width
                spacing: Spacing.close

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: TextStyle.callout
                    height: TextStyle.callout
                    name: draft.value.placeSymbol ?? ""
                    color: Appearance.text
                }
                Text {
                    id: stateText

                    anchors.verticalCenter: parent.verticalCenter
                    text: draft.value.state ?? ""
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
                Quiet {
                    anchors.verticalCenter: parent.verticalCenter
                    width: draft.width - stateText.implicitWidth - TextStyle.callout - 12
                    text: draft.value.placeText ?? ""
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Column {
                width: draft.width
                spacing: Spacing.tight

                Repeater {
                    model: draft.value.fields ?? []

                    Row {
                        id: field

                        required property var modelData

                        width: draft.width
                        spacing: Spacing.close

                        Quiet {
                            width: 84
                            horizontalAlignment: Text.AlignRight
                            text: field.modelData.label
                        }
                        Text {
                            width: field.width - 90
                            text: field.modelData.value
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.text
                        }
                    }
                }
            }
            Divider {
                width: draft.width
            }
            Text {
                width: draft.width
                text: draft.value.body ?? ""
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.body
                color: Appearance.text
            }
            Attachments {
                names: (draft.value.attachments ?? []).map(a => a.name)
                sizes: (draft.value.attachments ?? []).map(a => a.size)
            }
        }

        // A note.
        Column {
            id: note

            readonly property var value: card.mail.note ?? ({})

            visible: card.mail.kind === "note"
            width: content.width
            spacing: Spacing.standard
            Accessible.role: Accessible.StaticText
            Accessible.name: [note.value.folder, note.value.heading].concat((note.value.lines ?? []).map(l => l.text))
                             .join(", ")

            Item {
                width: note.width
                height: noteHeader.implicitHeight

                Row {
                    id: noteHeader

                    spacing: Spacing.close

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: TextStyle.callout
                        height: TextStyle.callout
                        name: "note.text"
                        color: Appearance.secondaryText
                        Accessible.ignored: true
                    }
                    Quiet {
                        anchors.verticalCenter: parent.verticalCenter
                        text: note.value.folder ?? ""
                        font.pixelSize: TextStyle.caption
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: note.value.shared === true
                        width: TextStyle.caption
                        height: TextStyle.caption
                        name: "person.2"
                        color: Appearance.secondaryText
                    }
                    Quiet {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: note.value.shared === true
                        text: "Shared"
                        font.pixelSize: TextStyle.caption
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: noteHeader.verticalCenter
                    spacing: Spacing.tight
                    visible: (note.value.mark?.text ?? "").length > 0

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: TextStyle.caption
                        height: TextStyle.caption
                        name: note.value.mark?.symbol ?? ""
                        color: Appearance.secondaryText
                    }
                    Quiet {
                        anchors.verticalCenter: parent.verticalCenter
                        text: note.value.mark?.text ?? ""
                        font.pixelSize: TextStyle.caption
                    }
                }
            }
            Text {
                width: note.width
                text: note.value.heading ?? ""
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.title3
                font.weight: Font.DemiBold
                color: Appearance.text
            }
            Repeater {
                model: note.value.lines ?? []

                Column {
                    id: line

                    required property var modelData

                    width: note.width
                    spacing: 1

                    Text {
                        width: line.width
                        text: line.modelData.text
                        wrapMode: Text.Wrap
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.body
                        color: Appearance.text
                    }
                    Quiet {
                        visible: text.length > 0
                        width: line.width
                        text: line.modelData.caption
                        font.pixelSize: TextStyle.caption
                    }
                }
            }
        }
    }
}
