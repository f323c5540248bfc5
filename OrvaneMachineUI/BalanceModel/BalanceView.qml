pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvaneDesign
import OrvaneMachineUI

// The "Balance the Load" card over the shared flow. Compact: one low row for narrow places; full: for
// a popover. Only the idle phase differs much; elsewhere the compact form uses the smaller text.
// Everything shown comes from the model's phase; the buttons start the model's operations.
Item {
    id: card

    required property BalanceModel model
    required property ProcessLook look
    property bool compact: false

    readonly property string phase: card.model.phaseName
    readonly property int textSize: card.compact ? TextStyle.callout : TextStyle.body

    implicitWidth: 360
    implicitHeight: stack.implicitHeight

    Connections {
        target: card.model
        function onPhaseChanged() {
            if (card.model.phaseName === "found")
                card.look.renew()
        }
    }

    ColumnLayout {
        id: stack

        width: card.width
        spacing: Spacing.section

        // Idle, compact: one row 36 points high.
        RowLayout {
            objectName: "idleCompact"
            visible: card.phase === "idle" && card.compact
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            spacing: Spacing.standard

            Item {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24

                SymbolImage {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    name: "scalemass"
                    color: Appearance.secondaryText
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Text {
                    text: "Balance the Load"
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.Medium
                    color: Appearance.text
                }

                Text {
                    Layout.fillWidth: true
                    text: "Idle apps and runaway background work"
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    color: Appearance.secondaryText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }

            SurfaceButton {
                objectName: "check"
                Layout.leftMargin: Spacing.standard
                text: "Check"
                prominent: true
                onClicked: card.model.startCheck()
            }
        }

        // Idle, full: the headline with what the check does.
        RowLayout {
            objectName: "idleFull"
            visible: card.phase === "idle" && !card.compact
            Layout.fillWidth: true
            spacing: Spacing.row

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Spacing.line

                Text {
                    text: "Balance the Load"
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }

                Text {
                    Layout.fillWidth: true
                    text: "Finds idle apps holding memory and runaway background work. Nothing changes without your yes."
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.secondaryText
                    wrapMode: Text.WordWrap
                }
            }

            SurfaceButton {
                objectName: "checkFull"
                Layout.leftMargin: Spacing.standard
                text: "Check"
                prominent: true
                large: true
                onClicked: card.model.startCheck()
            }
        }

        // Reading or working: a spinner and what is being waited for.
        RowLayout {
            objectName: "progress"
            visible: card.phase === "reading" || card.phase === "working"
            Layout.fillWidth: true
            Layout.minimumHeight: 28
            spacing: Spacing.standard

            BusyMark {
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                running: card.phase === "reading" || card.phase === "working"
            }

            Text {
                objectName: "progressText"
                Layout.fillWidth: true
                text: card.phase === "reading" ? "Reading the load for three seconds…"
                                               : "Balancing, then reading the computer again…"
                font.family: Appearance.fontFamily
                font.pixelSize: card.textSize
                color: Appearance.secondaryText
                wrapMode: Text.WordWrap
            }
        }

        // Found: the choices with their ticks, Cancel and Balance.
        Text {
            visible: card.phase === "found"
            text: "Balance the Load"
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: Appearance.text
        }

        Repeater {
            model: card.phase === "found" ? card.model.choiceList : []

            delegate: AbstractButton {
                id: choice

                required property var modelData

                objectName: "choice-" + choice.modelData.id
                Layout.fillWidth: true
                checkable: false
                checked: choice.modelData.chosen
                implicitHeight: choiceRow.implicitHeight
                Accessible.role: Accessible.CheckBox
                Accessible.name: choice.modelData.title
                onClicked: card.model.toggleChoice(choice.modelData.id)

                contentItem: Item {}
                background: Item {
                    FocusRing {
                        control: choice
                    }
                }

                RowLayout {
                    id: choiceRow

                    width: choice.width
                    spacing: Spacing.standard

                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 3
                        Layout.preferredWidth: 14
                        Layout.preferredHeight: 14
                        radius: 4
                        color: choice.checked ? Appearance.accent : "transparent"
                        border.width: choice.checked ? 0 : 1
                        border.color: Appearance.tertiaryText

                        SymbolImage {
                            anchors.centerIn: parent
                            width: 10
                            height: 10
                            visible: choice.checked
                            name: "checkmark"
                            color: Appearance.accentText
                        }
                    }

                    Item {
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20

                        OwnedProcessIcon {
                            visible: choice.modelData.kind === "slow"
                            look: card.look
                            pid: choice.modelData.pid
                            name: choice.modelData.name
                            started: choice.modelData.started
                            size: 20
                        }

                        // An app to quit: its desktop entry's icon, else the symbol of an app.
                        Image {
                            id: appImage

                            anchors.fill: parent
                            visible: choice.modelData.kind === "quit" && appImage.status === Image.Ready
                            source: choice.modelData.appIcon
                            sourceSize.width: 40
                            sourceSize.height: 40
                            fillMode: Image.PreserveAspectFit
                        }

                        Rectangle {
                            anchors.fill: parent
                            visible: choice.modelData.kind === "quit" && appImage.status !== Image.Ready
                            radius: 6
                            color: Appearance.quaternaryFill

                            SymbolImage {
                                anchors.centerIn: parent
                                width: 13
                                height: 13
                                name: "macwindow"
                                color: Appearance.secondaryText
                            }
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1

                        Text {
                            Layout.fillWidth: true
                            text: choice.modelData.title
                            textFormat: Text.PlainText
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            font.weight: Font.Medium
                            color: Appearance.text
                            elide: Text.ElideRight
                        }

                        Text {
                            Layout.fillWidth: true
                            text: choice.modelData.why
                            textFormat: Text.PlainText
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.caption
                            color: Appearance.secondaryText
                            wrapMode: Text.WordWrap
                        }
                    }
                }
            }
        }

        RowLayout {
            visible: card.phase === "found"
            Layout.fillWidth: true

            Item {
                Layout.fillWidth: true
            }

            SurfaceButton {
                objectName: "cancel"
                text: "Cancel"
                onClicked: card.model.reset()
            }

            SurfaceButton {
                objectName: "balance"
                text: "Balance…"
                prominent: true
                enabled: card.model.anyChosen
                onClicked: card.model.startApply()
            }
        }

        // Nothing or done: the sentence and the result buttons.
        RowLayout {
            visible: card.phase === "nothing" || card.phase === "done"
            Layout.fillWidth: true
            spacing: Spacing.standard

            SymbolImage {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: Spacing.line
                Layout.preferredWidth: card.textSize + 2
                Layout.preferredHeight: card.textSize + 2
                name: card.phase === "done" ? "checkmark.circle" : "checkmark.seal"
                color: Appearance.secondaryText
            }

            Text {
                objectName: "sentence"
                Layout.fillWidth: true
                text: card.model.sentence
                textFormat: Text.PlainText
                font.family: Appearance.fontFamily
                font.pixelSize: card.textSize
                color: Appearance.text
                wrapMode: Text.WordWrap
            }
        }

        RowLayout {
            visible: card.phase === "nothing" || card.phase === "done"
            Layout.fillWidth: true

            SurfaceButton {
                objectName: "undo"
                visible: card.phase === "done" && card.model.canUndo
                text: "Undo"
                onClicked: card.model.startUndo()
            }

            Item {
                Layout.fillWidth: true
            }

            SurfaceButton {
                objectName: "checkAgain"
                text: "Check Again"
                onClicked: card.model.startCheck()
            }

            SurfaceButton {
                objectName: "done"
                text: "Done"
                prominent: true
                onClicked: card.model.reset()
            }
        }
    }
}
