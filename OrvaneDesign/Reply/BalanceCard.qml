pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The card of one balancing of the load: the health score, the processor and memory before and after,
// the background work moved and the apps asked to quit, and a footer saying what holds now, with a
// button asking for the quit apps again when the host offers "ask". Shorter lists in the compact form.
// `result` holds the `RichResult`.
Item {
    id: card

    property var result
    readonly property ReplyActionsValue actions: PageContext.replyActions
    readonly property bool canAsk: card.actions !== null && card.actions.offers("ask")
    readonly property var model: ReplyCards.balanceCard(card.result, PageContext.compactReply, card.canAsk)

    implicitWidth: 440
    implicitHeight: column.implicitHeight + 28

    component Divider: Item {
        width: column.width
        height: 21

        Rectangle {
            y: 10
            width: parent.width
            height: 1
            color: Appearance.separator
        }
    }

    component FigureLine: Item {
        id: figure

        property var values: ({})

        width: column.width
        implicitHeight: Math.max(36, texts.implicitHeight)
        Accessible.role: Accessible.StaticText
        Accessible.name: figure.values.title || ""
        Accessible.description: figure.values.value || ""

        Rectangle {
            id: tile

            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 9
            color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g,
                           Appearance.quaternaryFill.b, Appearance.quaternaryFill.a * 0.6)

            SymbolImage {
                anchors.centerIn: parent
                width: 18
                height: 18
                name: figure.values.symbol || "cpu"
                color: Appearance.secondaryText
            }
        }
        Column {
            id: texts

            x: 48
            anchors.verticalCenter: parent.verticalCenter
            width: figure.width - 48 - figures.width - 8
            spacing: Spacing.line

            Text {
                width: parent.width
                text: figure.values.title || ""
                elide: Text.ElideRight
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }
            Text {
                width: parent.width
                text: figure.values.line || ""
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.subheadline
                color: Appearance.secondaryText
            }
        }
        Row {
            id: figures

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: Spacing.close

            Text {
                visible: (figure.values.before || "").length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: figure.values.before || ""
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }
            SymbolImage {
                visible: (figure.values.before || "").length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                name: "arrow.right"
                color: Appearance.tertiaryText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: figure.values.after || ""
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                font.weight: Font.DemiBold
                color: Appearance.text
            }
        }
    }

    component BeforeAfterBar: Item {
        id: bar

        property real before
        property real after
        readonly property real track: width

        x: 48
        width: column.width - 48
        height: 6

        Rectangle {
            width: bar.track
            height: 6
            radius: 3
            color: Appearance.quaternaryFill
        }
        Rectangle {
            width: bar.track * Math.max(0, Math.min(1, Math.max(bar.before, bar.after)))
            height: 6
            radius: 3
            color: Qt.rgba(Appearance.secondaryText.r, Appearance.secondaryText.g, Appearance.secondaryText.b, 0.35)
        }
        Rectangle {
            width: bar.track * Math.max(0, Math.min(1, bar.after))
            height: 6
            radius: 3
            color: Qt.rgba(Appearance.text.r, Appearance.text.g, Appearance.text.b, 0.75)
        }
    }

    component ItemRow: Item {
        id: row

        property var entry: ({})
        readonly property string app: row.entry.app || ""

        width: column.width
        height: Math.max(20, rowTexts.implicitHeight)
        Accessible.role: Accessible.StaticText
        Accessible.name: [row.entry.name, row.entry.line, row.entry.value].filter(part => !!part).join(", ")

        ExistingFiles {
            id: existing

            files: row.app.length > 0 ? [ReplyTiles.fileUrl(row.app)] : []
        }

        Item {
            id: icon

            readonly property string found: row.app.length === 0 ? ""
                : existing.existing.length > 0
                  ? (row.app.endsWith(".desktop") ? "image://systemicon/app/" + row.app.split("/").pop()
                                                  : "image://systemicon/file/" + row.app)
                  : ReplyCards.processIcon(-1, row.entry.name || "")
            // The app's icon when the theme can draw it, else the program symbol.
            readonly property string source: SystemIcons.drawable(icon.found) ? icon.found : ""

            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20

            Image {
                anchors.fill: parent
                visible: icon.source.length > 0
                source: icon.source
                sourceSize.width: 40
                sourceSize.height: 40
                smooth: true
                fillMode: Image.PreserveAspectFit
            }
            Rectangle {
                anchors.fill: parent
                visible: icon.source.length === 0
                radius: 5
                color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g,
                               Appearance.quaternaryFill.b, Appearance.quaternaryFill.a * 0.6)

                SymbolImage {
                    anchors.centerIn: parent
                    width: 11
                    height: 11
                    name: "terminal"
                    color: Appearance.secondaryText
                }
            }
        }
        Column {
            id: rowTexts

            x: 30
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 30 - rowValue.width - 8
            spacing: 1

            Text {
                width: parent.width
                text: row.entry.name || ""
                elide: Text.ElideMiddle
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.text
            }
            Text {
                visible: text.length > 0
                width: parent.width
                text: row.entry.line || ""
                elide: Text.ElideRight
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
            }
        }
        Text {
            id: rowValue

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.entry.value || ""
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }
    }

    component ListSection: Column {
        id: section

        property var values: ({})

        width: column.width
        spacing: Spacing.standard

        Text {
            text: section.values.title || ""
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            font.weight: Font.DemiBold
            color: Appearance.text
        }
        Column {
            width: parent.width
            spacing: Spacing.close

            Repeater {
                model: section.values.rows || []

                ItemRow {
                    required property var modelData

                    entry: modelData
                }
            }
            Text {
                visible: text.length > 0
                x: 30
                text: section.values.more || ""
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
            }
        }
    }

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    Column {
        id: column

        x: 14
        y: 14
        width: card.width - 28

        FigureLine {
            visible: card.model.score !== undefined
            values: card.model.score ? Object.assign({ symbol: "stethoscope", title: qsTr("Health score") },
                                                     card.model.score) : ({})
        }
        Divider { visible: card.model.score !== undefined }

        Column {
            visible: card.model.processor !== undefined
            width: parent.width
            spacing: Spacing.section

            FigureLine { values: card.model.processor || ({}) }
            BeforeAfterBar {
                before: card.model.processor ? card.model.processor.barBefore : 0
                after: card.model.processor ? card.model.processor.barAfter : 0
            }
        }
        Divider { visible: card.model.processor !== undefined }

        Column {
            width: parent.width
            spacing: Spacing.section

            FigureLine { values: card.model.memory || ({}) }
            BeforeAfterBar {
                visible: card.model.memory !== undefined && card.model.memory.bar === true
                before: visible ? card.model.memory.barBefore : 0
                after: visible ? card.model.memory.barAfter : 0
            }
        }

        Divider { visible: card.model.moved !== undefined }
        ListSection {
            visible: card.model.moved !== undefined
            values: card.model.moved || ({})
        }

        Divider { visible: card.model.quit !== undefined }
        ListSection {
            visible: card.model.quit !== undefined
            values: card.model.quit || ({})
        }

        Divider {}

        Item {
            id: footer

            readonly property var values: card.model.footer || ({})

            width: parent.width
            height: Math.max(sentence.implicitHeight, reopen.visible ? reopen.implicitHeight : 0)

            SymbolImage {
                y: 2
                width: 13
                height: 13
                name: footer.values.symbol || "checkmark.circle"
                color: Appearance.secondaryText
            }
            Text {
                id: sentence

                x: 21
                width: parent.width - 21 - (reopen.visible ? reopen.width + 8 : 0)
                text: footer.values.sentence || ""
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }
            SurfaceButton {
                id: reopen

                objectName: "reopenButton"
                visible: (footer.values.reopen || "").length > 0
                anchors.right: parent.right
                text: footer.values.reopen || ""
                onClicked: card.actions.ask(footer.values.request)
            }
        }
    }
}
