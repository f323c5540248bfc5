pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import OrvaneDesign
import OrvaneMachineUI

// The checkup's score as a ring with its number, "Health score" and the grade word; pressing it shows
// what makes the score: the points each area takes, and the score over time.
Item {
    id: badge

    property var score: ({})
    // Opens the explanation as soon as the badge is made (for pictures of it).
    property bool startsOpen: false
    readonly property int value: badge.score.value ?? 0

    implicitWidth: row.implicitWidth
    implicitHeight: 52
    Component.onCompleted: if (badge.startsOpen) explanation.open()

    AbstractButton {
        id: press

        anchors.fill: parent
        z: 1
        ToolTip.visible: hovered && !explanation.opened
        ToolTip.text: qsTr("What makes the score")
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Health score %1, %2").arg(badge.value).arg(badge.score.grade ?? "")
        onClicked: explanation.opened ? explanation.close() : explanation.open()

        FocusRing {
            controlRadius: 26
        }
    }

    Row {
        id: row

        spacing: Spacing.section

        Item {
            width: 52
            height: 52

            Shape {
                anchors.fill: parent

                ShapePath {
                    strokeWidth: 6
                    strokeColor: Appearance.quaternaryFill
                    fillColor: "transparent"
                    capStyle: ShapePath.FlatCap
                    PathAngleArc { centerX: 26; centerY: 26; radiusX: 23; radiusY: 23; startAngle: 0; sweepAngle: 360 }
                }

                ShapePath {
                    strokeWidth: 6
                    strokeColor: CheckupColors.named(badge.score.color ?? "orange")
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: 26; centerY: 26; radiusX: 23; radiusY: 23
                        startAngle: -90
                        sweepAngle: 360 * badge.value / 100
                    }
                }
            }

            Text {
                anchors.centerIn: parent
                text: badge.value
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.title3
                font.weight: Font.DemiBold
                color: Appearance.text
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Text {
                text: qsTr("Health score")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
            }

            Text {
                text: badge.score.grade ?? ""
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }
        }
    }

    Popup {
        id: explanation

        objectName: "score.explanation"
        // The keys come into it, so Escape closes it (a popup without them never sees Escape).
        focus: true
        y: badge.height + 6
        x: badge.width - width
        width: 340
        padding: Spacing.wide
        // Opaque: the words under it must not show through its own.
        background: SolidSurface { radius: 14 }

        Column {
            width: 304
            spacing: Spacing.row

            Text {
                text: qsTr("Health score %1 of 100").arg(badge.value)
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }

            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("100 less what each area takes, from the readings in its card.")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }

            // Kept by title: the score's map is made anew with each checkup change.
            Repeater {
                model: KeyedList {
                    key: "title"
                    rows: badge.score.parts ?? []
                }

                Column {
                    id: part

                    required property var modelData

                    width: parent.width
                    spacing: 3

                    Item {
                        width: parent.width
                        implicitHeight: partTitle.implicitHeight

                        Row {
                            spacing: 5

                            SymbolImage {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 12
                                height: 12
                                name: part.modelData.symbol
                                color: Appearance.text
                            }

                            Text {
                                id: partTitle

                                text: part.modelData.title
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.callout
                                color: Appearance.text
                            }
                        }

                        Text {
                            anchors.right: parent.right
                            text: part.modelData.taken
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: part.modelData.points !== 0 ? Appearance.text : Appearance.secondaryText
                        }
                    }

                    Rectangle {
                        width: parent.width
                        height: 4
                        radius: 2
                        color: Appearance.quaternaryFill

                        Rectangle {
                            readonly property real total: part.modelData.most < 2 ? 1 : part.modelData.most
                            width: parent.width * Math.max(0, Math.min(1, (part.modelData.most - part.modelData.points) / total))
                            height: parent.height
                            radius: 2
                            color: part.modelData.points !== 0 ? Appearance.orange : Appearance.green
                        }
                    }

                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: part.modelData.line
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.caption
                        color: Appearance.secondaryText
                    }
                }
            }

            Rectangle {
                visible: (badge.score.history ?? []).length >= 2
                width: parent.width
                height: 1
                color: Appearance.separator
            }

            Text {
                visible: (badge.score.history ?? []).length >= 2
                text: qsTr("Over time")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }

            Shape {
                id: overTime

                readonly property var points: badge.score.history ?? []
                visible: overTime.points.length >= 2
                width: parent.width
                height: visible ? 110 : 0

                ShapePath {
                    strokeWidth: 2
                    strokeColor: Appearance.accent
                    fillColor: "transparent"
                    PathPolyline {
                        path: {
                            const points = overTime.points
                            if (points.length < 2)
                                return []
                            const first = points[0].date.getTime()
                            const span = Math.max(1, points[points.length - 1].date.getTime() - first)
                            return points.map(p => Qt.point((p.date.getTime() - first) / span * overTime.width,
                                                            overTime.height - p.value / 100 * overTime.height))
                        }
                    }
                }
            }

            Text {
                visible: (badge.score.history ?? []).length >= 2
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Kept on this computer, in Orvane Quon's own folder.")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
            }
        }
    }
}
