pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import OrvaneDesign
import OrvaneMachineUI

// The health score in a ring with its grade word; pressing it opens the explanation: what each of the six
// parts can take, its rule, what it takes now and why (or what it reads now), and the fixes that help.
// Disabled until the first score.
Item {
    id: badge

    required property HealthScoreFace face
    // Whether a balance and the Storage page can be offered, and whether a balancing is at work.
    property bool canBalance: false
    property bool balancing: false
    property bool canStorage: false
    // Opens the explanation as soon as the badge is made (for pictures of it).
    property bool startsOpen: false

    signal balance
    signal openStorage

    implicitWidth: row.implicitWidth
    implicitHeight: 46

    // Opened once the badge stands in a window (a popup needs one).
    Timer {
        running: badge.startsOpen && badge.face.hasScore
        interval: 0
        onTriggered: why.open()
    }

    AbstractButton {
        id: press

        anchors.fill: parent
        z: 1
        enabled: badge.face.hasScore
        hoverEnabled: true
        ToolTip.visible: hovered && !why.opened
        ToolTip.delay: 600
        ToolTip.text: "How the score is worked out"
        Accessible.role: Accessible.Button
        Accessible.name: "Health score"
        Accessible.description: "Shows how it is worked out"
        onClicked: why.opened ? why.close() : why.open()
    }

    Row {
        id: row

        spacing: Spacing.section

        HealthScoreRing {
            anchors.verticalCenter: parent.verticalCenter
            face: badge.face
            size: 46
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Item {
                implicitWidth: widest.implicitWidth
                implicitHeight: widest.implicitHeight

                Text {
                    id: widest

                    visible: false
                    text: "Excellent"
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                }

                Text {
                    objectName: "score.grade"
                    text: badge.face.grade
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
            }

            Row {
                spacing: 3

                Text {
                    text: "Health score"
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.subheadline
                    color: Appearance.secondaryText
                }

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.down"
                    pointSize: TextStyle.caption - 2
                    color: Appearance.secondaryText
                }
            }
        }
    }

    Popup {
        id: why

        readonly property var content: why.opened || badge.startsOpen
                                       ? badge.face.explanation(badge.canBalance, badge.canStorage) : ({})

        objectName: "score.why"
        // The keys come into it, so Escape closes it (a popup without them never sees Escape).
        focus: true
        y: badge.height + 8
        x: 0
        width: 420
        padding: Spacing.card
        background: Rectangle {
            radius: 14
            color: Appearance.window
            border.width: 1
            border.color: Appearance.separator
        }

        Column {
            width: 388
            spacing: Spacing.group

            Row {
                spacing: Spacing.row

                HealthScoreRing {
                    anchors.verticalCenter: parent.verticalCenter
                    face: badge.face
                    size: 40
                }

                Column {
                    width: 388 - 52
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Spacing.line

                    Text {
                        text: why.content.header ?? ""
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.headline
                        font.weight: Font.DemiBold
                        color: Appearance.text
                    }

                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: "Worked out on this computer from Health's readings: 100, less the points each part below takes now."
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.secondaryText
                    }
                }
            }

            Rectangle { width: parent.width; height: 1; color: Appearance.separator }

            Column {
                width: parent.width
                spacing: Spacing.row

                Text {
                    text: "How it is worked out"
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.subheadline
                    font.weight: Font.DemiBold
                    color: Appearance.secondaryText
                }

                Repeater {
                    model: why.content.rows ?? []

                    Item {
                        id: part

                        required property var modelData

                        width: parent.width
                        implicitHeight: partTexts.implicitHeight

                        SymbolImage {
                            width: 18
                            name: part.modelData.symbol
                            pointSize: TextStyle.callout
                            color: Appearance.secondaryText
                        }

                        Column {
                            id: partTexts

                            x: 28
                            width: parent.width - 28 - points.width - 12
                            spacing: Spacing.line

                            Text {
                                text: part.modelData.title
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.callout
                                font.weight: Font.Medium
                                color: Appearance.text
                            }
                            Text {
                                width: parent.width
                                visible: text !== ""
                                wrapMode: Text.Wrap
                                text: part.modelData.takes ? part.modelData.line : (part.modelData.reading ?? "")
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.callout
                                color: part.modelData.takes ? Appearance.text : Appearance.secondaryText
                            }
                            Text {
                                width: parent.width
                                visible: text !== ""
                                wrapMode: Text.Wrap
                                text: part.modelData.takes ? (part.modelData.help ?? "") : ""
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.caption
                                color: Appearance.secondaryText
                            }
                            Text {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: part.modelData.rule
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.caption
                                color: Appearance.tertiaryText
                            }
                        }

                        Row {
                            id: points

                            anchors.right: parent.right
                            spacing: 3

                            Text {
                                text: part.modelData.points
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.callout
                                font.weight: Font.DemiBold
                                color: part.modelData.takes ? Appearance.text : Appearance.secondaryText
                            }
                            Text {
                                anchors.baseline: parent.children[0].baseline
                                text: part.modelData.most
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.caption
                                color: Appearance.secondaryText
                            }
                        }
                    }
                }
            }

            Rectangle {
                visible: (why.content.actions ?? []).length > 0
                width: parent.width
                height: 1
                color: Appearance.separator
            }

            Row {
                visible: (why.content.actions ?? []).length > 0
                spacing: Spacing.standard

                SurfaceButton {
                    visible: (why.content.actions ?? []).indexOf("balance") >= 0
                    text: "Balance the Load"
                    symbol: "gauge.with.dots.needle.33percent"
                    enabled: !badge.balancing
                    onClicked: {
                        why.close()
                        badge.balance()
                    }
                }
                SurfaceButton {
                    visible: (why.content.actions ?? []).indexOf("storage") >= 0
                    text: "Open Storage"
                    symbol: "internaldrive"
                    onClicked: {
                        why.close()
                        badge.openStorage()
                    }
                }
            }
        }
    }
}
