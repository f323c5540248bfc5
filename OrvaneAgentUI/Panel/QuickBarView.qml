pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// The quick bar: the field capsule (the search glyph, the first two attached files, the field and, while
// the followed run works, its turning mark) and four round buttons, then, under the capsule, either the
// recent list or the followed run. It reports where the bar and the area under it lie, so that a click
// beside them hides the bar; every press goes to the controller.
Item {
    id: view

    required property QuickBar bar
    readonly property SummonState state: view.bar.state
    readonly property bool showsBelow: view.bar.followedRun.length > 0 || view.state.list === 1
    readonly property color glass: Appearance.dark ? Qt.rgba(0.17, 0.17, 0.18, 0.97) : Qt.rgba(0.96, 0.96, 0.97, 0.97)
    readonly property color edge: Appearance.dark ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(0, 0, 0, 0.12)

    implicitWidth: 816
    implicitHeight: column.implicitHeight
    transformOrigin: Item.Top
    scale: view.state.presented || Motion.reduceMotion ? 1 : 0.96
    opacity: view.state.presented ? 1 : 0

    Behavior on opacity {
        NumberAnimation {
            duration: Motion.durationOf("state", Motion.reduceMotion)
            easing: Motion.easingOf("state", Motion.reduceMotion)
        }
    }
    Behavior on scale {
        NumberAnimation {
            duration: Motion.durationOf("state", Motion.reduceMotion)
            easing: Motion.easingOf("state", Motion.reduceMotion)
        }
    }

    // Only changes of what the bar shows (the run, the list, the files, the run's moment) move it; the
    // first key, as the bar binds to its controller, moves nothing.
    readonly property string motionKey: view.bar.motionKey
    property bool keyed: false
    property string keyBefore: ""

    onShowsBelowChanged: view.reportBelow()
    onMotionKeyChanged: {
        if (view.keyBefore.length > 0) {
            view.keyed = true
            keyedEnd.restart()
        }
        view.keyBefore = view.motionKey
    }

    Timer {
        id: keyedEnd

        interval: view.bar.runArea.motionDuration("content", Motion.reduceMotion)
        onTriggered: view.keyed = false
    }

    function reportBar() {
        view.bar.layout.noteBar(Qt.rect(barRow.x, barRow.y, barRow.width, barRow.height))
    }
    function reportBelow() {
        view.bar.layout.noteBelow(Qt.rect(below.x, below.y, below.width, below.height), view.showsBelow)
    }

    Connections {
        target: view.state
        function onFocusRequestsChanged() {
            field.forceActiveFocus()
        }
    }

    Column {
        id: column

        width: 816
        spacing: 10

        Row {
            id: barRow

            height: 54
            spacing: 10
            onXChanged: view.reportBar()
            onYChanged: view.reportBar()
            onWidthChanged: view.reportBar()
            Component.onCompleted: view.reportBar()

            Rectangle {
                id: capsule

                width: 560
                height: 54
                radius: 27
                color: view.glass
                border.width: 0.5
                border.color: view.edge

                Row {
                    id: inside

                    x: 20
                    width: parent.width - 38
                    height: parent.height
                    spacing: 12

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 19
                        height: 19
                        name: "magnifyingglass"
                        color: Appearance.secondaryText
                        Accessible.ignored: true
                    }

                    Repeater {
                        model: Math.min(2, view.bar.attachedPaths.length)

                        QuickFileChip {
                            required property int index

                            anchors.verticalCenter: parent.verticalCenter
                            path: view.bar.attachedPaths[index]
                            onRemove: view.bar.dropPath(path)
                        }
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: view.bar.attachedPaths.length > 2
                        text: "and " + (view.bar.attachedPaths.length - 2) + " more"
                        color: Appearance.tertiaryText
                        font.pixelSize: 12
                    }

                    TextInput {
                        id: field

                        anchors.verticalCenter: parent.verticalCenter
                        width: inside.width - x - (spinner.visible ? spinner.width + inside.spacing : 0)
                        clip: true
                        text: view.state.text
                        enabled: view.bar.available
                        color: Appearance.text
                        selectionColor: Appearance.accent
                        font.pixelSize: 21
                        focus: true
                        onTextEdited: view.bar.typed(field.text)
                        onAccepted: view.bar.send()
                        Accessible.name: "Ask Orvane"

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            visible: field.text.length === 0
                            text: view.bar.placeholder
                            elide: Text.ElideRight
                            color: Appearance.tertiaryText
                            font.pixelSize: 21
                        }
                    }

                    TurningIndicator {
                        id: spinner

                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        symbol: "circle.dotted"
                        visible: view.bar.followedRunWorks
                    }
                }

                DropArea {
                    anchors.fill: parent
                    onDropped: drop => view.bar.attach(drop.urls)
                }
            }

            Repeater {
                model: [
                    { symbol: "plus", title: "Add Files", on: false, enabled: view.bar.available },
                    { symbol: "clock.arrow.circlepath", title: "Recents", on: view.bar.recentsOn, enabled: true },
                    { symbol: "sparkles", title: "Clean Up", on: false, enabled: true },
                    { symbol: "arrow.up.left.and.arrow.down.right", title: "Open in Orvane", on: false, enabled: true }
                ]

                Rectangle {
                    id: button

                    required property var modelData
                    required property int index

                    width: 54
                    height: 54
                    radius: 27
                    color: press.pressed ? Qt.darker(view.glass, 1.08) : view.glass
                    border.width: 0.5
                    border.color: view.edge
                    opacity: button.modelData.enabled ? 1 : 0.5

                    SymbolImage {
                        anchors.centerIn: parent
                        width: 19
                        height: 19
                        name: button.modelData.symbol
                        color: button.modelData.on ? Appearance.text : Appearance.secondaryText
                    }

                    MouseArea {
                        id: press

                        anchors.fill: parent
                        enabled: button.modelData.enabled
                        hoverEnabled: true
                        onClicked: {
                            if (button.index === 0)
                                view.bar.chooseFiles()
                            else if (button.index === 1)
                                view.bar.recents()
                            else if (button.index === 2)
                                view.bar.cleanUp()
                            else
                                view.bar.openInOrvane()
                        }
                    }

                    Accessible.role: Accessible.Button
                    Accessible.name: button.modelData.title
                    Accessible.checked: button.modelData.on
                }
            }
        }

        // Under the capsule: the followed run, drawn by the panels' own run area, or the recent list.
        // Content taller than the area's limit scrolls with its last 28 points fading; a run cut that way
        // offers to open in Orvane under it. The area's rounded edge is the one frame of what it holds.
        Rectangle {
            id: below

            readonly property bool following: view.bar.followedRun.length > 0
            readonly property real measured: belowContent.implicitHeight
            readonly property bool scrolls: below.measured > view.bar.belowMost

            objectName: "belowBar"
            width: 560
            height: 4 + Math.min(below.measured, view.bar.belowMost) + (view.bar.belowCut ? 46 : 0) + 8
            radius: 22
            clip: true
            color: view.glass
            border.width: 0.5
            border.color: view.edge
            visible: below.opacity > 0
            opacity: view.showsBelow ? 1 : 0
            transformOrigin: Item.Top
            scale: view.showsBelow || Motion.reduceMotion ? 1 : 0.98
            onMeasuredChanged: view.bar.belowHeight = below.measured
            onVisibleChanged: view.reportBelow()
            onHeightChanged: view.reportBelow()
            onYChanged: view.reportBelow()
            Component.onCompleted: view.bar.belowHeight = below.measured

            Behavior on opacity {
                NumberAnimation {
                    duration: view.bar.runArea.motionDuration("content", Motion.reduceMotion)
                    easing: view.bar.runArea.motionEasing("content", Motion.reduceMotion)
                }
            }
            Behavior on scale {
                NumberAnimation {
                    duration: view.bar.runArea.motionDuration("content", Motion.reduceMotion)
                    easing: view.bar.runArea.motionEasing("content", Motion.reduceMotion)
                }
            }
            // Only changes of what the bar shows move the area's height; a growing answer does not.
            Behavior on height {
                enabled: view.keyed

                NumberAnimation {
                    duration: view.bar.runArea.motionDuration("content", Motion.reduceMotion)
                    easing: view.bar.runArea.motionEasing("content", Motion.reduceMotion)
                }
            }

            Flickable {
                id: scroller

                y: 4
                width: parent.width
                height: Math.min(below.measured, view.bar.belowMost)
                contentHeight: below.measured + (below.scrolls ? 28 : 0)
                interactive: below.scrolls
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Column {
                    id: belowContent

                    width: scroller.width

                    PanelSwap {
                        id: runSwap

                        width: belowContent.width
                        presenter: view.bar.runArea
                        kind: "receipt"
                        shown: below.following

                        PanelRunArea {
                            objectName: "barRunArea"
                            width: runSwap.width
                            presenter: view.bar.runArea
                        }
                    }

                    // The recent list, drawn as the panel's lists are; its file rows drag out as files.
                    PanelSwap {
                        id: listSwap

                        width: belowContent.width
                        presenter: view.bar.runArea
                        kind: "receipt"
                        shown: !below.following && view.state.list === 1

                        Column {
                            objectName: "recentList"
                            x: 10
                            width: listSwap.width - 20
                            bottomPadding: 4

                            Text {
                                x: 8
                                topPadding: 12
                                bottomPadding: 8
                                height: 13 + 12 + 8
                                text: "Recents"
                                color: Appearance.secondaryText
                                font.pixelSize: 11
                            }

                            Text {
                                x: 8
                                height: 42
                                visible: view.bar.recentRows.length === 0
                                verticalAlignment: Text.AlignVCenter
                                text: "Nothing yet: your downloads and requests show here."
                                color: Appearance.secondaryText
                                font.pixelSize: 11
                            }

                            Column {
                                width: parent.width
                                spacing: 1

                                Repeater {
                                    model: below.following ? [] : view.bar.recentRows

                                    delegate: PanelRowView {
                                        required property var modelData
                                        required property int index

                                        width: parent?.width ?? 0
                                        row: modelData
                                        lit: index === view.state.lit
                                        dragsFile: true
                                        onHovered: view.bar.light(index)
                                        onChosen: view.bar.chooseRecent(index)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                anchors.bottom: scroller.bottom
                width: scroller.width
                height: 28
                visible: below.scrolls
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: Qt.rgba(view.glass.r, view.glass.g, view.glass.b, 0)
                    }
                    GradientStop {
                        position: 1
                        color: view.glass
                    }
                }
            }

            // The pill that opens a cut run in the main window.
            PanelSwap {
                id: pillSwap

                anchors.top: scroller.bottom
                width: below.width
                presenter: view.bar.runArea
                kind: "fade"
                shown: view.bar.belowCut

                Item {
                    width: pillSwap.width
                    implicitHeight: 46

                    PanelPillButton {
                        objectName: "barMoreButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 18
                        y: 8
                        title: "Open in Orvane"
                        style: "quiet"
                        symbol: "arrow.up.left.and.arrow.down.right"
                        onClicked: view.bar.openInOrvane()
                    }
                }
            }
        }
    }
}
