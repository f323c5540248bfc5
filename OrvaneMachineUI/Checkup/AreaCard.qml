pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// One checkup area: its title and symbol with its status, its verdict in two lines, its first three
// readings and "Details"; pressing anywhere opens the area's sheet.
Item {
    id: card

    property var section: ({})

    signal clicked

    implicitHeight: Math.max(190, column.implicitHeight + 32)

    DrawnSurface {
        anchors.fill: parent
        radius: 20
    }

    Item {
        anchors.fill: parent
        Column {
            id: column

            x: 16
            y: 16
            width: card.width - 32
            spacing: Spacing.section

            Item {
                width: parent.width
                implicitHeight: Math.max(titleRow.implicitHeight, 16)

                Row {
                    id: titleRow

                    spacing: Spacing.close
                    anchors.verticalCenter: parent.verticalCenter

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        name: card.section.symbol ?? ""
                        color: Appearance.text
                    }

                    Text {
                        text: card.section.title ?? ""
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.headline
                        font.weight: Font.DemiBold
                        color: Appearance.text
                    }
                }

                StatusIcon {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    look: card.section.look ?? ({})
                    size: 16
                }
            }

            Text {
                id: verdict

                width: parent.width
                height: fontMetrics.lineSpacing * 2
                text: card.section.verdict ?? ""
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.text

                FontMetrics {
                    id: fontMetrics

                    font: verdict.font
                }
            }

            Column {
                id: readings

                width: parent.width
                spacing: Spacing.tight

                // Kept by title: the area's map is made anew with each checkup change.
                Repeater {
                    model: KeyedList {
                        key: "title"
                        rows: card.section.readings ?? []
                    }

                    // Sized by the column's id, not by its parent: a row being torn down has none.
                    Item {
                        id: reading

                        required property var modelData

                        width: readings.width
                        implicitHeight: readingTitle.implicitHeight

                        Text {
                            id: readingTitle

                            text: reading.modelData.title
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.secondaryText
                        }

                        Text {
                            anchors.right: parent.right
                            width: Math.min(implicitWidth, parent.width - readingTitle.implicitWidth - 8)
                            horizontalAlignment: Text.AlignRight
                            text: reading.modelData.value
                            elide: Text.ElideMiddle
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.text
                        }
                    }
                }
            }
        }

        Text {
            x: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Spacing.card
            text: qsTr("Details")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            font.weight: Font.Medium
            color: Appearance.accent
        }
    }

    AbstractButton {
        anchors.fill: parent
        Accessible.role: Accessible.Button
        Accessible.name: card.section.title ?? ""
        Accessible.description: qsTr("Shows every reading for %1").arg(card.section.title ?? "")
        onClicked: card.clicked()

        FocusRing {
            controlRadius: 20
        }
    }
}
