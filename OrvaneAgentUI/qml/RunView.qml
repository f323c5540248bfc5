pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import OrvaneDesign
import OrvaneAgentUI

// One agent run as a card: the steps line, "How it was done" once the run has ended, the question it
// waits on, the answer, the follow-up the engine offers, the put-back note and what the run changed.
// Window style for the main window; compact is tighter and leaves out the run's facts.
Item {
    id: runView

    required property RunModel model
    required property string runID
    property bool compact: false
    property bool showsSteps: false

    readonly property var asked: card.question
    readonly property real gap: runView.compact ? 10 : 14
    readonly property real pad: runView.compact ? 14 : 18

    implicitWidth: 520
    implicitHeight: stack.implicitHeight + 2 * runView.pad

    RunCard {
        id: card

        model: runView.model
        runID: runView.runID
        compact: runView.compact
    }

    DrawnSurface {
        anchors.fill: parent
        radius: 20
    }

    ColumnLayout {
        id: stack

        x: runView.pad
        y: runView.pad
        width: runView.width - 2 * runView.pad
        spacing: runView.gap

        StepsLine {
            objectName: "stepsLine"
            Layout.fillWidth: true
            Layout.leftMargin: -8
            Layout.rightMargin: -8
            line: card.line
            compact: runView.compact
            expanded: runView.showsSteps
            onToggled: runView.showsSteps = !runView.showsSteps
            onUndo: card.putBack()
        }

        // How it was done: the step lines, then, in the window style, the run's facts.
        ColumnLayout {
            objectName: "howItWasDone"
            Layout.fillWidth: true
            visible: runView.showsSteps && card.finished
            spacing: 2

            Repeater {
                model: card.stepLines

                delegate: StepLine {
                    required property var modelData

                    Layout.fillWidth: true
                    Layout.leftMargin: -8
                    Layout.rightMargin: -8
                    step: modelData
                    compact: runView.compact
                }
            }
            RunFacts {
                objectName: "runFacts"
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: !runView.compact
                sections: card.factSections
                footer: card.factFooter
            }
        }

        // The question the run waits on.
        Item {
            objectName: "question"
            Layout.fillWidth: true
            visible: runView.asked.title !== undefined
            implicitHeight: visible ? questionStack.implicitHeight + 28 : 0

            InsetSurface {
                anchors.fill: parent
                radius: 14
            }
            ColumnLayout {
                id: questionStack

                anchors.fill: parent
                anchors.margins: 14
                spacing: 8

                RowLayout {
                    spacing: 8
                    SymbolImage {
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                        name: runView.asked.symbol ?? ""
                        color: Appearance.orange
                    }
                    Text {
                        Layout.fillWidth: true
                        text: runView.asked.title ?? ""
                        wrapMode: Text.Wrap
                        color: Appearance.text
                        font.pixelSize: TextStyle.body
                        font.weight: Font.DemiBold
                    }
                }
                Repeater {
                    model: runView.asked.items ?? []
                    delegate: Text {
                        required property var modelData
                        Layout.fillWidth: true
                        text: modelData
                        elide: Text.ElideMiddle
                        color: Appearance.secondaryText
                        font.pixelSize: TextStyle.callout
                    }
                }
                Text {
                    visible: text.length > 0
                    text: runView.asked.more ?? ""
                    color: Appearance.tertiaryText
                    font.pixelSize: TextStyle.callout
                }
                Text {
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: runView.asked.note ?? ""
                    wrapMode: Text.Wrap
                    color: Appearance.secondaryText
                    font.pixelSize: TextStyle.callout
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 8
                    SurfaceButton {
                        objectName: "declineButton"
                        text: runView.asked.decline ?? ""
                        onClicked: card.answerQuestion(false)
                    }
                    SurfaceButton {
                        objectName: "confirmButton"
                        prominent: true
                        text: runView.asked.confirm ?? ""
                        onClicked: card.answerQuestion(true)
                    }
                }
            }
        }

        Text {
            objectName: "answer"
            Layout.fillWidth: true
            visible: text.length > 0
            text: card.answer
            wrapMode: Text.Wrap
            maximumLineCount: runView.compact ? 4 : 100000
            elide: Text.ElideRight
            lineHeight: runView.compact ? 1.05 : 1.2
            color: card.answerMuted ? Appearance.secondaryText : Appearance.text
            font.pixelSize: runView.compact ? TextStyle.callout : TextStyle.body
        }

        SurfaceButton {
            objectName: "offerButton"
            visible: card.offerTitle.length > 0
            prominent: true
            enabled: card.offerEnabled
            text: card.offerTitle
            onClicked: card.followOffer()
        }

        RowLayout {
            objectName: "undoNote"
            Layout.fillWidth: true
            visible: card.undoNote.length > 0
            spacing: 6
            SymbolImage {
                Layout.preferredWidth: 13
                Layout.preferredHeight: 13
                name: "arrow.uturn.backward"
                color: Appearance.secondaryText
            }
            Text {
                Layout.fillWidth: true
                text: card.undoNote
                wrapMode: Text.Wrap
                color: Appearance.secondaryText
                font.pixelSize: runView.compact ? TextStyle.caption : TextStyle.callout
            }
        }

        ChangeList {
            objectName: "changeList"
            Layout.fillWidth: true
            visible: card.showsChanges
            changes: card.changes
            total: card.changeCount
        }
    }
}
