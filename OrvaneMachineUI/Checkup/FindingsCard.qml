pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// The first card of the checkup: closed, one row with the findings' icons, how many things there are to
// look at and how many are important; open, every finding as a row and a footer with "Check Again".
// Before the first checkup the row names the checks under way.
Item {
    id: card

    required property CheckupPageState state
    // Before the first checkup, and while "Check Again" reads it anew, the card names the checks under way.
    readonly property bool waiting: !card.state.hasCheckup || card.state.checkingAgain
    readonly property bool open: card.state.model.findingsOpen && !card.waiting

    implicitHeight: column.implicitHeight

    DrawnSurface {
        anchors.fill: parent
        radius: 20
    }

    Column {
        id: column

        width: parent.width

        Item {
            id: summary

            width: parent.width
            implicitHeight: summaryRow.implicitHeight + 22

            Row {
                id: summaryRow

                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32
                spacing: Spacing.section

                BusyMark {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.waiting
                    running: visible
                    implicitWidth: 16
                    implicitHeight: 16
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.waiting
                    text: qsTr("Checking security, updates, startup items and more…")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.body
                    color: Appearance.secondaryText
                }

                StatusIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !card.waiting && card.state.findings.length === 0
                    look: card.state.goodLook
                    size: 16
                }

                FindingStack {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !card.waiting && card.state.findings.length > 0
                    findings: card.state.findings
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !card.waiting
                    text: card.state.findingsPhrase
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.body
                    font.weight: Font.Medium
                    color: Appearance.text
                }

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !card.waiting && card.state.importantCount > 0
                    width: importantText.implicitWidth + 14
                    height: importantText.implicitHeight + 4
                    radius: height / 2
                    color: Qt.alpha(Appearance.orange, 0.18)

                    Text {
                        id: importantText

                        anchors.centerIn: parent
                        text: qsTr("%1 important").arg(card.state.importantCount)
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.caption
                        font.weight: Font.DemiBold
                        color: Appearance.orange
                    }
                }
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: Spacing.card
                anchors.verticalCenter: parent.verticalCenter
                spacing: Spacing.tight
                visible: !card.waiting && card.state.findings.length > 0

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.open ? qsTr("Hide") : qsTr("Show")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.body
                    color: Appearance.secondaryText
                }

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12
                    height: 12
                    name: "chevron.down"
                    color: Appearance.secondaryText
                    rotation: card.open ? 180 : 0

                    Behavior on rotation {
                        NumberAnimation {
                            duration: Motion.durationOf("disclosure", Motion.reduceMotion)
                            easing: Motion.easingOf("disclosure", Motion.reduceMotion)
                        }
                    }
                }
            }

            AbstractButton {
                anchors.fill: parent
                Accessible.role: Accessible.Button
                Accessible.name: card.state.findingsPhrase
                Accessible.description: card.open ? qsTr("Hides the list") : qsTr("Shows what to look at")
                onClicked: card.state.toggleFindings()

                FocusRing {
                    controlRadius: 10
                }
            }
        }

        // Kept by finding: the list is made anew with each checkup change (a busy processor's finding
        // changes with each reading).
        Repeater {
            model: KeyedList {
                key: "id"
                rows: card.open ? card.state.findings : []
            }

            Column {
                id: findingBox

                required property var modelData
                required property int index

                width: column.width

                Rectangle {
                    x: 52
                    width: parent.width - 52
                    height: 1
                    color: Appearance.separator
                }

                FindingRow {
                    width: parent.width
                    finding: findingBox.modelData
                    onPerform: card.state.performFinding(findingBox.index)
                }
            }
        }

        Rectangle {
            visible: card.open
            width: parent.width
            height: 1
            color: Appearance.separator
        }

        Item {
            visible: card.open
            width: parent.width
            implicitHeight: checkAgain.implicitHeight + 16

            Text {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Security, updates and startup items are read once a session.")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
            }

            SurfaceButton {
                id: checkAgain

                anchors.right: parent.right
                anchors.rightMargin: Spacing.card
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Check Again")
                onClicked: card.state.checkAgain()
            }
        }
    }
}
