pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A calendar result: its days with their events, free spans and reminders, or a lone event or reminder
// in a larger form. It offers no actions. `result` holds the `RichResult`.
Item {
    id: card

    property var result
    readonly property var agenda: WorldCards.agendaCard(card.result)

    implicitWidth: 460
    implicitHeight: content.implicitHeight + 28

    component Label: Text {
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.secondaryText
        wrapMode: Text.Wrap
    }

    component SymbolLabel: Row {
        id: symbolLabel

        property string symbol
        property string text
        property int size: TextStyle.callout

        spacing: Spacing.tight
        visible: symbolLabel.text.length > 0

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            width: symbolLabel.size
            height: symbolLabel.size
            name: symbolLabel.symbol
            color: Appearance.secondaryText
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: symbolLabel.text
            font.family: Appearance.fontFamily
            font.pixelSize: symbolLabel.size
            color: Appearance.secondaryText
        }
    }

    component Dot: Rectangle {
        property string hex

        radius: width / 2
        color: hex.length > 0 ? hex : Appearance.secondaryText
        Accessible.ignored: true
    }

    component TimeColumn: Column {
        id: times

        property string start
        property string end

        width: 58
        spacing: 1

        Text {
            width: times.width
            horizontalAlignment: Text.AlignRight
            text: times.start
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.text
        }
        Text {
            visible: times.end.length > 0
            width: times.width
            horizontalAlignment: Text.AlignRight
            text: times.end
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            color: Appearance.secondaryText
        }
    }

    component ReminderRow: Row {
        id: reminder

        property var value: ({})
        readonly property bool large: reminder.value.large === true

        spacing: Spacing.section
        Accessible.role: Accessible.StaticText
        Accessible.name: [reminder.value.title, reminder.value.due, reminder.value.list].filter(t => t && t.length > 0).join(", ")

        Rectangle {
            y: 2
            width: reminder.large ? TextStyle.title3 : TextStyle.body
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 1.5
            border.color: (reminder.value.color ?? "").length > 0 ? reminder.value.color : Appearance.secondaryText
            Accessible.ignored: true
        }
        Column {
            width: reminder.width - 30
            spacing: Spacing.line

            Text {
                width: parent.width
                text: reminder.value.title ?? ""
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: reminder.large ? TextStyle.title3 : TextStyle.body
                font.weight: reminder.large ? Font.DemiBold : Font.Normal
                color: Appearance.text
            }
            Label {
                visible: text.length > 0
                width: parent.width
                text: reminder.value.due ?? ""
            }
            Label {
                visible: text.length > 0
                width: parent.width
                text: reminder.value.list ?? ""
                font.pixelSize: TextStyle.caption
            }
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

        // The lone event, large.
        Column {
            id: lone

            readonly property var event: card.agenda.event ?? ({})

            visible: card.agenda.layout === "event"
            width: content.width
            spacing: Spacing.close
            Accessible.role: Accessible.StaticText
            Accessible.name: [lone.event.calendar, lone.event.title, lone.event.when].join(", ")

            Item {
                width: lone.width
                height: Math.max(calendarName.implicitHeight, 12)

                Dot {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 9
                    height: 9
                    hex: lone.event.color ?? ""
                }
                Text {
                    id: calendarName

                    x: 15
                    anchors.verticalCenter: parent.verticalCenter
                    text: lone.event.calendar ?? ""
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    color: Appearance.secondaryText
                }
                SymbolLabel {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    size: TextStyle.caption
                    symbol: lone.event.mark?.symbol ?? ""
                    text: lone.event.mark?.text ?? ""
                }
            }
            Text {
                width: lone.width
                text: lone.event.title ?? ""
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.title3
                font.weight: Font.DemiBold
                font.strikeout: lone.event.struck === true
                color: lone.event.dimmed ? Appearance.secondaryText : Appearance.text
            }
            Text {
                width: lone.width
                text: lone.event.when ?? ""
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.text
            }
            SymbolLabel {
                symbol: lone.event.people?.symbol ?? ""
                text: lone.event.people?.text ?? ""
            }
            SymbolLabel {
                symbol: lone.event.place?.symbol ?? ""
                text: lone.event.place?.text ?? ""
            }
        }

        ReminderRow {
            visible: card.agenda.layout === "reminder"
            width: content.width
            value: card.agenda.reminder ?? ({})
        }

        Repeater {
            model: card.agenda.layout === "days" ? card.agenda.days : []

            Column {
                id: day

                required property var modelData
                required property int index

                width: content.width
                spacing: Spacing.standard

                Rectangle {
                    visible: day.index > 0
                    width: day.width
                    height: 1
                    color: Appearance.separator
                }
                Text {
                    text: day.modelData.heading
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
                Label {
                    visible: day.modelData.nothing
                    text: "Nothing on"
                }

                Repeater {
                    model: day.modelData.rows

                    Row {
                        id: row

                        required property var modelData
                        readonly property bool isEvent: row.modelData.kind === "event"

                        width: day.width
                        spacing: Spacing.section
                        Accessible.role: Accessible.StaticText
                        Accessible.name: row.isEvent
                                         ? [row.modelData.start, row.modelData.title, row.modelData.movedLine,
                                            row.modelData.details, row.modelData.mark?.text]
                                           .filter(t => t && t.length > 0).join(", ")
                                         : row.modelData.start + ", " + row.modelData.line

                        TimeColumn {
                            start: row.modelData.start
                            end: row.isEvent ? row.modelData.end : ""
                        }
                        Item {
                            width: 8
                            height: TextStyle.callout + 3

                            Dot {
                                visible: row.isEvent
                                anchors.bottom: parent.bottom
                                width: 8
                                height: 8
                                hex: row.modelData.color ?? ""
                            }
                        }
                        Column {
                            width: row.width - 58 - 8 - 20
                            spacing: Spacing.line

                            Text {
                                visible: row.isEvent
                                width: parent.width
                                text: row.modelData.title ?? ""
                                wrapMode: Text.Wrap
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.body
                                font.weight: Font.Medium
                                font.strikeout: row.modelData.struck === true
                                color: row.modelData.dimmed ? Appearance.secondaryText : Appearance.text
                            }
                            Label {
                                visible: text.length > 0
                                width: parent.width
                                text: row.isEvent ? (row.modelData.movedLine || row.modelData.details || "")
                                                  : row.modelData.line
                            }
                            SymbolLabel {
                                size: TextStyle.caption
                                symbol: row.modelData.mark?.symbol ?? ""
                                text: row.modelData.mark?.text ?? ""
                            }
                        }
                    }
                }

                Column {
                    visible: day.modelData.reminders.length > 0
                    width: day.width
                    topPadding: day.modelData.rows.length > 0 ? 4 : 0
                    spacing: Spacing.close

                    Repeater {
                        model: day.modelData.reminders

                        ReminderRow {
                            required property var modelData

                            width: day.width
                            value: modelData
                        }
                    }
                }
            }
        }
    }
}
