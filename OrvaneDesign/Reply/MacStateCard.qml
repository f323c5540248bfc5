pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import OrvaneDesign

// The card of one reading of the computer: processor, memory and storage gauges, a chart of processor
// and memory over the last seconds when the reading carries enough history, and the busiest apps in
// one row, or in two columns when the row does not fit. `result` holds the `RichResult`.
Item {
    id: card

    property var result
    readonly property var model: ReplyCards.macStateCard(card.result)
    // The system blue (the accent) and green, as the legend names them.
    readonly property color processorColor: Appearance.accent
    readonly property color memoryColor: Appearance.green

    implicitWidth: 460
    implicitHeight: column.implicitHeight + 28

    component ReadingGauge: Item {
        id: gauge

        property real value
        property string symbol
        property string title
        property string figure
        property string line
        property color tint

        implicitHeight: 46
        Accessible.role: Accessible.StaticText
        Accessible.name: gauge.title
        Accessible.description: gauge.figure + " " + gauge.line

        Shape {
            id: ring

            width: 46
            height: 46

            ShapePath {
                strokeWidth: 4
                strokeColor: Qt.rgba(gauge.tint.r, gauge.tint.g, gauge.tint.b, 0.22)
                fillColor: "transparent"
                PathAngleArc { centerX: 23; centerY: 23; radiusX: 19; radiusY: 19; startAngle: 0; sweepAngle: 360 }
            }
            ShapePath {
                strokeWidth: 4
                strokeColor: gauge.tint
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: 23; centerY: 23; radiusX: 19; radiusY: 19
                    startAngle: -90; sweepAngle: 360 * gauge.value
                }
            }
        }
        SymbolImage {
            anchors.centerIn: ring
            width: 18
            height: 18
            name: gauge.symbol
            color: Appearance.text
        }
        Column {
            x: 56
            anchors.verticalCenter: parent.verticalCenter
            width: gauge.width - 56

            Text {
                text: gauge.title
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
            }
            Text {
                width: parent.width
                text: gauge.figure
                elide: Text.ElideRight
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.title3
                font.weight: Font.DemiBold
                color: Appearance.text
            }
            Text {
                width: parent.width
                text: gauge.line
                elide: Text.ElideRight
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption - 1
                color: Appearance.secondaryText
            }
        }
    }

    component LegendItem: Row {
        id: legend

        property color tint
        property string title

        spacing: Spacing.tight

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 7
            radius: 3.5
            color: legend.tint
        }
        Text {
            text: legend.title
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            color: Appearance.secondaryText
        }
    }

    component AppLabel: Row {
        id: app

        property var entry: ({})
        property real nameWidth: -1

        spacing: 5

        Item {
            id: appIcon

            readonly property string source: ReplyCards.processIcon(app.entry.pid || 0, app.entry.name || "")

            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18

            Image {
                anchors.fill: parent
                visible: appIcon.source.length > 0
                source: appIcon.source
                sourceSize.width: 36
                sourceSize.height: 36
                fillMode: Image.PreserveAspectFit
            }
            SymbolImage {
                anchors.fill: parent
                visible: appIcon.source.length === 0
                name: "gearshape"
                color: Appearance.secondaryText
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: app.nameWidth >= 0 ? Math.min(implicitWidth, app.nameWidth) : implicitWidth
            text: app.entry.name || ""
            elide: Text.ElideMiddle
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            color: Appearance.text
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: app.entry.percent || ""
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            color: Appearance.secondaryText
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
        spacing: Spacing.group

        Row {
            width: parent.width

            Repeater {
                model: card.model.gauges || []

                ReadingGauge {
                    required property var modelData

                    width: column.width / 3
                    value: modelData.value
                    symbol: modelData.symbol
                    title: modelData.title
                    figure: modelData.figure
                    line: modelData.line
                    tint: modelData.tint === "blue" ? card.processorColor
                        : modelData.tint === "green" ? card.memoryColor : Appearance.gray
                }
            }
        }

        Column {
            visible: card.model.showsHistory === true
            width: parent.width
            spacing: Spacing.close

            Item {
                width: parent.width
                height: spanText.implicitHeight

                Text {
                    id: spanText

                    text: card.model.span || ""
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    font.weight: Font.Medium
                    color: Appearance.secondaryText
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Spacing.row

                    LegendItem { tint: card.processorColor; title: "CPU" }
                    LegendItem { tint: card.memoryColor; title: "Memory" }
                }
            }

            Item {
                id: chart

                readonly property real plotWidth: width - 34
                readonly property var points: ReplyCards.historyPoints(card.model.history || [], card.model.start || 0,
                                                                     card.model.end || 1, chart.plotWidth, 84)

                width: parent.width
                height: 84 + 4 + agoText.implicitHeight
                Accessible.role: Accessible.Chart
                Accessible.name: card.model.chartLabel || ""
                Accessible.description: card.model.chartValue || ""

                Repeater {
                    model: [0, 0.5, 1]

                    Item {
                        id: mark

                        required property real modelData

                        width: chart.width
                        height: 1
                        y: 84 - mark.modelData * 84

                        Shape {
                            width: chart.plotWidth
                            height: 1

                            ShapePath {
                                strokeWidth: 0.5
                                strokeColor: Appearance.separator
                                strokeStyle: ShapePath.DashLine
                                dashPattern: [4, 6]
                                startX: 0; startY: 0.5
                                PathLine { x: chart.plotWidth; y: 0.5 }
                            }
                        }
                        Text {
                            x: chart.plotWidth + 4
                            anchors.verticalCenter: parent.verticalCenter
                            text: Math.trunc(mark.modelData * 100) + "%"
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.caption - 1
                            color: Appearance.secondaryText
                        }
                    }
                }

                Shape {
                    width: chart.plotWidth
                    height: 84

                    ShapePath {
                        strokeColor: "transparent"
                        fillGradient: LinearGradient {
                            x1: 0; y1: 0; x2: 0; y2: 84
                            GradientStop { position: 0; color: Qt.rgba(card.processorColor.r, card.processorColor.g, card.processorColor.b, 0.32) }
                            GradientStop { position: 1; color: Qt.rgba(card.processorColor.r, card.processorColor.g, card.processorColor.b, 0.02) }
                        }
                        PathPolyline { path: chart.points.area || [] }
                    }
                    ShapePath {
                        strokeColor: card.processorColor
                        strokeWidth: 2
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        joinStyle: ShapePath.RoundJoin
                        PathPolyline { path: chart.points.cpu || [] }
                    }
                    ShapePath {
                        strokeColor: card.memoryColor
                        strokeWidth: 2
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        joinStyle: ShapePath.RoundJoin
                        PathPolyline { path: chart.points.memory || [] }
                    }
                }

                Text {
                    id: agoText

                    y: 88
                    text: card.model.ago || ""
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption - 1
                    color: Appearance.secondaryText
                }
                Text {
                    y: 88
                    x: chart.plotWidth - width
                    text: qsTr("Now")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption - 1
                    color: Appearance.secondaryText
                }
            }
        }

        FirstThatFits {
            id: busiest

            readonly property var apps: card.model.busy || []

            objectName: "busiest"
            visible: busiest.apps.length > 0
            width: parent.width

            Row {
                objectName: "busiestRow"
                spacing: Spacing.group

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Busiest")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    font.weight: Font.Medium
                    color: Appearance.secondaryText
                }
                Repeater {
                    model: busiest.apps

                    AppLabel {
                        required property var modelData

                        entry: modelData
                    }
                }
            }

            Column {
                objectName: "busiestColumns"
                width: busiest.width
                spacing: Spacing.close

                Text {
                    text: qsTr("Busiest")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    font.weight: Font.Medium
                    color: Appearance.secondaryText
                }
                Grid {
                    columns: 2
                    columnSpacing: Spacing.card
                    rowSpacing: Spacing.close

                    Repeater {
                        model: busiest.apps

                        AppLabel {
                            required property var modelData

                            entry: modelData
                            nameWidth: (busiest.width - 16) / 2 - 60
                        }
                    }
                }
            }
        }
    }
}
