pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import OrvaneDesign

// A weather report for one place: the temperature now with the condition and today's high and low
// beside a large symbol, the next hours with a small temperature curve, the next days with range bars,
// and the data's source. `result` holds the `RichResult`.
Item {
    id: card

    property var result
    readonly property var weather: WorldCards.weatherCard(card.result)
    readonly property var hours: card.weather.hours ?? []
    readonly property var days: card.weather.days ?? []

    implicitWidth: 460
    implicitHeight: content.implicitHeight + 28

    // Symbols keep one tint per family: sun and bolt yellow, moon indigo, rain and snow cyan.
    component WeatherSymbol: SymbolImage {
        property string tint

        color: tint.length > 0 ? Appearance.colours[tint] ?? Appearance.gray : Appearance.secondaryText
        Accessible.ignored: true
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
        spacing: Spacing.group

        Item {
            width: content.width
            height: Math.max(now.implicitHeight, 58)

            Column {
                id: now

                width: parent.width - 60
                spacing: Spacing.line

                Text {
                    text: card.weather.place ?? ""
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
                Text {
                    text: card.weather.temperature ?? ""
                    font.family: Appearance.fontFamily
                    font.pixelSize: 46
                    font.weight: Font.Light
                    color: Appearance.text
                }
                Text {
                    text: card.weather.condition ?? ""
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.Medium
                    color: Appearance.text
                }
                Text {
                    visible: text.length > 0
                    text: card.weather.range ?? ""
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.secondaryText
                }
            }
            WeatherSymbol {
                anchors.right: parent.right
                y: 6
                width: 52
                height: 52
                name: card.weather.symbol ?? "cloud"
                tint: card.weather.tint ?? ""
            }
        }

        // The next hours: one column each, and the curve under them.
        Column {
            id: strip

            visible: card.hours.length >= 2
            width: content.width
            spacing: Spacing.close
            Accessible.role: Accessible.StaticText
            Accessible.name: "The next hours"
            Accessible.description: card.weather.hoursSpoken ?? ""

            Row {
                Repeater {
                    model: card.hours

                    Column {
                        id: hour

                        required property var modelData

                        width: strip.width / Math.max(card.hours.length, 1)
                        spacing: Spacing.close

                        Text {
                            width: hour.width
                            horizontalAlignment: Text.AlignHCenter
                            text: hour.modelData.label
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.caption
                            font.weight: Font.Medium
                            color: Appearance.secondaryText
                        }
                        Item {
                            width: hour.width
                            height: 22

                            WeatherSymbol {
                                anchors.centerIn: parent
                                width: 18
                                height: 18
                                name: hour.modelData.symbol
                                tint: hour.modelData.tint
                            }
                        }
                        Text {
                            width: hour.width
                            horizontalAlignment: Text.AlignHCenter
                            text: hour.modelData.rain
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.caption
                            font.weight: Font.DemiBold
                            color: Appearance.cyan
                        }
                    }
                }
            }

            Item {
                id: chart

                readonly property var curve: strip.visible ? WorldCards.hourlyCurve(card.result, strip.width, 64) : ({})

                width: strip.width
                height: 64

                Shape {
                    anchors.fill: parent

                    ShapePath {
                        strokeColor: "transparent"
                        fillGradient: LinearGradient {
                            x1: 0; y1: 0; x2: 0; y2: chart.height
                            GradientStop { position: 0; color: Qt.rgba(Appearance.orange.r, Appearance.orange.g, Appearance.orange.b, 0.28) }
                            GradientStop { position: 1; color: Qt.rgba(Appearance.orange.r, Appearance.orange.g, Appearance.orange.b, 0.02) }
                        }
                        PathPolyline { path: chart.curve.area ?? [] }
                    }
                    ShapePath {
                        strokeColor: Appearance.orange
                        strokeWidth: 2
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        joinStyle: ShapePath.RoundJoin
                        PathPolyline { path: chart.curve.line ?? [] }
                    }
                }
                Repeater {
                    model: chart.curve.dots ?? []

                    Item {
                        id: dot

                        required property var modelData

                        x: dot.modelData.x
                        y: dot.modelData.y

                        Rectangle {
                            x: -3
                            y: -3
                            width: 6
                            height: 6
                            radius: 3
                            color: Appearance.orange
                        }
                        Text {
                            x: -width / 2
                            y: -height - 6
                            text: dot.modelData.degrees
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.caption
                            font.weight: Font.DemiBold
                            color: Appearance.text
                        }
                    }
                }
            }
        }

        // The next days.
        Column {
            id: daysList

            visible: card.days.length >= 2
            width: content.width
            spacing: Spacing.close

            Repeater {
                model: card.days

                Row {
                    id: day

                    required property var modelData

                    width: daysList.width
                    height: 22
                    spacing: Spacing.section

                    Text {
                        width: 64
                        anchors.verticalCenter: parent.verticalCenter
                        text: day.modelData.label
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        font.weight: Font.Medium
                        color: Appearance.text
                    }
                    Item {
                        width: 24
                        height: parent.height

                        WeatherSymbol {
                            anchors.centerIn: parent
                            width: 16
                            height: 16
                            name: day.modelData.symbol
                            tint: day.modelData.tint
                        }
                    }
                    Text {
                        width: 34
                        anchors.verticalCenter: parent.verticalCenter
                        text: day.modelData.rain
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.caption
                        font.weight: Font.DemiBold
                        color: Appearance.cyan
                    }
                    Text {
                        width: 36
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignRight
                        text: day.modelData.low
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.secondaryText
                    }
                    Item {
                        id: track

                        readonly property var bar: WorldCards.rangeBar(day.modelData.lowValue, day.modelData.highValue,
                                                                       card.weather.lowest, card.weather.highest,
                                                                       track.width)

                        anchors.verticalCenter: parent.verticalCenter
                        width: day.width - 64 - 24 - 34 - 36 - 36 - 50
                        height: 5

                        Rectangle {
                            anchors.fill: parent
                            radius: 2.5
                            color: Appearance.quaternaryFill
                        }
                        Rectangle {
                            x: track.bar.x
                            width: track.bar.width
                            height: parent.height
                            radius: 2.5
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: Appearance.teal }
                                GradientStop { position: 0.5; color: Appearance.yellow }
                                GradientStop { position: 1; color: Appearance.orange }
                            }
                        }
                    }
                    Text {
                        width: 36
                        anchors.verticalCenter: parent.verticalCenter
                        text: day.modelData.high
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.text
                    }
                }
            }
        }

        SourceChip {
            symbol: "cloud.sun"
            source: card.weather.attribution ?? ""
            detail: "Legal"
            link: card.weather.attributionPage ?? ""
        }
    }
}
