pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import OrvaneDesign
import OrvaneMachineUI

// What the machine is doing now: the verdict with its mood, the processor shared by group over the
// last readings, the memory by group, and a card for each group with its busiest items. Below 860
// points every card takes a line of its own; from there they stand in pairs.
Flickable {
    id: view

    required property CheckupPageState state
    // Draws the processes' icons, when the shell gives it.
    property ProcessLook look: null
    readonly property UsageOverviewSlice overview: view.state.model.overviewSlice
    readonly property bool narrow: width < 860

    clip: true
    contentHeight: column.implicitHeight + 12
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    component Card: Item {
        default property alias content: inner.data

        DrawnSurface {
            anchors.fill: parent
            radius: 20
        }

        Column {
            id: inner

            x: 16
            y: 16
            width: parent.width - 32
            spacing: Spacing.row
        }
    }

    component Header: Item {
        id: header

        property string title
        property string symbol
        property string figure
        property real figureWidth: 180

        width: parent ? parent.width : 0
        height: 22

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: Spacing.standard

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: header.symbol
                color: Appearance.secondaryText
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: header.title
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }
        }

        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: header.figureWidth
            horizontalAlignment: Text.AlignRight
            text: header.figure
            elide: Text.ElideLeft
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            font.weight: Font.Medium
            color: Appearance.text
        }
    }

    Column {
        id: column

        width: view.width
        spacing: Spacing.card

        Row {
            visible: view.state.model.isSandbox
            spacing: Spacing.close

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 13
                height: 13
                name: "shippingbox"
                color: Appearance.secondaryText
            }

            Text {
                text: qsTr("Sandbox: only the stand-in processes Orvane Quon started here are listed. The computer's own totals are real.")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }
        }

        Item {
            width: parent.width
            height: 92

            DrawnSurface {
                anchors.fill: parent
                radius: 20
            }

            SymbolImage {
                id: mood

                readonly property string name_: view.overview.mood
                x: 16
                y: 20
                width: 22
                height: 22
                name: mood.name_ === "light" ? "leaf.fill" : mood.name_ === "moderate" ? "gauge.with.dots.needle.50percent"
                    : mood.name_ === "heavy" ? "flame.fill" : "leaf"
                color: mood.name_ === "" ? Appearance.secondaryText : CheckupColors.load(mood.name_)
            }

            Column {
                x: 60
                y: 16
                width: parent.width - 76
                spacing: Spacing.tight

                Text {
                    width: parent.width
                    text: view.overview.verdict ?? qsTr("Looking at what's running…")
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }

                Text {
                    width: parent.width
                    text: view.overview.detail ?? view.state.readingDetail()
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.body
                    color: Appearance.secondaryText
                }
            }
        }

        Grid {
            id: cards

            readonly property real cardWidth: view.narrow ? width : (width - 16) / 2
            width: parent.width
            columns: view.narrow ? 1 : 2
            rowSpacing: Spacing.card
            columnSpacing: Spacing.card

            Card {
                width: cards.cardWidth
                height: 240

                Header {
                    title: qsTr("Processor")
                    symbol: "cpu"
                    figureWidth: 180
                    objectName: "processor.figure"
                    figure: view.state.processorFigure
                }

                Row {
                    width: parent.width
                    height: 120
                    spacing: Spacing.close

                    Item {
                        id: chart

                        width: parent.width - scaleLabels.width - 6
                        height: parent.height

                        Repeater {
                            model: [0, 0.5, 1]

                            Rectangle {
                                required property real modelData
                                y: chart.height * modelData
                                width: chart.width
                                height: 0.5
                                color: Qt.alpha(Appearance.secondaryText, 0.25)
                            }
                        }

                        // The areas are counted and each reads its own, so that a new reading reshapes
                        // them instead of making every area again; they are drawn again whenever the
                        // points change (the read of their count is what ties them).
                        Repeater {
                            id: areas

                            objectName: "processor.areas"
                            readonly property var drawn: view.overview.pointCount > 0
                                                         ? view.state.stackedAreas(chart.width, chart.height) : []
                            model: areas.drawn.length

                            Shape {
                                id: area

                                required property int index
                                readonly property var modelData: areas.drawn[area.index] ?? ({ "group": "", "points": [] })
                                anchors.fill: parent

                                ShapePath {
                                    strokeWidth: 0
                                    strokeColor: "transparent"
                                    fillColor: Qt.alpha(CheckupColors.group(area.modelData.group), 0.85)
                                    PathPolyline { path: area.modelData.points }
                                }
                            }
                        }
                    }

                    Column {
                        id: scaleLabels

                        height: parent.height

                        Repeater {
                            model: ["100%", "50%", "0%"]

                            Text {
                                required property string modelData
                                required property int index
                                height: scaleLabels.height / 3
                                verticalAlignment: index === 0 ? Text.AlignTop : index === 1 ? Text.AlignVCenter : Text.AlignBottom
                                text: modelData
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.footnote
                                color: Appearance.secondaryText
                            }
                        }
                    }
                }

                Row {
                    spacing: Spacing.group

                    Repeater {
                        model: ["apps", "agents", "background", "macOS"]

                        Row {
                            id: legendEntry

                            required property string modelData
                            spacing: 5

                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 8
                                height: 8
                                radius: 4
                                color: CheckupColors.group(legendEntry.modelData)
                            }

                            Text {
                                text: view.state.groupTitle(legendEntry.modelData)
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.caption
                                color: Appearance.secondaryText
                            }
                        }
                    }
                }
            }

            Card {
                width: cards.cardWidth
                height: 240

                Header {
                    title: qsTr("Memory")
                    symbol: "memorychip"
                    figureWidth: 200
                    objectName: "memory.figure"
                    figure: view.state.memoryFigure
                }

                Rectangle {
                    id: memoryBar

                    readonly property real span: {
                        let sum = 0
                        for (const total of view.overview.totals)
                            sum += total.memory
                        return Math.max(1, view.overview.memoryTotal, sum)
                    }
                    width: parent.width
                    height: 22
                    radius: 5
                    color: Qt.alpha(Appearance.quaternaryFill, 0.6)
                    clip: true

                    Row {
                        Repeater {
                            model: view.overview.totals.length

                            Rectangle {
                                required property int index
                                readonly property var modelData: view.overview.totals[index] ?? ({ "group": "", "memory": 0 })
                                width: memoryBar.width * modelData.memory / memoryBar.span
                                height: 22
                                color: CheckupColors.group(modelData.group)
                            }
                        }
                    }
                }

                // One row per group, closer together than the card's parts.
                Column {
                    width: parent.width
                    spacing: Spacing.close

                    Repeater {
                        model: view.overview.totals.length

                        Item {
                            id: memoryRow

                            objectName: "memoryRow"
                            required property int index
                            readonly property var modelData: view.overview.totals[memoryRow.index] ?? ({ "group": "", "memory": 0 })
                            width: parent.width
                            height: 18

                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: Spacing.close

                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 8
                                    height: 8
                                    radius: 4
                                    color: CheckupColors.group(memoryRow.modelData.group)
                                }

                                Text {
                                    text: view.state.groupTitle(memoryRow.modelData.group)
                                    font.family: Appearance.fontFamily
                                    font.pixelSize: TextStyle.callout
                                    color: Appearance.text
                                }
                            }

                            Text {
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: view.state.memoryOf(memoryRow.modelData.memory)
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.callout
                                color: Appearance.secondaryText
                            }
                        }
                    }
                }

                // At most two lines, which the card's height leaves room for at any width.
                Text {
                    objectName: "memoryCaption"
                    width: parent.width
                    text: qsTr("The figure above is the system's own count. Processes share memory, so their parts can add up to more or less.")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    color: Appearance.tertiaryText
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }

            Repeater {
                model: ["apps", "agents", "background", "macOS"]

                GroupCard {
                    required property string modelData
                    width: cards.cardWidth
                    height: 437
                    state: view.state
                    look: view.look
                    group: modelData
                }
            }
        }
    }
}
