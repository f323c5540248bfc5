pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// The run a panel follows, one state of it at a time: a question card, the files answer, the receipt
// line, the working line over the answer so far or over placeholder rows, the answer area and what the
// run changed, each piece coming and going as its kind says. The same area serves the summon panel and
// the quick bar; its values and presses are its controller's presenter's. It never scrolls: its host
// bounds it.
Item {
    id: area

    required property PanelRunPresenter presenter
    readonly property var layout: area.presenter.layout
    // The files answer's remove-all button while the list shows and offers removal; a list that is
    // leaving offers its button no more, though it still shows it.
    readonly property Item removeAllButton: filesSwap.shown ? fileList.removeAllButton : null

    // A new run may hold the height of what it replaced until it shows something.
    implicitHeight: Math.max(runContent.implicitHeight, area.layout.heldHeight ?? 0)

    Column {
        id: runContent

        width: area.width

        PanelSwap {
            id: questionSwap

            width: runContent.width
            presenter: area.presenter
            kind: "swap"
            live: area.presenter.question
            values: ({ id: "", iconKind: "", icon: "", title: "", subtitle: "", reason: "", items: [], more: "", destinations: [], whoSeesAddress: "", confirm: "", decline: "", confirmSymbol: "", isDestructive: false, canConfirm: false, returnConfirms: false })

            PanelQuestionCard {
                width: questionSwap.width
                question: questionSwap.values
                onAnswered: granted => area.presenter.answerQuestion(questionSwap.values.id, granted)
                onOpenRequested: area.presenter.openRun()
            }
        }

        PanelSwap {
            id: filesSwap

            width: runContent.width
            presenter: area.presenter
            kind: "fade"
            live: area.presenter.files
            values: ({ header: "", line: "", offersRemoval: false, removeTitle: "", removeHelp: "", removing: false, pressed: false, canAct: false, rowsCanAct: false, entries: [] })

            PanelFileList {
                id: fileList

                width: filesSwap.width
                files: filesSwap.values
                onRemoveAll: area.presenter.removeAll()
                onRemoveFile: path => area.presenter.removeFile(path)
                onFileAction: (path, action) => area.presenter.fileAction(path, action)
                onOpenRequested: area.presenter.openRun()
            }
        }

        PanelSwap {
            id: receiptSwap

            width: runContent.width
            presenter: area.presenter
            kind: "receipt"
            live: area.presenter.receipt
            values: ({ mark: "done", symbol: "", title: "", detail: "", undo: false })

            PanelReceiptRow {
                width: receiptSwap.width
                values: receiptSwap.values
                onUndoRequested: area.presenter.undo()
            }
        }

        PanelSwap {
            id: lineSwap

            width: runContent.width
            presenter: area.presenter
            kind: "receipt"
            live: area.layout.workingLine ? { text: area.presenter.workingLine } : {}

            // A new line cross-fades with the one before it.
            Item {
                id: workingLine

                readonly property string line: lineSwap.values.text ?? ""
                property string shownLine: ""

                width: lineSwap.width
                implicitHeight: lineNow.implicitHeight
                onLineChanged: {
                    lineBefore.text = workingLine.shownLine
                    workingLine.shownLine = workingLine.line
                    lineChange.restart()
                }
                Component.onCompleted: workingLine.shownLine = workingLine.line

                Text {
                    id: lineNow

                    objectName: "workingLine"
                    x: 19
                    width: workingLine.width - 38
                    topPadding: 15
                    text: workingLine.shownLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Appearance.secondaryText
                    font.pixelSize: 13
                }

                Text {
                    id: lineBefore

                    x: lineNow.x
                    width: lineNow.width
                    topPadding: 15
                    opacity: 0
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Appearance.secondaryText
                    font.pixelSize: 13
                    Accessible.ignored: true
                }

                ParallelAnimation {
                    id: lineChange

                    NumberAnimation {
                        target: lineNow
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: area.presenter.motionDuration("snap", Motion.reduceMotion)
                        easing: area.presenter.motionEasing("snap", Motion.reduceMotion)
                    }
                    NumberAnimation {
                        target: lineBefore
                        property: "opacity"
                        from: 1
                        to: 0
                        duration: area.presenter.motionDuration("snap", Motion.reduceMotion)
                        easing: area.presenter.motionEasing("snap", Motion.reduceMotion)
                    }
                }
            }
        }

        PanelSwap {
            id: answerSwap

            width: runContent.width
            presenter: area.presenter
            kind: "answer"
            live: area.presenter.answerArea

            PanelAnswer {
                objectName: "panelAnswer"
                width: answerSwap.width
                // Under the working line the answer keeps 8 points more above it.
                topPadding: area.layout.workingLine ? 21 : 13
                values: answerSwap.values
                onOfferChosen: area.presenter.takeOffer()
            }
        }

        PanelSwap {
            id: rowsSwap

            width: runContent.width
            presenter: area.presenter
            kind: "fade"
            live: area.layout.placeholders > 0 ? { count: area.layout.placeholders } : {}

            PanelWorkingRows {
                objectName: "workingRows"
                width: rowsSwap.width
                topPadding: 10
                bottomPadding: 10
                count: rowsSwap.values.count ?? 3
            }
        }

        PanelSwap {
            id: changesSwap

            width: runContent.width
            presenter: area.presenter
            kind: "answer"
            live: area.presenter.changeList

            Item {
                width: changesSwap.width
                implicitHeight: changeList.implicitHeight + 10

                ChangeList {
                    id: changeList

                    objectName: "panelChanges"
                    x: 10
                    width: changesSwap.width - 20
                    gallery: changesSwap.values.gallery
                    restorable: changesSwap.values.restorable ?? []
                    putBack: changesSwap.values.putBack ?? []
                    limit: changesSwap.values.limit ?? 4
                    total: changesSwap.values.total ?? 0
                    collapsible: true
                }
            }
        }
    }
}
