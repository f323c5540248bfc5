pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// A plain page for a conversation while the agent cannot run: its earlier turns with the unavailable
// bar beneath them, or the unavailable panel when there are none. When a turn is added the page scrolls
// the newest turn's top into view.
Item {
    id: page

    required property RunModel model
    property string availability: "unavailable"
    property bool offersHome: true

    signal settingsRequested(string address)
    signal homeRequested()

    readonly property bool hasTurns: scroller.turns.length > 0

    ThreadScroller {
        id: scroller
        model: page.model
    }

    // Only changes of the thread scroll, not the page being shown.
    property bool shown: false
    Component.onCompleted: page.shown = true

    Connections {
        target: scroller
        function onTurnsChanged(): void {
            if (page.shown && scroller.turns.length > 0)
                laterScroll.restart();
        }
    }

    // After the new turn is laid out.
    Timer {
        id: laterScroll
        interval: 0
        onTriggered: page.scrollToNewest()
    }

    function scrollToNewest(): void {
        column.forceLayout();
        const row = turns.itemAt(turns.count - 1);
        if (!row)
            return;
        scrollMotion.to = Math.max(0, Math.min(row.y, thread.contentHeight - thread.height + thread.bottomMargin));
        scrollMotion.restart();
    }

    NumberAnimation {
        id: scrollMotion
        target: thread
        property: "contentY"
        duration: Motion.durationOf("arrival", false)
        easing: Motion.easingOf("page", false)
    }

    Flickable {
        id: thread
        objectName: "classicThread"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 24
        bottomMargin: bottomBar.inset
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: Math.min(760, thread.width - 48)
            x: (thread.width - width) / 2

            Item {
                width: column.width
                height: panel.height + panelSpace
                visible: !page.hasTurns
                readonly property real panelSpace: Math.max(24, (page.height - 340) / 2)

                AgentUnavailablePanel {
                    id: panel
                    objectName: "unavailablePanel"
                    y: parent.panelSpace
                    width: Math.min(560, column.width)
                    anchors.horizontalCenter: parent.horizontalCenter
                    availability: page.availability
                    offersHome: page.offersHome
                    onSettingsRequested: address => page.settingsRequested(address)
                    onHomeRequested: page.homeRequested()
                }
            }

            Repeater {
                id: turns
                model: scroller.turns

                delegate: LiveTurn {
                    required property string modelData

                    objectName: "classicTurn"
                    width: column.width
                    model: page.model
                    runID: modelData
                }
            }
        }
    }

    BottomBar {
        id: bottomBar
        bar: page.hasTurns ? barPlace : null
    }

    Item {
        id: barPlace
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: page.hasTurns ? 44 + 8 + 16 : 0
        visible: page.hasTurns

        AgentUnavailableBar {
            objectName: "unavailableBar"
            y: 8
            width: Math.min(640, barPlace.width - 48)
            height: 44
            anchors.horizontalCenter: parent.horizontalCenter
            availability: page.availability
            onSettingsRequested: address => page.settingsRequested(address)
        }
    }
}
