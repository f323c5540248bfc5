pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import OrvaneDesign
import OrvaneMachineUI

// One agent run as a card: the steps line, "How it was done" once the run has ended, the tools' result
// cards, the question it waits on, the answer, the follow-up the engine offers, the sources, the put-back
// note and what the run changed. Window style for the main window; compact is tighter and leaves out the
// result cards, the sources and the run's facts. `answerTop` is where the answer's text begins in the
// card, undefined while none shows.
Item {
    id: runView

    required property RunModel model
    required property string runID
    property bool compact: false
    property bool showsSteps: false
    // Whether the card draws its own surface; off where its host already frames it.
    property bool framed: true

    readonly property var answerTop: answerArrival.shown ? stack.y + answerArrival.y : undefined
    readonly property real gap: runView.compact ? Spacing.section : Spacing.group
    readonly property real pad: runView.compact ? Spacing.group : Spacing.wide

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
        visible: runView.framed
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
            Layout.leftMargin: -Spacing.standard
            Layout.rightMargin: -Spacing.standard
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
            spacing: Spacing.line

            Repeater {
                model: card.stepLines

                delegate: StepLine {
                    // The step's row: its roles, each told when it changes.
                    required property var model

                    Layout.fillWidth: true
                    Layout.leftMargin: -Spacing.standard
                    Layout.rightMargin: -Spacing.standard
                    step: model
                    compact: runView.compact
                }
            }
            RunFacts {
                objectName: "runFacts"
                Layout.fillWidth: true
                Layout.topMargin: Spacing.standard
                Layout.leftMargin: 26
                visible: !runView.compact
                sections: card.factSections
                footer: card.factFooter
            }
        }

        // The copies of the files the request was about, window style only.
        Arrival {
            id: duplicatesArrival

            Layout.fillWidth: true
            implicitHeight: duplicatesCard.implicitHeight
            kind: "fade"
            shown: card.showsDuplicates

            DuplicatesCard {
                id: duplicatesCard

                objectName: "duplicatesCard"
                width: duplicatesArrival.width
                visible: duplicatesArrival.shown
                groups: card.duplicates
                changes: card.heldChanges
                putBack: card.putBackIDs
                limit: 3
            }
        }

        // The tools' result cards, window style only.
        Repeater {
            model: card.results

            delegate: Arrival {
                id: resultArrival

                required property var result
                required property string answer
                required property bool isQuiet

                objectName: "resultCard"
                Layout.fillWidth: true
                implicitHeight: resultView.implicitHeight
                // Its place is kept while it fades in, so nothing below jumps.
                visible: true
                kind: card.givesWay ? "givesWay" : "fromAbove"
                shown: false
                Component.onCompleted: shown = true

                RichResultView {
                    id: resultView

                    width: resultArrival.width
                    result: resultArrival.result
                    answer: resultArrival.answer
                    isQuiet: resultArrival.isQuiet
                }
            }
        }

        // The question the run waits on.
        Arrival {
            id: questionArrival

            Layout.fillWidth: true
            implicitHeight: question.implicitHeight
            kind: "fromAbove"
            shown: card.asking

            QuestionCard {
                id: question

                objectName: "question"
                width: questionArrival.width
                visible: card.asking
                model: card.questionCard
                onConfirmed: card.answerQuestion(true)
                onCancelled: card.answerQuestion(false)
            }
        }

        Arrival {
            id: answerArrival

            Layout.fillWidth: true
            implicitHeight: answer.implicitHeight
            kind: card.givesWay ? "givesWay" : "fade"
            shown: card.answer.length > 0

            Text {
                id: answer

                objectName: "answer"
                width: answerArrival.width
                visible: text.length > 0
                text: card.answer
                wrapMode: Text.Wrap
                maximumLineCount: runView.compact ? 4 : 100000
                elide: Text.ElideRight
                lineHeight: runView.compact ? 1.05 : 1.2
                color: card.answerMuted ? Appearance.secondaryText : Appearance.text
                font.pixelSize: runView.compact ? TextStyle.callout : TextStyle.body

                CopyMenu {
                    text: card.copiedAnswer
                }
            }
        }

        SurfaceButton {
            objectName: "offerButton"
            visible: card.offerTitle.length > 0
            prominent: true
            enabled: card.offerEnabled
            text: card.offerTitle
            onClicked: card.followOffer(runView.PageContext.replyActions)
        }

        // The answer's sources, window style only.
        Arrival {
            id: sourcesArrival

            Layout.fillWidth: true
            implicitHeight: sourceChips.implicitHeight
            kind: "fade"
            shown: sourceChips.count > 0

            SourceChips {
                id: sourceChips

                objectName: "sourceChips"
                width: sourcesArrival.width
                items: card.sources
            }
        }

        RowLayout {
            objectName: "undoNote"
            Layout.fillWidth: true
            visible: card.undoNote.length > 0
            spacing: Spacing.close
            SymbolImage {
                Layout.preferredWidth: 13
                Layout.preferredHeight: 13
                name: "arrow.uturn.backward.circle"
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

        Arrival {
            id: changesArrival

            Layout.fillWidth: true
            implicitHeight: changeList.implicitHeight
            kind: card.givesWay ? "givesWay" : "fade"
            shown: card.showsChanges && card.changesRevealed

            ChangeList {
                id: changeList

                objectName: "changeList"
                width: changesArrival.width
                visible: changesArrival.shown
                gallery: card.heldChanges
                restorable: card.restorableIDs
                putBack: card.putBackIDs
                limit: runView.compact ? 3 : 12
                total: card.changeCount
            }
        }
    }
}
