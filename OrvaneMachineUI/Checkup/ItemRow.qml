pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import OrvaneDesign
import OrvaneMachineUI

// One item of what is running now: its icon, name and load word, its share of the machine and memory,
// its sentence, a sparkline of its recent processor use, "Details" and "Quit…" or "End Session…".
Item {
    id: row

    required property CheckupPageState state
    required property string group
    required property int index
    property var item: ({})
    property list<real> history: []
    // Asked again for each item the row is handed (reading its id is what ties them).
    readonly property string refusal: row.item.id === undefined ? "" : row.state.quitRefusal(row.group, row.index)

    // Draws the processes' icons, when the shell gives it.
    property ProcessLook look: null
    // An AI agent's item whose program belongs to an installed app shows that app's icon.
    readonly property string appIcon: row.item.id === undefined ? "" : row.state.itemIcon(row.group, row.index)

    AppIcon {
        width: 26
        height: 26
        visible: row.appIcon.length > 0 || row.look === null
        app: row.appIcon
        fallbackSymbol: row.state.groupSymbol(row.group)
    }

    // Made only without an app icon (a 0/1 repeater, since this Qt's Loader cannot make a bound
    // component). A new item reaches the icon's bindings before the repeater drops the icon, and an item
    // need not name its app or kind: each binding has its own fall-back.
    Repeater {
        model: row.appIcon.length === 0 && row.look !== null && row.item.pid !== undefined ? 1 : 0

        ProcessIconView {
            look: row.look as ProcessLook
            pid: row.item.pid ?? 0
            name: row.item.processName ?? row.item.name ?? ""
            app: row.item.app ?? ""
            kind: row.item.kind ?? "background"
            size: 26
        }
    }

    Column {
        x: 36
        width: parent.width - 36
        spacing: 3

        Item {
            width: parent.width
            height: nameText.implicitHeight

            Row {
                spacing: Spacing.close
                width: parent.width - figures.width - 4

                Text {
                    id: nameText

                    width: Math.min(implicitWidth, parent.width - load.width - 6)
                    elide: Text.ElideRight
                    textFormat: Text.StyledText
                    text: (row.item.knownName ?? "").length > 0
                        ? row.item.knownName + " \u00B7 <font color=\"" + Appearance.secondaryText + "\">" + row.item.name + "</font>"
                        : (row.item.name ?? "")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.body
                    font.weight: Font.Medium
                    color: Appearance.text
                }

                Rectangle {
                    id: load

                    anchors.verticalCenter: parent.verticalCenter
                    width: loadText.implicitWidth + 12
                    height: loadText.implicitHeight + 2
                    radius: height / 2
                    color: Qt.alpha(CheckupColors.load(row.item.load ?? "light"), 0.2)

                    Text {
                        id: loadText

                        anchors.centerIn: parent
                        text: row.item.load === "heavy" ? qsTr("Heavy") : row.item.load === "moderate" ? qsTr("Moderate") : qsTr("Light")
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.caption
                        font.weight: Font.DemiBold
                        color: CheckupColors.load(row.item.load ?? "light")
                    }
                }
            }

            Text {
                id: figures

                anchors.right: parent.right
                width: 160
                horizontalAlignment: Text.AlignRight
                text: row.state.itemFigures(row.item.cpu ?? 0, row.item.memory ?? 0)
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
                ToolTip.text: qsTr("CPU is a share of the whole computer, as the processor's figure above counts it. All Processes shows the system monitor's figure, a share of one core.")
            }
        }

        Text {
            id: sentence

            width: parent.width
            height: sentenceMetrics.lineSpacing * 2
            text: row.item.sentence ?? ""
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText

            FontMetrics {
                id: sentenceMetrics

                font: sentence.font
            }
        }

        Item {
            width: parent.width
            height: 22

            Shape {
                id: spark

                width: 120
                height: 18
                anchors.verticalCenter: parent.verticalCenter

                ShapePath {
                    strokeWidth: 1.5
                    strokeColor: CheckupColors.group(row.group)
                    fillColor: "transparent"
                    PathPolyline { objectName: "sparkline"; path: row.state.sparkline(row.history, spark.width, spark.height) }
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: Spacing.close

                SurfaceButton {
                    text: qsTr("Details")
                    onClicked: row.state.showDetails(row.group, row.index)
                }

                Item {
                    width: 104
                    height: quit.height

                    SurfaceButton {
                        id: quit

                        anchors.right: parent.right
                        text: row.item.hasSession ? qsTr("End Session…") : qsTr("Quit…")
                        enabled: row.refusal.length === 0
                        opacity: row.group === "macOS" && !row.item.hasSession ? 0 : (enabled ? 1 : 0.5)
                        ToolTip.visible: hovered
                        ToolTip.text: row.refusal.length > 0 ? row.refusal
                            : row.item.hasSession ? qsTr("Asks every process of this session to quit, after your yes")
                                                  : qsTr("Asks it to quit, after your yes")
                        onClicked: row.state.askToQuitItem(row.group, row.index)
                    }
                }
            }
        }
    }
}
