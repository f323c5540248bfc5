pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import OrvaneDesign
import OrvaneMachineUI

// Three tiny ring gauges of processor, memory and disk use that stay calm: they follow a smoothed
// average and move only when it drifts by a visible step. Pressing them opens the exact figures, which
// follow every reading, and a button that opens Health.
Item {
    id: item

    required property VitalsModel vitals
    // Opens the figures as soon as the item is made (for pictures of it).
    property bool startsOpen: false

    signal openHealth

    implicitWidth: gauges.implicitWidth + 6
    implicitHeight: 26
    Component.onCompleted: {
        readings.ensureSampling()
        readings.refresh()
    }

    // Opened once the item stands in a window (a popup needs one).
    Timer {
        running: item.startsOpen
        interval: 0
        onTriggered: details.open()
    }

    MacReadings {
        id: readings

        vitals: item.vitals
    }

    component Gauge: Item {
        id: gauge

        property real value
        property string symbol
        property bool placeholder

        width: 26
        height: 26

        Behavior on value {
            enabled: !Appearance.reduceMotion && !readings.firstShown
            SpringAnimation { spring: 2; damping: 1; epsilon: 0.001 }
        }

        Shape {
            anchors.fill: parent

            ShapePath {
                strokeWidth: 2.5
                strokeColor: Appearance.quaternaryFill
                fillColor: "transparent"
                PathAngleArc { centerX: 13; centerY: 13; radiusX: 11; radiusY: 11; startAngle: 0; sweepAngle: 360 }
            }
            ShapePath {
                strokeWidth: 2.5
                strokeColor: gauge.placeholder ? "transparent" : Appearance.text
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: 13; centerY: 13; radiusX: 11; radiusY: 11
                    startAngle: -90; sweepAngle: 360 * Math.max(0, Math.min(1, gauge.value))
                }
            }
        }

        SymbolImage {
            anchors.centerIn: parent
            name: gauge.symbol
            pointSize: 10
            color: gauge.placeholder ? Appearance.tertiaryText : Appearance.text
        }
    }

    AbstractButton {
        anchors.fill: parent
        hoverEnabled: true
        ToolTip.visible: hovered && !details.opened
        ToolTip.delay: 600
        ToolTip.text: readings.sentence
        Accessible.role: Accessible.Button
        Accessible.name: "Health"
        Accessible.description: readings.sentence
        onClicked: details.opened ? details.close() : details.open()
    }

    Row {
        id: gauges

        x: 3
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        Gauge { value: readings.cpu; symbol: "cpu"; placeholder: readings.isReading }
        Gauge { value: readings.memory; symbol: "memorychip"; placeholder: readings.isReading }
        Gauge { value: readings.disk; symbol: "internaldrive"; placeholder: readings.isReading }
    }

    Popup {
        id: details

        readonly property var figures: readings.details

        objectName: "readings.details"
        // The keys come into it, so Escape closes it (a popup without them never sees Escape).
        focus: true
        y: item.height + 6
        x: Math.round((item.width - width) / 2)
        width: 320
        padding: Spacing.card
        background: Rectangle {
            radius: 14
            color: Appearance.window
            border.width: 1
            border.color: Appearance.separator
        }

        Column {
            width: 288
            spacing: Spacing.card

            Text {
                text: "Health"
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }

            Row {
                visible: details.figures.reading ?? true
                spacing: Spacing.standard

                BusyMark {
                    implicitWidth: 16
                    implicitHeight: 16
                    running: parent.visible
                }
                Text {
                    text: "Reading this computer"
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.body
                    color: Appearance.secondaryText
                }
            }

            Repeater {
                model: (details.figures.reading ?? true) ? [] : [
                    { title: "CPU", symbol: "cpu", number: details.figures.cpuNumber, unit: "%",
                      bar: details.figures.cpuBar, caption: details.figures.cpuCaption },
                    { title: "Memory", symbol: "memorychip", number: details.figures.memoryNumber, unit: "%",
                      bar: details.figures.memoryBar, caption: details.figures.memoryCaption },
                    { title: "Storage", symbol: "internaldrive", number: details.figures.storageNumber,
                      unit: details.figures.storageUnit + " free", bar: details.figures.storageBar,
                      caption: details.figures.storageCaption }
                ]

                Column {
                    id: row

                    required property var modelData

                    width: 288
                    spacing: Spacing.close

                    Item {
                        width: parent.width
                        implicitHeight: rowTitle.implicitHeight

                        Row {
                            spacing: 5

                            SymbolImage {
                                anchors.verticalCenter: parent.verticalCenter
                                name: row.modelData.symbol
                                pointSize: TextStyle.callout
                                color: Appearance.text
                            }
                            Text {
                                id: rowTitle

                                text: row.modelData.title
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.callout
                                font.weight: Font.Medium
                                color: Appearance.text
                            }
                        }

                        Row {
                            anchors.right: parent.right
                            spacing: 3

                            Text {
                                id: rowNumber

                                text: row.modelData.number
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.callout
                                font.weight: Font.DemiBold
                                color: Appearance.text
                            }
                            Text {
                                anchors.baseline: rowNumber.baseline
                                text: row.modelData.unit
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.callout
                                color: Appearance.secondaryText
                            }
                        }
                    }

                    Rectangle {
                        width: parent.width
                        height: 5
                        radius: 2.5
                        color: Appearance.quaternaryFill

                        Rectangle {
                            width: parent.width * Math.max(0, Math.min(1, row.modelData.bar))
                            height: parent.height
                            radius: 2.5
                            color: Appearance.secondaryText
                        }
                    }

                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        text: row.modelData.caption
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.caption
                        color: Appearance.secondaryText
                    }
                }
            }

            Item {
                width: 288
                implicitHeight: open.implicitHeight

                SurfaceButton {
                    id: open

                    anchors.right: parent.right
                    text: "Open Health"
                    symbol: "gauge.with.dots.needle.67percent"
                    onClicked: {
                        details.close()
                        item.openHealth()
                    }
                }
            }
        }
    }
}
