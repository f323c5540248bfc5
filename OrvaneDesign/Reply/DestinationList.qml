pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// What leaves the computer: one row per destination (its service's icon, where it goes, the words or
// what is sent, a note), then who sees this computer's address. `outbound` holds { service,
// destination, words, what, note }.
Column {
    id: list

    property var outbound: []
    property string whoSeesAddress: ""
    property bool compact: false
    property bool showsIcons: true

    spacing: list.compact ? 8 : 12

    Repeater {
        model: list.outbound

        Row {
            id: entry

            required property var modelData

            objectName: "destination"
            width: list.width
            spacing: Spacing.row
            Accessible.role: Accessible.StaticText
            Accessible.name: [entry.modelData.destination, entry.modelData.words || entry.modelData.what || "",
                              entry.modelData.note || ""].filter(part => part.length > 0).join(", ")

            ServiceIcon {
                visible: list.showsIcons
                service: entry.modelData.service
                size: list.compact ? 28 : 34
            }

            Column {
                width: entry.width - (list.showsIcons ? (list.compact ? 28 : 34) + 12 : 0)
                spacing: 5

                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: entry.modelData.destination
                    font.family: Appearance.fontFamily
                    font.pixelSize: list.compact ? TextStyle.callout : TextStyle.body
                    font.weight: Font.DemiBold
                    color: Appearance.text
                    Accessible.ignored: true
                }

                QuotedWords {
                    width: parent.width
                    visible: (entry.modelData.words || "").length > 0
                    words: entry.modelData.words || ""
                    compact: list.compact
                }

                Rectangle {
                    visible: (entry.modelData.words || "").length === 0 && (entry.modelData.what || "").length > 0
                    width: Math.min(parent.width, whatText.implicitWidth + 2 * (list.compact ? 9 : 11))
                    height: whatText.implicitHeight + 2 * (list.compact ? 4 : 6)
                    radius: list.compact ? 8 : 10
                    color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g,
                                   Appearance.quaternaryFill.b, Appearance.quaternaryFill.a * 0.5)

                    Text {
                        id: whatText

                        x: list.compact ? 9 : 11
                        y: list.compact ? 4 : 6
                        width: Math.min(implicitWidth, parent.parent.width - 2 * x)
                        wrapMode: Text.Wrap
                        text: entry.modelData.what || ""
                        font.family: Appearance.fontFamily
                        font.pixelSize: list.compact ? TextStyle.callout : TextStyle.body
                        color: Appearance.text
                    }
                }

                Text {
                    width: parent.width
                    visible: (entry.modelData.note || "").length > 0
                    wrapMode: Text.Wrap
                    text: entry.modelData.note || ""
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    color: Appearance.secondaryText
                }
            }
        }
    }

    Row {
        visible: list.whoSeesAddress.length > 0
        width: list.width
        spacing: Spacing.close

        SymbolImage {
            width: (list.compact ? TextStyle.caption : TextStyle.callout) + 2
            height: width
            pointSize: width
            name: "eye"
            color: Appearance.secondaryText
        }

        Text {
            width: parent.width - 20
            wrapMode: Text.Wrap
            text: list.whoSeesAddress
            font.family: Appearance.fontFamily
            font.pixelSize: list.compact ? TextStyle.caption : TextStyle.callout
            color: Appearance.secondaryText
        }
    }
}
