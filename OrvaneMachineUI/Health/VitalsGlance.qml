pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// A compact three-column summary of the latest reading (processor, memory, free space) on an inset
// surface; placeholders until the first reading. It asks for sampling when it comes on screen and
// never stops it.
Item {
    id: glance

    required property VitalsModel vitals

    readonly property var details: readings.details
    readonly property bool reading: glance.details.reading ?? true

    implicitWidth: 320
    implicitHeight: columns.implicitHeight + 20
    Component.onCompleted: readings.ensureSampling()

    MacReadings {
        id: readings

        vitals: glance.vitals
    }

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    Row {
        id: columns

        y: 10
        width: parent.width

        Repeater {
            model: [
                { title: "CPU", symbol: "cpu", number: glance.details.cpuNumber, unit: "%" },
                { title: "Memory", symbol: "memorychip", number: glance.details.memoryNumber, unit: "%" },
                { title: "Available", symbol: "internaldrive", number: glance.details.storageNumber,
                  unit: glance.details.storageUnit }
            ]

            Column {
                id: column

                required property var modelData

                width: columns.width / 3
                spacing: Spacing.line
                Accessible.role: Accessible.StaticText
                Accessible.name: column.modelData.title + " " + (column.modelData.number ?? "0")
                                 + " " + (column.modelData.unit ?? "")

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: Spacing.tight

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: column.modelData.symbol
                        pointSize: TextStyle.caption
                        color: Appearance.secondaryText
                    }
                    Text {
                        text: column.modelData.title
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.caption
                        color: Appearance.secondaryText
                    }
                }

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: Spacing.line

                    Text {
                        id: number

                        text: glance.reading ? "00" : column.modelData.number
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.headline
                        font.weight: Font.DemiBold
                        color: glance.reading ? "transparent" : Appearance.text

                        Rectangle {
                            anchors.fill: parent
                            visible: glance.reading
                            radius: 3
                            color: Appearance.quaternaryFill
                        }
                    }
                    Text {
                        anchors.baseline: number.baseline
                        text: glance.reading ? "" : (column.modelData.unit ?? "")
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.caption
                        color: Appearance.secondaryText
                    }
                }
            }
        }
    }
}
