pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// What is running on the machine: "Using Your Mac", the summary by group, or "All Processes", the tabs
// with their help, the table's controls, the whole machine's totals and the table, or the AI agents.
// It shows the confirmation of the pending quit request, which acts on exactly the request it showed.
Item {
    id: panel

    required property CheckupPageState pageState
    readonly property CheckupModel model: panel.pageState.model
    readonly property bool showsAll: panel.model.showsAll
    readonly property bool onAgents: panel.model.tab === "agents"
    // Draws the processes' icons, when the shell gives it.
    property ProcessLook look: null
    // The width of the totals card, once measured; the table is never wider.
    property real tableRoom: 0

    readonly property ActivityPanelState state: ActivityPanelState {
        model: panel.model
    }

    readonly property list<string> tabNames: ["cpu", "memory", "energy", "disk", "network", "agents"]

    SegmentedPicker {
        id: showPicker

        objectName: "activity.show"
        width: 300
        label: qsTr("Show")
        titles: [qsTr("Using Your Computer"), qsTr("All Processes")]
        currentIndex: panel.showsAll ? 1 : 0
        onCurrentIndexChanged: panel.model.showsAll = currentIndex === 1
    }

    // The view not shown leaves the window, as the page's tabs do.
    UsingNowView {
        objectName: "activity.summary"
        parent: panel.showsAll ? null : panel
        y: showPicker.height + 14
        width: panel.width
        height: panel.height - y
        visible: !panel.showsAll
        state: panel.pageState
        look: panel.look
    }

    Item {
        id: all

        objectName: "activity.all"
        parent: panel.showsAll ? panel : null
        y: showPicker.height + 14
        width: panel.width
        height: panel.height - y
        visible: panel.showsAll

        Item {
            id: toolbar

            readonly property bool wide: tabGroup.implicitWidth + 8 + controls.implicitWidth <= width

            width: parent.width
            height: toolbar.wide || !controls.visible ? tabGroup.implicitHeight
                                                      : tabGroup.implicitHeight + 10 + controls.implicitHeight

            Row {
                id: tabGroup

                spacing: Spacing.row

                SegmentedPicker {
                    objectName: "activity.tabs"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 420
                    label: qsTr("Tab")
                    titles: [qsTr("CPU"), qsTr("Memory"), qsTr("Energy"), qsTr("Disk"), qsTr("Network"), qsTr("Agents")]
                    currentIndex: panel.tabNames.indexOf(panel.model.tab)
                    onCurrentIndexChanged: panel.model.tab = panel.tabNames[currentIndex]
                }

                AbstractButton {
                    id: helpButton

                    objectName: "activity.help"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 22
                    implicitHeight: 22
                    Accessible.name: qsTr("What these mean")
                    ToolTip.visible: hovered && !help.visible
                    ToolTip.delay: 800
                    ToolTip.text: qsTr("What each figure means, and why it matters")
                    onClicked: help.visible ? help.close() : help.open()

                    contentItem: SymbolImage {
                        name: "info.circle"
                        color: helpButton.hovered ? Appearance.text : Appearance.secondaryText
                    }

                    Popup {
                        id: help

                        objectName: "activity.helpPopup"
                        // The keys come into it, so Escape closes it (a popup without them never sees Escape).
                        focus: true
                        y: helpButton.height + 6
                        x: Math.min(0, panel.width - helpButton.mapToItem(panel, 0, 0).x - width)
                        padding: Spacing.wide
                        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                        background: SolidSurface { radius: 14 }

                        MetricsHelp {
                            state: panel.state
                        }
                    }
                }
            }

            Row {
                id: controls

                objectName: "activity.controls"
                x: toolbar.wide ? toolbar.width - width : 0
                y: toolbar.wide ? (tabGroup.implicitHeight - height) / 2 : tabGroup.implicitHeight + 10
                spacing: Spacing.row
                visible: !panel.onAgents

                PopUpButton {
                    id: cpuMode

                    objectName: "activity.cpuMode"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: panel.model.tab === "cpu"
                    // As wide as its longer choice, whichever is chosen.
                    width: visible ? Math.max(implicitWidth, Math.ceil(cpuModeWords.advanceWidth) + leftPadding + rightPadding + 2) : 0
                    model: [qsTr("% of the computer"), qsTr("% of one core")]
                    currentIndex: panel.model.perCore ? 1 : 0
                    onActivated: index => panel.model.perCore = index === 1
                    Accessible.name: qsTr("CPU")
                    ToolTip.visible: hovered
                    ToolTip.delay: 800
                    ToolTip.text: qsTr("How the CPU column counts: a share of the whole computer, or the system monitor's share of one core")

                    TextMetrics {
                        id: cpuModeWords

                        font: cpuMode.font
                        text: qsTr("% of the computer")
                    }
                }

                TickBox {
                    objectName: "activity.grouped"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Group by app")
                    checked: panel.model.grouped
                    onToggled: panel.model.grouped = checked
                }

                TextField {
                    objectName: "activity.search"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(120, Math.min(180, toolbar.width - 24 - cpuMode.width - 130))
                    placeholderText: qsTr("Search")
                    text: panel.model.search
                    onTextEdited: panel.model.search = text
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.text
                    placeholderTextColor: Appearance.tertiaryText
                    leftPadding: Spacing.section
                    rightPadding: Spacing.section
                    implicitHeight: 26
                    // A rounded field in the look's own colours (the stock square box stays light in dark).
                    background: Rectangle {
                        radius: height / 2
                        color: Appearance.quaternaryFill
                        border.width: 1
                        border.color: Appearance.separator
                    }
                }
            }
        }

        // Out of the window while another tab is shown: hidden in it, its chart and cards followed each
        // reading and asked the window for frames that drew nothing.
        AgentsView {
            objectName: "activity.agents"
            parent: panel.onAgents ? all : null
            y: toolbar.height + 14
            width: all.width
            height: all.height - y
            visible: panel.onAgents
            model: panel.model
            pageState: panel.pageState
            look: panel.look
        }

        TotalsCard {
            id: totals

            objectName: "activity.totals"
            y: toolbar.height + 14
            width: parent.width
            height: implicitHeight
            visible: !panel.onAgents
            state: panel.state
            onWidthChanged: if (width > 0) panel.tableRoom = width
            Component.onCompleted: if (width > 0) panel.tableRoom = width
        }

        ProcessTable {
            objectName: "activity.table"
            y: totals.y + totals.height + 14
            width: panel.tableRoom > 0 ? Math.min(parent.width, panel.tableRoom) : parent.width
            height: parent.height - y
            visible: !panel.onAgents
            model: panel.model
            room: panel.tableRoom
            look: panel.look
        }
    }

    ProcessSheet {
        parent: Overlay.overlay
        state: panel.state
        look: panel.look
        shown: panel.visible
    }

    Dialog {
        id: confirm

        // The request this dialog shows; its destructive button acts on this one only.
        property string shownId: ""

        objectName: "activity.confirmQuit"
        parent: Overlay.overlay
        x: Math.round(((parent ? parent.width : 0) - width) / 2)
        y: Math.round(((parent ? parent.height : 0) - height) / 3)
        width: 420
        modal: true
        visible: panel.visible && panel.state.hasQuitAsk
        title: panel.state.quitTitle
        leftPadding: Spacing.page
        rightPadding: Spacing.page
        topPadding: Spacing.standard
        background: SolidSurface { radius: 14 }
        // The title in the look's own colours (the stock header keeps a light strip in dark).
        header: Text {
            objectName: "activity.confirmQuit.title"
            text: confirm.title
            wrapMode: Text.Wrap
            leftPadding: Spacing.page
            rightPadding: Spacing.page
            topPadding: 20
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title3
            font.weight: Font.DemiBold
            color: Appearance.text
        }
        closePolicy: Popup.CloseOnEscape
        onAboutToShow: confirm.shownId = panel.state.quitId
        // Every closing other than the destructive button leaves the request unanswered and clears it;
        // a panel that goes off screen keeps it for when it is back.
        onClosed: if (panel.visible && panel.state.quitId === confirm.shownId) panel.state.cancelQuit()

        Connections {
            target: panel.state

            // A request that replaces the shown one is shown, and answered, in its place.
            function onQuitAskChanged() {
                if (panel.state.hasQuitAsk)
                    confirm.shownId = panel.state.quitId
            }
        }

        Label {
            width: parent.width
            text: panel.state.quitMessage
            wrapMode: Label.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.text
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: Spacing.standard
            leftPadding: Spacing.page
            rightPadding: Spacing.page
            topPadding: Spacing.group
            bottomPadding: Spacing.wide

            SurfaceButton {
                objectName: "activity.confirmQuit.act"
                text: panel.state.quitButton
                prominent: true
                destructive: true
                onClicked: panel.state.confirmQuit(confirm.shownId)
            }

            SurfaceButton {
                objectName: "activity.confirmQuit.cancel"
                text: qsTr("Cancel")
                onClicked: panel.state.cancelQuit()
            }
        }
    }
}
