pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI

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

    function reportBar() {
        view.bar.layout.noteBar(Qt.rect(barRow.x, barRow.y, barRow.width, barRow.height))
    }
    function reportBelow() {
        view.bar.layout.noteBelow(Qt.rect(below.x, below.y, below.width, below.height), below.visible)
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

        // Under the capsule: the followed run, or the recent list. Content taller than the room scrolls
        // with its last 28 points fading; a run cut that way offers to open in Orvane under it.
        Rectangle {
            id: below

            readonly property real measured: belowContent.implicitHeight + 4
            readonly property bool cut: view.bar.followedRun.length > 0 && below.measured > view.bar.layout.room
            readonly property real most: below.cut ? Math.max(view.bar.layout.room - 46, 120) : view.bar.layout.room
            readonly property bool scrolls: below.measured > below.most

            width: 560
            height: visible ? Math.min(below.measured, below.most) + 8 + (below.cut ? 46 : 0) : 0
            visible: view.showsBelow
            radius: 22
            clip: true
            color: view.glass
            border.width: 0.5
            border.color: view.edge
            onVisibleChanged: view.reportBelow()
            onHeightChanged: view.reportBelow()
            onYChanged: view.reportBelow()

            Flickable {
                id: scroller

                width: parent.width
                height: Math.min(below.measured, below.most)
                contentHeight: below.measured + (below.scrolls ? 28 : 0)
                interactive: below.scrolls
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Column {
                    id: belowContent

                    y: 4
                    width: scroller.width

                    // The run draws no frame of its own: the area's rounded edge is its one frame.
                    RunView {
                        width: parent.width
                        visible: view.bar.followedRun.length > 0
                        model: view.bar.model
                        runID: view.bar.followedRun
                        compact: false
                        framed: false
                    }

                    // The recent list, drawn as the panel's lists are; its file rows drag out as files.
                    Column {
                        objectName: "recentList"
                        x: 10
                        width: parent.width - 20
                        bottomPadding: 4
                        visible: view.bar.followedRun.length === 0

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
                                model: view.bar.followedRun.length === 0 ? view.bar.recentRows : []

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

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: scroller.bottom
                anchors.topMargin: 8
                width: pill.implicitWidth + 28
                height: 30
                radius: 15
                visible: below.cut
                color: Appearance.quaternaryFill

                Text {
                    id: pill

                    anchors.centerIn: parent
                    text: "Open in Orvane"
                    color: Appearance.text
                    font.pixelSize: TextStyle.subheadline
                    font.weight: Font.Medium
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: view.bar.openInOrvane()
                }

                Accessible.role: Accessible.Button
                Accessible.name: "Open in Orvane"
            }
        }
    }
}
