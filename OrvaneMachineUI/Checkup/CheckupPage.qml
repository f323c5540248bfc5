pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// The Health page: its heading with the checkup's headline, the balance button's place and the score
// badge; the Overview and Activity switch; the Overview's findings card, live gauges and area cards, or
// the Activity's view of what is running now; and the open area's sheet.
Item {
    id: page

    required property CheckupPageState state
    // The live vitals and the stored record the "Right now" gauges show; without vitals there are none.
    property VitalsModel vitals: null
    property HealthHistoryModel history: null
    // The Balance the Load flow; the heading's balance button is there only while there is one.
    property BalanceModel balance: null
    property ProcessLook look: null
    // Whether the page is on screen; the model starts and stops its work with it, and the vitals
    // follow the processes only while it is.
    property bool shown: true
    // Opens the score's explanation at once (for pictures of it).
    property bool explainsScore: false

    function tellShown(shown: bool) {
        if (page.state)
            page.state.model.pageShown = shown
        if (page.vitals)
            page.vitals.showsProcesses = shown
        // The looks are kept per run of a process and nothing else renews them while the activity
        // reads: every short-lived process the tables ever showed would stay. A page shown again looks
        // up the few it shows anew.
        if (!shown && page.look)
            page.look.renew()
    }

    onShownChanged: page.tellShown(page.shown)
    Component.onCompleted: {
        page.tellShown(page.shown)
        if (page.vitals)
            page.vitals.ensureSampling()
    }
    Component.onDestruction: page.tellShown(false)

    Column {
        anchors.fill: parent

        Item {
            id: headingRow

            width: parent.width
            implicitHeight: Math.max(heading.implicitHeight, actions.implicitHeight) + 22

            PageHeading {
                id: heading

                x: 28
                y: 22
                width: Math.min(implicitWidth, parent.width - 56 - actions.width - 12)
                title: qsTr("Health")
                line: page.state.headingLine
            }

            Row {
                id: actions

                readonly property bool compact: headingRow.width - 56 - heading.implicitWidth - 12 < 420

                anchors.right: parent.right
                anchors.rightMargin: 28
                y: 22 + (heading.implicitHeight - height) / 2
                spacing: actions.compact ? Spacing.section : Spacing.wide

                // Made only while there is a flow to balance.
                Repeater {
                    model: page.balance !== null && page.look !== null ? 1 : 0

                    // A holder, so that the repeater hands nothing to the button's own `model`.
                    Item {
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: balanceButton.implicitWidth
                        implicitHeight: balanceButton.implicitHeight

                        QuonBalanceButton {
                            id: balanceButton

                            anchors.fill: parent
                            model: page.balance
                            look: page.look
                            compact: actions.compact
                        }
                    }
                }

                ScoreBadge {
                    objectName: "scoreBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: page.state.hasCheckup
                    score: page.state.score
                    startsOpen: page.explainsScore
                }
            }
        }

        Item {
            width: parent.width
            implicitHeight: modes.implicitHeight + 20

            // The mode switch: two segments on the drawn surface, the chosen one filled.
            Row {
                id: modes

                x: 28
                y: 14
                spacing: Spacing.line
                padding: Spacing.line
                Accessible.role: Accessible.PageTabList
                Accessible.name: qsTr("View")

                Repeater {
                    model: ["Overview", "Activity"]

                    AbstractButton {
                        id: segment

                        required property string modelData
                        required property int index
                        readonly property bool chosen: (segment.index === 1) === page.state.model.showsActivity

                        implicitWidth: 96
                        implicitHeight: 24
                        Accessible.role: Accessible.PageTab
                        Accessible.name: segment.modelData
                        Accessible.selected: segment.chosen
                        onClicked: page.state.model.showsActivity = segment.index === 1

                        background: Rectangle {
                            radius: 6
                            color: segment.chosen ? Appearance.drawnFill : "transparent"
                            border.width: segment.chosen ? 0.5 : 0
                            border.color: Appearance.separator
                        }

                        FocusRing {
                            controlRadius: 6
                        }

                        contentItem: Text {
                            text: segment.modelData
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.body
                            font.weight: segment.chosen ? Font.DemiBold : Font.Normal
                            color: Appearance.text
                        }
                    }
                }
            }

            Rectangle {
                x: 28
                y: 14
                z: -1
                width: modes.width
                height: modes.height
                radius: 8
                color: Appearance.quaternaryFill
            }
        }

        // The tab not shown leaves the window: the software renderer walks every node of the window at
        // every frame, hidden ones too, and the rolls and glides of a hidden tab would ask for frames.
        Item {
            id: tabs

            width: parent.width
            height: page.height - headingRow.height - modes.implicitHeight - 20

            Flickable {
                id: overview

                objectName: "overview"
                parent: page.state.model.showsActivity ? null : tabs
                width: tabs.width
                height: tabs.height
                visible: !page.state.model.showsActivity
                clip: true
                contentHeight: overviewColumn.implicitHeight + 40
                boundsBehavior: Flickable.StopAtBounds

                FocusReveal {
                    flickable: overview
                }

                Column {
                    id: overviewColumn

                    x: 28
                    y: 12
                    width: Math.min(overview.width, 1180) - 56
                    spacing: Spacing.page

                    FindingsCard {
                        width: parent.width
                        state: page.state
                    }

                    SectionHeader {
                        width: parent.width
                        visible: page.vitals !== null
                        title: qsTr("Right now")
                    }

                    // Made only while there are vitals to show.
                    Repeater {
                        model: page.vitals !== null ? 1 : 0

                        HealthGauges {
                            objectName: "gauges"
                            width: overviewColumn.width
                            vitals: page.vitals
                            history: page.history
                            // Behind the Activity tab the gauges keep what they drew and follow no
                            // reading; shown again, they take the latest at once.
                            live: page.shown && overview.visible
                            look: page.look
                        }
                    }

                    SectionHeader {
                        width: parent.width
                        title: qsTr("Checkup")
                        detail: page.state.readLine
                    }

                    Grid {
                        id: areas

                        objectName: "areaGrid"

                        // Whether the cells stand in their places yet.
                        property bool laidOut: false
                        readonly property int columnCount: Math.max(1, Math.min(Math.floor((width + 16) / (260 + 16)),
                                                                             page.state.sections.length))
                        visible: page.state.hasCheckup
                        width: parent.width
                        columns: areas.columnCount
                        rowSpacing: Spacing.card
                        columnSpacing: Spacing.card
                        onPositioningComplete: areas.laidOut = true

                        // Lazy: a card is made once its place comes into view, and then kept; until
                        // then its place holds the room a card takes at least. Kept by area: the list is
                        // made anew with every checkup change (a busy processor's finding changes with
                        // each reading), and handed to the repeater itself it made every card again.
                        Repeater {
                            model: KeyedList {
                                key: "area"
                                rows: page.state.sections
                            }

                            Item {
                                id: cell

                                required property var modelData
                                required property int index
                                readonly property real placeY: overviewColumn.y + areas.y + cell.y
                                readonly property bool inView: areas.laidOut
                                                               && cell.placeY <= overview.contentY + overview.height
                                                               && cell.placeY + cell.height >= overview.contentY
                                property bool made: false

                                // Checked once the layout pass that moved it has ended, so that a place it
                                // only passed through while being laid out makes nothing.
                                function makeIfInView(): void {
                                    if (cell.inView)
                                        cell.made = true
                                }

                                objectName: "areaCell." + cell.index
                                width: Math.min(420, (areas.width - (areas.columnCount - 1) * 16) / areas.columnCount)
                                height: cardMaker.count > 0 ? (cardMaker.itemAt(0) as Item).implicitHeight : 190
                                onInViewChanged: settled.restart()

                                Timer {
                                    id: settled

                                    interval: 0
                                    onTriggered: cell.makeIfInView()
                                }

                                Repeater {
                                    id: cardMaker

                                    model: cell.made ? 1 : 0

                                    AreaCard {
                                        width: cell.width
                                        section: cell.modelData
                                        onClicked: page.state.openArea(cell.modelData.area)
                                    }
                                }
                            }
                        }
                    }

                    Item {
                        objectName: "readingIndicator"
                        visible: !page.state.hasCheckup
                        width: parent.width
                        height: 160

                        Column {
                            anchors.centerIn: parent
                            spacing: Spacing.standard

                            BusyMark {
                                anchors.horizontalCenter: parent.horizontalCenter
                                running: parent.visible
                            }

                            Text {
                                text: qsTr("Reading this computer")
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.callout
                                color: Appearance.secondaryText
                            }
                        }
                    }
                }
            }

            ActivityPanel {
                parent: page.state.model.showsActivity ? tabs : null
                x: 28
                y: 10
                width: tabs.width - 56
                height: tabs.height - 28
                visible: page.state.model.showsActivity
                pageState: page.state
                look: page.look
            }
        }
    }

    AreaSheet {
        parent: Overlay.overlay
        state: page.state
        visible: page.state.hasSheet
    }
}
