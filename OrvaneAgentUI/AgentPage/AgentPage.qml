pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// The agent's conversation page: the thread of turns in one scrolling column under the orb, a welcome
// with suggested requests while the conversation is empty, and the request field docked under the
// thread. While the agent cannot run, the unavailable panel stands in for the welcome and the field, or
// the unavailable bar under the turns. The runs belong to the run model; the page keeps only what is
// typed and attached (its composer) and where the thread scrolls (its scroller).
Item {
    id: page

    required property RunModel model
    property AgentComposer composer: AgentComposer {
        model: page.model
    }
    // The welcome greeting's line under its title.
    property string line: ""
    // The case name of whether the agent can run; only "ready" lets the page ask.
    property string availability: "ready"
    property bool offersHome: true

    signal settingsRequested(string address)
    signal homeRequested()

    readonly property bool isReady: availability === "ready"
    readonly property bool hasTurns: scroller.turns.length > 0
    readonly property bool isPageShown: PageContext.pageShowing ? PageContext.pageShowing.isShown : true
    readonly property bool opensHowItWasDone: PageContext.opensHowItWasDone
    // The top padding of the large orb, so the orb and the welcome sit near the middle of a tall window.
    readonly property real topInset: Math.max(16, (height - 132 - 564) / 2)
    readonly property real orbSize: hasTurns ? 44 : 132
    readonly property alias scroller: scroller
    readonly property alias thread: thread

    ThreadScroller {
        id: scroller
        model: page.model
        pageShown: page.isPageShown
    }

    // The page's own space for travelling words when the window gives none.
    TravelSpace {
        id: ownTravel
    }

    Connections {
        target: scroller
        function onScrollRequested(kind: int, runID: string, animated: bool): void {
            page.carryOut(kind, runID, animated);
        }
    }

    Connections {
        target: page.composer
        function onFocusedChanged(): void {
            if (page.composer.focused && page.isReady)
                promptBar.takeFocus();
        }
    }

    Component.onCompleted: page.composer.appeared()

    // The page appears once it is shown and its first frame is laid out; its own scroll on appearing
    // waits for that. What the thread lays out until then is where it starts, not growth to follow.
    property bool hasAppeared: false
    Connections {
        target: page.Window.window
        enabled: !page.hasAppeared && page.visible
        function onAfterAnimating(): void {
            page.hasAppeared = true;
            scroller.appeared();
        }
    }

    // Scrolls the thread: 0 its top edge, 1 the top of a turn, 2 its bottom edge.
    function carryOut(kind: int, runID: string, animated: bool): void {
        column.forceLayout();
        thread.returnToBounds();
        let target = 0;
        if (kind === 0) {
            target = -thread.topMargin;
        } else if (kind === 2) {
            target = Math.max(-thread.topMargin, thread.contentHeight + thread.bottomMargin - thread.height);
        } else {
            const index = scroller.turns.indexOf(runID);
            const row = index >= 0 ? turns.itemAt(index) : null;
            if (!row)
                return;
            target = Math.min(row.y, Math.max(0, thread.contentHeight + thread.bottomMargin - thread.height));
        }
        scrollMotion.stop();
        if (!animated) {
            thread.contentY = target;
            return;
        }
        scrollMotion.to = target;
        scrollMotion.start();
    }

    NumberAnimation {
        id: scrollMotion
        target: thread
        property: "contentY"
        duration: Motion.durationOf("layout", Motion.reduceMotion)
        easing: Motion.easingOf("layout", Motion.reduceMotion)
    }

    Flickable {
        id: thread
        objectName: "thread"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        bottomMargin: bottomBar.inset
        clip: true
        // Bounces only when there is something to scroll.
        boundsBehavior: contentHeight + bottomMargin > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            id: threadBar
            onPressedChanged: {
                if (threadBar.pressed)
                    scrollMotion.stop();
                thread.noteOwnerScrolling();
            }
        }
        PageContext.travelSpace: page.PageContext.travelSpace ? page.PageContext.travelSpace : ownTravel

        function reading(): void {
            scroller.read(thread.contentY, thread.height, thread.contentHeight, thread.topMargin, thread.bottomMargin);
        }
        // While the thread is followed its content is anchored at the bottom: growth keeps the distance
        // to the bottom edge; otherwise at the top.
        property real laidOutHeight: 0
        onContentHeightChanged: {
            const grown = thread.contentHeight - thread.laidOutHeight;
            thread.laidOutHeight = thread.contentHeight;
            if (page.hasAppeared && page.hasTurns && scroller.isFollowing && !thread.moving && !scrollMotion.running && grown !== 0) {
                const bottom = Math.max(-thread.topMargin, thread.contentHeight + thread.bottomMargin - thread.height);
                thread.contentY = Math.max(-thread.topMargin, Math.min(bottom, thread.contentY + grown));
            }
            thread.reading();
        }
        onContentYChanged: thread.reading()
        onHeightChanged: thread.reading()
        // The owner scrolls by dragging or flicking the thread, or by holding its scroll bar.
        function noteOwnerScrolling(): void {
            scroller.setOwnerScrolling(thread.dragging || thread.flicking || threadBar.pressed);
        }
        onDraggingChanged: thread.noteOwnerScrolling()
        onFlickingChanged: thread.noteOwnerScrolling()
        onMovementStarted: scrollMotion.stop()

        Column {
            id: column
            width: Math.min(760, thread.width - 48)
            x: (thread.width - width) / 2

            // The orb: large and resting over the welcome, small and following the run over turns.
            Item {
                objectName: "orbBlock"
                width: column.width
                visible: page.isReady
                // Each block's height follows the page's state, never whether the page is shown, so
                // hiding the page leaves the thread's size (and its scroll) alone.
                height: page.isReady ? (page.hasTurns ? 8 + 44 + 6 : page.topInset + 132 + 22) : 0
                Accessible.ignored: true

                OrbView {
                    objectName: "pageOrb"
                    y: page.hasTurns ? 8 : page.topInset
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: page.orbSize
                    height: page.orbSize
                    size: page.orbSize
                    activity: page.hasTurns ? page.composer.orbActivity : "idle"
                    page: page.PageContext.pageShowing
                }
            }

            Item {
                width: column.width
                visible: page.isReady && !page.hasTurns
                height: page.isReady && !page.hasTurns ? welcome.height : 0

                Welcome {
                    id: welcome
                    objectName: "welcome"
                    width: column.width
                    composer: page.composer
                    line: page.line
                }
            }

            Item {
                width: column.width
                visible: !page.isReady && !page.hasTurns
                height: !page.isReady && !page.hasTurns ? panel.height + panelSpace : 0
                readonly property real panelSpace: Math.max(24, (page.height - 330) / 2)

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
                    required property int index

                    objectName: "turn"
                    width: column.width
                    model: page.model
                    runID: modelData
                    showsSteps: page.opensHowItWasDone
                    readonly property bool isLast: index === scroller.turns.length - 1
                    minimumHeight: isLast ? scroller.liveTurnMinimumHeight : 0
                    onNaturalHeightChanged: {
                        if (isLast)
                            scroller.setLiveTurnHeight(naturalHeight);
                    }
                    onIsLastChanged: {
                        if (isLast)
                            scroller.setLiveTurnHeight(naturalHeight);
                    }
                }
            }
        }
    }

    BottomBar {
        id: bottomBar
        bar: barPlace.height > 0 ? barPlace : null
    }

    Item {
        id: barPlace
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: page.isReady ? promptBar.height + 8 + 16 : page.hasTurns ? 44 + 8 + 16 : 0
        PageContext.travelSpace: thread.PageContext.travelSpace

        PromptBar {
            id: promptBar
            objectName: "promptBar"
            visible: page.isReady
            y: 8
            width: Math.min(640, barPlace.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            placeholder: qsTr("Ask Orvane")
            isRunning: page.model.isWorking
            attachments: page.composer.attachments
            text: page.composer.text
            onTextChanged: page.composer.text = promptBar.text
            onFieldFocusChanged: page.composer.focused = promptBar.fieldFocus
            onSendRequested: page.composer.send()
            onStopRequested: page.model.stop()
            onAttachmentsEdited: files => page.composer.attachments = files
        }

        AgentUnavailableBar {
            objectName: "unavailableBar"
            visible: !page.isReady && page.hasTurns
            y: 8
            width: Math.min(640, barPlace.width - 48)
            height: 44
            anchors.horizontalCenter: parent.horizontalCenter
            availability: page.availability
            onSettingsRequested: address => page.settingsRequested(address)
        }

        // Back to the latest turn, floating above the request field.
        SurfaceButton {
            id: latest
            objectName: "latestButton"
            readonly property bool wanted: page.isReady && page.hasTurns && scroller.showsBackToLatest
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8 - 38 - height / 2 + 11
            width: 34
            height: 34
            radius: 17
            symbol: "arrow.down"
            text: ""
            Accessible.name: qsTr("Latest")
            PageHelp.text: qsTr("Back to the latest")
            enabled: wanted
            opacity: wanted ? 1 : 0
            visible: opacity > 0
            scale: wanted || Motion.reduceMotion ? 1 : 0.6
            onClicked: scroller.backToLatest()

            Behavior on opacity { NumberAnimation { duration: Motion.durationOf("state", Motion.reduceMotion); easing: Motion.easingOf("state", Motion.reduceMotion) } }
            Behavior on scale { NumberAnimation { duration: Motion.durationOf("state", Motion.reduceMotion); easing: Motion.easingOf("state", Motion.reduceMotion) } }
        }
    }
}
