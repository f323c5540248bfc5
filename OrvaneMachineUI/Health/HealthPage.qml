import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// The Health page: a heading row (the title with its live line, the score with its explanation, and,
// while the agent can run, "Balance the load on this Mac" and "Why is my Mac slow?"), the balancing's
// reply under it while it has something to show, then the gauges. With the agent's run model the button
// asks the agent and the reply is its run; without one they are Balance the Load's own flow. In a window wide enough for
// two bottom cards side by side, the bottom cards grow so that the page fills the window. A hidden page
// (`live` false) keeps drawing what it drew.
Item {
    id: page

    required property VitalsModel vitals
    property HealthHistoryModel history: null
    // Balance the Load's flow; none where the agent cannot run here.
    property BalanceModel balancer: null
    // The agent's runs; when given, balancing is the agent's run and the flow above is not used.
    property RunModel runs: null
    readonly property bool balances: page.runs !== null || page.balancer !== null
    property ProcessLook look: null
    property RunawaySpotlight spotlight: null
    // Why the agent cannot run now; empty while it can.
    property string agentUnavailable: ""
    property bool canOpenStorage: false
    property bool live: true
    property bool pageScrolls: true
    property var making: undefined
    // Opens the score's explanation as soon as the page is made (for pictures of it).
    property bool scoreOpen: false

    signal ask(string request)
    signal openStorage

    readonly property bool agentRuns: page.agentUnavailable === ""
    readonly property var shape: shapeReading.value

    Component.onCompleted: {
        page.vitals.showsProcesses = page.live
        page.vitals.ensureSampling()
    }
    Component.onDestruction: page.vitals.showsProcesses = false
    onLiveChanged: page.vitals.showsProcesses = page.live

    BalanceRun {
        id: balanceRun

        model: page.runs
        vitals: page.runs !== null ? page.vitals : null
    }

    FigureReading {
        id: lineReading

        figure: page.vitals.figures.line
        live: page.live
    }

    FigureReading {
        id: shapeReading

        figure: page.vitals.figures.shape
        live: page.live
    }

    HealthScoreFace {
        id: face

        vitals: page.vitals
        live: page.live
    }

    HealthPageRoom {
        id: room

        viewportWidth: page.width
        viewportHeight: page.height
        headingHeight: headingRow.height
        hasHistory: page.history !== null
        noBattery: page.shape !== undefined && page.shape !== null && !page.shape.hasBattery
        noteHeight: 16
    }

    // The heading and the reply are made inside the column's own loaders and the balance pieces by loaders
    // of their own, so they reach this page by id without being bound to it; the linter of this Qt
    // version reports that as unqualified access.
    // qmllint disable unqualified
    PageColumn {
        id: column

        anchors.fill: parent
        maxWidth: 2000
        spacing: Spacing.page
        pageScrolls: page.pageScrolls

        heading: Item {
            id: headingRow

            readonly property bool wraps: leading.implicitWidth + 32 + trailing.implicitWidth > width

            width: parent.width
            implicitHeight: wraps ? leading.implicitHeight + 14 + trailing.implicitHeight
                                  : Math.max(leading.implicitHeight, trailing.implicitHeight)

            Row {
                id: leading

                anchors.verticalCenter: headingRow.wraps ? undefined : parent.verticalCenter
                spacing: Spacing.card

                Item {
                    objectName: "heading"
                    anchors.verticalCenter: parent.verticalCenter
                    // As wide as the widest likely line, so the row does not shift as the line changes.
                    implicitWidth: Math.max(widestLine.implicitWidth, title.implicitWidth)
                    implicitHeight: title.implicitHeight

                    PageHeading {
                        id: widestLine

                        visible: false
                        title: "Health"
                        line: "Live, every 2 seconds · Up for 999 days"
                    }

                    PageHeading {
                        id: title

                        title: "Health"
                        line: lineReading.value ?? "Reading"
                    }
                }

                HealthScoreBadge {
                    objectName: "score"
                    anchors.verticalCenter: parent.verticalCenter
                    face: face
                    canBalance: page.agentRuns && page.balances
                    balancing: page.runs !== null ? balanceRun.isWorking
                               : page.balancer !== null && page.balancer.isBusy
                    canStorage: page.canOpenStorage
                    startsOpen: page.scoreOpen
                    onBalance: {
                        if (page.runs !== null)
                            balanceRun.ask()
                        else if (page.balancer !== null)
                            page.balancer.startCheck()
                    }
                    onOpenStorage: page.openStorage()
                }
            }

            Row {
                id: trailing

                anchors.right: parent.right
                y: headingRow.wraps ? leading.implicitHeight + 14 : Math.round((headingRow.height - height) / 2)
                spacing: Spacing.row
                visible: page.agentRuns

                Loader {
                    active: page.balances
                    visible: active
                    sourceComponent: HealthBalanceButton {
                        model: page.runs === null ? page.balancer : null
                        run: page.runs !== null ? balanceRun : null
                    }
                }

                SurfaceButton {
                    objectName: "ask"
                    text: "Why is my computer slow?"
                    symbol: "sparkles"
                    prominent: true
                    large: true
                    onClicked: page.ask("Why is my computer slow?")
                }
            }
        }

        Item {
            width: parent ? parent.width : 0
            implicitHeight: reply.visible ? reply.height + 16 + gauges.implicitHeight : gauges.implicitHeight

            Item {
                id: reply

                objectName: "balance-reply"
                visible: page.runs !== null ? balanceRun.hasReply
                         : page.balancer !== null && page.balancer.phaseName !== "idle"
                // The run view draws its own card; the flow's view is put on one here.
                readonly property real inset: page.runs !== null ? 0 : Spacing.card

                width: parent.width
                height: visible ? replyView.implicitHeight + 2 * reply.inset : 0
                clip: page.runs === null

                DrawnSurface {
                    visible: page.runs === null
                    anchors.fill: parent
                    radius: 20
                }

                Loader {
                    id: replyView

                    x: reply.inset
                    y: reply.inset
                    width: parent.width - 2 * reply.inset
                    active: reply.visible
                    sourceComponent: page.runs !== null ? runReply : flowReply
                }

                Component {
                    id: flowReply

                    BalanceView {
                        model: page.balancer
                        look: page.look
                    }
                }

                // The balancing run, its question first, then its result.
                Component {
                    id: runReply

                    RunView {
                        objectName: "balance-run." + balanceRun.replyPhase
                        model: page.runs
                        runID: balanceRun.replyRunID
                    }
                }
            }

            HealthGauges {
                id: gauges

                y: reply.visible ? reply.height + 16 : 0
                width: parent.width
                vitals: page.vitals
                history: page.history
                live: page.live
                making: page.making
                bottomRoom: room.bottomRoom
                look: page.look
                spotlight: page.spotlight
                onFirstRowHeightChanged: room.firstRow = gauges.firstRowHeight

                Behavior on y {
                    enabled: !Appearance.reduceMotion
                    NumberAnimation { duration: 400; easing.type: Easing.OutCubic }
                }
            }
        }
    }
    // qmllint enable unqualified
}
