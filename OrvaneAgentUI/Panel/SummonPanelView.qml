pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneAgentUI

// The summon panel's content: the header (the user, the chip and its menu, new chat, history, pin,
// open), the request block (what a request is sent with, the field, add and send), then either a list
// with the footer or the run the panel follows, which scrolls past its height budget and gains the
// "Open in Orvane" row when a finished answer holds more. It binds to the controller through its
// presenter; every press goes to the controller.
Rectangle {
    id: view

    required property SummonPanel panel
    readonly property SummonState state: view.panel.state
    readonly property bool showsRun: presenter.runContent.length > 0
    readonly property real tallest: view.panel.shape.tallest > 0 ? view.panel.shape.tallest : 520
    property real belowHeight: lower.implicitHeight
    readonly property bool showsMore: view.showsRun && presenter.showsMore(view.belowHeight, view.tallest)
    readonly property real maxBelow: presenter.maxBelowHeight(view.belowHeight, view.tallest)
    readonly property var list: presenter.list
    readonly property var contextRow: presenter.context
    // Only changes of what the panel shows (which list, which run, how many rows and files, the run's
    // moment) move its height; keystrokes and the lit row do not.
    readonly property string animationKey: presenter.animationKey
    property bool keyed: false
    property string keyBefore: ""

    // The first key, as the panel binds to its controller, moves nothing: the panel opens at its height.
    onAnimationKeyChanged: {
        if (view.keyBefore.length > 0) {
            view.keyed = true
            keyedEnd.restart()
        }
        view.keyBefore = view.animationKey
    }

    implicitWidth: 460
    implicitHeight: stack.implicitHeight
    // Square where nothing blends the window's transparent corners with what lies behind them.
    radius: Appearance.composited ? 18 : 0
    // The panel always wears its plain capture look: a grey fill and a hairline edge.
    color: Appearance.dark ? Qt.rgba(0.17, 0.17, 0.17, 0.94) : Qt.rgba(0.93, 0.93, 0.93, 0.96)
    border.width: 0.5
    border.color: Appearance.increasedContrast ? Qt.rgba(0, 0, 0, 0.4)
                : (Appearance.dark ? Qt.rgba(1, 1, 1, 0.14 * 0.55) : Qt.rgba(1, 1, 1, 0.7))
    opacity: view.state.contentShown ? 1 : 0
    clip: true

    PanelPresenter {
        id: presenter

        panel: view.panel
    }

    Timer {
        id: keyedEnd

        interval: presenter.motionDuration("content", Motion.reduceMotion)
        onTriggered: view.keyed = false
    }

    // The glow that rises at the foot of the panel while a run works, and sinks 26 points as it fades
    // (fades in place under reduced motion).
    Canvas {
        id: glow

        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: 460
        height: 200
        opacity: 0
        transform: Translate {
            id: glowShift
        }
        Accessible.ignored: true
        onPaint: {
            const context = getContext("2d")
            context.reset()
            const blot = (cx, cy, w, h, stops) => {
                context.save()
                context.translate(cx, cy)
                context.scale(w / 2, h / 2)
                const gradient = context.createRadialGradient(0, 0, 0, 0, 0, 1)
                for (const [at, tone] of stops)
                    gradient.addColorStop(at, tone)
                context.fillStyle = gradient
                context.fillRect(-1, -1, 2, 2)
                context.restore()
            }
            blot(230, 200 + 85 - 85, 410, 170, [[0, Qt.rgba(0.8, 0.48, 0.84, 0.29)], [0.5, Qt.rgba(0.62, 0.42, 0.86, 0.11)], [1, "transparent"]])
            blot(250, 200 + 50 - 50, 190, 100, [[0, Qt.rgba(1, 0.36, 0.56, 0.14)], [1, "transparent"]])
        }

        states: [
            State {
                name: "on"
                when: presenter.isRunWorking

                PropertyChanges {
                    target: glow
                    opacity: Appearance.dark ? 1 : 0.6
                }
                PropertyChanges {
                    target: glowShift
                    y: 0
                }
            },
            State {
                name: "off"
                when: !presenter.isRunWorking

                PropertyChanges {
                    target: glow
                    opacity: 0
                }
                PropertyChanges {
                    target: glowShift
                    y: Motion.reduceMotion ? 0 : 26
                }
            }
        ]
        transitions: [
            Transition {
                from: "off"
                to: "on"

                NumberAnimation {
                    properties: "opacity,y"
                    duration: presenter.motionDuration("glowOn", false)
                    easing: presenter.motionEasing("glowOn", false)
                }
            },
            Transition {
                from: "on"
                to: "off"

                NumberAnimation {
                    properties: "opacity,y"
                    duration: presenter.motionDuration("glowOff", false)
                    easing: presenter.motionEasing("glowOff", false)
                }
            }
        ]
    }

    Column {
        id: stack

        width: view.width
        spacing: 0

        // Header: the user, the chip with its menu, and the header buttons.
        Item {
            width: stack.width
            height: 44

            Row {
                x: 14
                height: 42
                spacing: 8

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    radius: 11
                    color: PanelInk.raised
                    border.width: 0.5
                    border.color: PanelInk.hairline
                    Accessible.ignored: true

                    Text {
                        anchors.centerIn: parent
                        text: view.panel.context.firstName.charAt(0).toUpperCase()
                        color: Appearance.secondaryText
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.panel.context.firstName
                    textFormat: Text.PlainText
                    color: Appearance.text
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }

                Rectangle {
                    id: chip

                    anchors.verticalCenter: parent.verticalCenter
                    visible: view.panel.context.chip.length > 0
                    width: chipRow.implicitWidth + 17
                    height: 22
                    radius: 11
                    color: PanelInk.fill
                    border.width: 0.5
                    border.color: PanelInk.hairline
                    Accessible.role: Accessible.ButtonMenu
                    Accessible.name: view.panel.context.chip

                    Row {
                        id: chipRow

                        x: 9
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4

                        Text {
                            text: view.panel.context.chip
                            textFormat: Text.PlainText
                            color: Appearance.secondaryText
                            font.pixelSize: 12
                        }

                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            name: "chevron.down"
                            color: Appearance.secondaryText
                        }
                    }

                    TapHandler {
                        onTapped: chipMenu.popup(chip, 0, chip.height + 4)
                    }

                    Menu {
                        id: chipMenu

                        MenuItem {
                            text: "Settings…"
                            onTriggered: presenter.openPlace("settings")
                        }

                        MenuItem {
                            text: "Privacy Report"
                            onTriggered: presenter.openPlace("privacy")
                        }

                        MenuSeparator {}

                        MenuItem {
                            text: "Send Feedback…"
                            onTriggered: presenter.openPlace("feedback")
                        }

                        MenuItem {
                            text: "Email Support…"
                            onTriggered: presenter.openPlace("support")
                        }
                    }
                }
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 9
                height: 42
                spacing: 2

                Repeater {
                    model: [
                        { symbol: "square.and.pencil", title: "New Chat (Ctrl+N)", on: false },
                        { symbol: "clock", title: "History", on: false },
                        { symbol: view.state.pinned ? "pin.fill" : "pin", title: presenter.pinTitle(view.state.pinned), on: view.state.pinned },
                        { symbol: "arrow.up.left.and.arrow.down.right", title: "Open in Orvane", on: false }
                    ]

                    delegate: Item {
                        id: headerButton

                        required property var modelData
                        required property int index

                        anchors.verticalCenter: parent?.verticalCenter
                        width: 26
                        height: 26
                        scale: tap.pressed && !Appearance.reduceMotion ? 0.96 : 1
                        Accessible.role: Accessible.Button
                        Accessible.name: headerButton.modelData.title
                        ToolTip.visible: hover.hovered
                        ToolTip.text: headerButton.modelData.title
                        ToolTip.delay: 600

                        SymbolImage {
                            anchors.centerIn: parent
                            width: 15
                            height: 15
                            rotation: headerButton.modelData.symbol.startsWith("pin") ? 45 : 0
                            name: headerButton.modelData.symbol
                            color: headerButton.modelData.on ? Appearance.text : Appearance.secondaryText
                        }

                        HoverHandler {
                            id: hover
                        }

                        TapHandler {
                            id: tap

                            onTapped: {
                                switch (headerButton.index) {
                                case 0:
                                    presenter.newChat()
                                    break
                                case 1:
                                    historyMenu.popup(headerButton, 0, headerButton.height + 4)
                                    break
                                case 2:
                                    presenter.togglePin()
                                    break
                                default:
                                    presenter.openInOrvane()
                                }
                            }
                        }
                    }
                }
            }

            Popup {
                id: historyMenu

                function popup(anchor: Item, px: real, py: real) {
                    const at = anchor.mapToItem(historyMenu.parent, px, py)
                    historyMenu.x = Math.min(at.x, view.width - historyMenu.implicitWidth - 8)
                    historyMenu.y = at.y
                    historyMenu.open()
                }

                padding: 4

                Column {
                    Label {
                        visible: presenter.history.length === 0
                        padding: 8
                        text: "No conversations yet"
                        color: Appearance.secondaryText
                    }

                    Repeater {
                        model: presenter.history

                        delegate: ItemDelegate {
                            required property var modelData

                            width: 260
                            text: modelData.title
                            onClicked: {
                                historyMenu.close()
                                presenter.showRun(modelData.id)
                            }
                        }
                    }
                }
            }
        }

        // The request block: what a request is sent with, the field, add and send.
        Item {
            width: stack.width
            height: block.height

            // Files dropped on the request block are attached.
            DropArea {
                anchors.fill: block
                enabled: presenter.agentAvailable
                onDropped: drop => {
                    if (drop.hasUrls) {
                        presenter.attach(drop.urls)
                        drop.accept()
                    }
                }
            }

            Rectangle {
                id: block

                x: 10
                width: parent.width - 20
                height: blockColumn.implicitHeight
                radius: 14
                color: Appearance.dark ? Qt.rgba(1, 1, 1, 0.055) : Qt.rgba(1, 1, 1, 0.55)
                border.width: 0.5
                border.color: Appearance.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.07)

                Column {
                    id: blockColumn

                    x: 12
                    width: parent.width - 22
                    topPadding: 11
                    bottomPadding: 11
                    spacing: 0

                    // What a request is sent with.
                    Row {
                        height: 22
                        spacing: 7

                        Repeater {
                            model: view.contextRow.chips ?? []

                            delegate: Row {
                                id: contextChip

                                required property var modelData

                                height: 22
                                spacing: 7

                                Rectangle {
                                    height: 22
                                    width: chipContent.implicitWidth + 5 + (contextChip.modelData.kind === "mac" ? 8 : 6)
                                    radius: 11
                                    color: PanelInk.fill
                                    border.width: 0.5
                                    border.color: PanelInk.hairline

                                    Row {
                                        id: chipContent

                                        x: 5
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 5

                                        Item {
                                            width: 14
                                            height: 14
                                            anchors.verticalCenter: parent.verticalCenter

                                            FileThumbnail {
                                                anchors.fill: parent
                                                visible: contextChip.modelData.kind === "file"
                                                path: contextChip.modelData.kind === "file" ? contextChip.modelData.iconPath : ""
                                                size: 14
                                                style: "icon"
                                            }

                                            SymbolImage {
                                                anchors.fill: parent
                                                visible: contextChip.modelData.kind !== "file"
                                                name: contextChip.modelData.kind === "mac" ? "desktopcomputer" : "app"
                                                color: Appearance.secondaryText
                                            }
                                        }

                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: Math.min(implicitWidth, 150)
                                            text: contextChip.modelData.title
                                            textFormat: Text.PlainText
                                            elide: Text.ElideMiddle
                                            color: Appearance.text
                                            opacity: 0.9
                                            font.pixelSize: 12
                                        }

                                        Item {
                                            visible: contextChip.modelData.kind !== "mac"
                                            width: 12
                                            height: 12
                                            anchors.verticalCenter: parent.verticalCenter
                                            Accessible.role: Accessible.Button
                                            Accessible.name: "Remove " + contextChip.modelData.title

                                            SymbolImage {
                                                anchors.centerIn: parent
                                                width: 7.5
                                                height: 7.5
                                                name: "xmark"
                                                color: Appearance.secondaryText
                                            }

                                            TapHandler {
                                                onTapped: contextChip.modelData.kind === "attachment" ? presenter.dropAttachment()
                                                                                                       : presenter.dropFile(contextChip.modelData.file)
                                            }
                                        }
                                    }
                                }

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: text.length > 0
                                    text: contextChip.modelData.note
                                    color: Appearance.tertiaryText
                                    font.pixelSize: 12
                                }
                            }
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: text.length > 0
                            text: view.contextRow.more ?? ""
                            color: Appearance.tertiaryText
                            font.pixelSize: 12
                        }
                    }

                    Item {
                        width: 1
                        height: 14
                    }

                    // The field: up to three lines, then it scrolls.
                    Flickable {
                        id: fieldScroller

                        width: blockColumn.width
                        height: Math.max(20, Math.min(field.contentHeight, field.font.pixelSize * 1.25 * 3))
                        contentHeight: field.contentHeight
                        clip: true
                        interactive: field.contentHeight > height

                        TextEdit {
                            id: field

                            objectName: "field"
                            width: fieldScroller.width
                            text: view.state.text
                            enabled: presenter.fieldEnabled
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            color: Appearance.text
                            selectionColor: Appearance.accent
                            font.pixelSize: 16
                            focus: true
                            Accessible.role: Accessible.EditableText
                            Accessible.name: "Ask Orvane"
                            onTextChanged: presenter.type(field.text)
                            onCursorRectangleChanged: {
                                if (cursorRectangle.y + cursorRectangle.height > fieldScroller.contentY + fieldScroller.height)
                                    fieldScroller.contentY = cursorRectangle.y + cursorRectangle.height - fieldScroller.height
                                else if (cursorRectangle.y < fieldScroller.contentY)
                                    fieldScroller.contentY = cursorRectangle.y
                            }
                            Keys.onPressed: event => {
                                if (event.key === Qt.Key_Return && (event.modifiers & Qt.ShiftModifier))
                                    return
                                if (presenter.key(event.key, event.modifiers, event.text))
                                    event.accepted = true
                            }

                            Text {
                                objectName: "placeholder"
                                anchors.fill: parent
                                visible: field.text.length === 0
                                text: presenter.placeholder
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Appearance.tertiaryText
                                font: field.font
                            }
                        }
                    }

                    Item {
                        width: 1
                        height: 22
                    }

                    // Add on the left, send or stop on the right.
                    Item {
                        width: blockColumn.width
                        height: 28

                        Rectangle {
                            objectName: "addFile"
                            width: 28
                            height: 28
                            radius: 14
                            enabled: presenter.agentAvailable
                            opacity: enabled ? 1 : 0.5
                            color: PanelInk.fill
                            border.width: 0.5
                            border.color: PanelInk.hairline
                            Accessible.role: Accessible.Button
                            Accessible.name: "Add file"
                            ToolTip.visible: plusHover.hovered
                            ToolTip.text: "Add file"
                            ToolTip.delay: 600

                            SymbolImage {
                                anchors.centerIn: parent
                                width: 12
                                height: 12
                                name: "plus"
                                color: Appearance.secondaryText
                            }

                            HoverHandler {
                                id: plusHover
                            }

                            // The window's chooser: while it has the keyboard the panel stays up.
                            TapHandler {
                                onTapped: view.panel.chooseFiles()
                            }
                        }

                        Rectangle {
                            id: send

                            objectName: "send"
                            readonly property bool working: presenter.sendWorking
                            readonly property bool usable: send.working || (presenter.agentAvailable && view.state.hasWords)

                            anchors.right: parent.right
                            width: 28
                            height: 28
                            radius: 14
                            color: "white"
                            opacity: send.usable ? 1 : 0.55
                            Accessible.role: Accessible.Button
                            Accessible.name: send.working ? "Stop" : "Ask"
                            ToolTip.visible: sendHover.hovered
                            ToolTip.text: send.working ? "Stop (Esc)" : "Ask (Return)"
                            ToolTip.delay: 600

                            Rectangle {
                                anchors.fill: parent
                                anchors.topMargin: 1
                                z: -1
                                radius: 14
                                color: Qt.rgba(0, 0, 0, 0.18)
                                scale: 1.06
                            }

                            SymbolImage {
                                anchors.centerIn: parent
                                width: 12
                                height: 12
                                name: "arrow.up"
                                color: "black"
                                opacity: send.working ? 0 : 1
                                scale: send.working ? 0.5 : 1
                            }

                            SymbolImage {
                                anchors.centerIn: parent
                                width: 9
                                height: 9
                                name: "stop.fill"
                                color: "black"
                                opacity: send.working ? 1 : 0
                                scale: send.working ? 1 : 0.5
                            }

                            HoverHandler {
                                id: sendHover
                            }

                            TapHandler {
                                enabled: send.usable
                                onTapped: send.working ? presenter.stop() : presenter.send()
                            }
                        }
                    }
                }
            }
        }

        // The lower area: the lists and footer, or the run; it scrolls past its budget.
        Flickable {
            id: lowerScroller

            width: stack.width
            height: view.belowHeight > view.maxBelow ? view.maxBelow : view.belowHeight
            contentHeight: lower.implicitHeight + (view.belowHeight > view.maxBelow ? 28 : 0)
            interactive: view.belowHeight > view.maxBelow
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Behavior on height {
                enabled: view.keyed

                NumberAnimation {
                    duration: presenter.motionDuration("content", Motion.reduceMotion)
                    easing: presenter.motionEasing("content", Motion.reduceMotion)
                }
            }

            Column {
                id: lower

                width: lowerScroller.width

                // Lists and footer, which give way to the run.
                PanelSwap {
                    id: listsSwap

                    width: lower.width
                    presenter: presenter
                    kind: "receipt"
                    shown: !view.showsRun

                    Column {
                        id: lists

                        width: lower.width
                        onHeightChanged: if (!view.showsRun) presenter.listHeight = height

                        PanelUnavailableLine {
                            objectName: "unavailableLine"
                            width: lists.width
                            visible: view.list.kind === "unavailable"
                            line: view.panel.unavailable
                            onSettingsRequested: address => presenter.openSettings(address)
                        }

                        Column {
                            x: 10
                            width: lists.width - 20
                            visible: view.list.kind !== "unavailable" || rows.count > 0

                            Item {
                                width: parent.width
                                height: 13 + 12 + 8

                                Text {
                                    objectName: "listTitle"
                                    x: 8
                                    y: 12
                                    text: view.list.title ?? ""
                                    color: Appearance.secondaryText
                                    font.pixelSize: 11
                                }

                                Row {
                                    anchors.right: parent.right
                                    anchors.rightMargin: 8
                                    y: 12
                                    spacing: 3
                                    visible: (view.list.trailing ?? "").length > 0
                                    Accessible.role: Accessible.Button
                                    Accessible.name: view.list.trailing ?? ""

                                    Text {
                                        text: view.list.trailing ?? ""
                                        color: Appearance.tertiaryText
                                        font.pixelSize: 11
                                    }

                                    Text {
                                        text: "Ctrl+Y"
                                        color: Appearance.tertiaryText
                                        font.pixelSize: 11
                                    }

                                    TapHandler {
                                        onTapped: presenter.toggleList()
                                    }
                                }
                            }

                            Text {
                                x: 8
                                height: 42
                                visible: rows.count === 0 && text.length > 0
                                verticalAlignment: Text.AlignVCenter
                                text: view.list.empty ?? ""
                                color: Appearance.secondaryText
                                font.pixelSize: 11
                            }

                            Column {
                                width: parent.width
                                spacing: 1

                                Repeater {
                                    id: rows

                                    model: view.panel.rows

                                    delegate: PanelRowView {
                                        required property var modelData
                                        required property int index

                                        width: parent?.width ?? 0
                                        row: modelData
                                        lit: index === view.list.lit
                                        // Found files, recent downloads: drag out and the file menu.
                                        dragsFile: view.list.kind === "search" || view.list.kind === "recents" || view.list.kind === "unavailable"
                                        hasFileMenu: dragsFile
                                        onHovered: if (view.list.kind !== "search" && view.list.kind !== "unavailable") presenter.light(index)
                                        onChosen: presenter.choose(index)
                                        onFileChosen: (action, code) => view.panel.fileAt(file, code)
                                    }
                                }
                            }
                        }

                        // Footer: the summon shortcut and where data goes.
                        Item {
                            width: lists.width
                            height: 18 + 13 + 11

                            Row {
                                x: 18
                                y: 13
                                height: 18
                                spacing: 4
                                visible: view.panel.shape.shortcut.length > 0

                                Repeater {
                                    model: presenter.keycaps(view.panel.shape.shortcut)

                                    delegate: PanelKeycap {
                                        required property string modelData

                                        key: modelData
                                        minWidth: 20
                                        implicitHeight: 18
                                    }
                                }

                                Text {
                                    leftPadding: 5
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "to summon anywhere"
                                    color: Appearance.tertiaryText
                                    font.pixelSize: 11
                                }
                            }

                            Row {
                                anchors.right: parent.right
                                anchors.rightMargin: 18
                                y: 13
                                height: 18
                                spacing: 4

                                SymbolImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 9.5
                                    height: 9.5
                                    name: "lock"
                                    color: Appearance.tertiaryText
                                }

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "On-device · What leaves is in Privacy"
                                    color: Appearance.tertiaryText
                                    font.pixelSize: 11
                                }
                            }
                        }
                    }
                }

                // The run the panel follows: one state of it at a time, each piece coming and going
                // as its kind says.
                PanelSwap {
                    id: runArea

                    width: lower.width
                    presenter: presenter
                    kind: "receipt"
                    shown: view.showsRun

                    PanelRunArea {
                        id: runAreaView

                        width: runArea.width
                        presenter: view.panel.runArea
                        onRemoveAllButtonChanged: view.panel.noteRemoveAll(runAreaView.removeAllButton)
                        Component.onCompleted: view.panel.noteRemoveAll(runAreaView.removeAllButton)
                    }
                }
            }
        }

        // The row that opens a long answer in the main window.
        PanelSwap {
            id: moreRow

            width: stack.width
            presenter: presenter
            kind: "fade"
            shown: view.showsMore

            Item {
                width: moreRow.width
                implicitHeight: 46

                PanelPillButton {
                    objectName: "moreButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    y: 8
                    title: "Open in Orvane"
                    style: "quiet"
                    symbol: "arrow.up.left.and.arrow.down.right"
                    onClicked: presenter.openInOrvane()
                }
            }
        }
    }

    // The fade at the foot of a scrolling lower area.
    Rectangle {
        x: 0
        y: lowerScroller.y + lowerScroller.height - 28
        width: view.width
        height: 28
        visible: lowerScroller.interactive
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "transparent"
            }
            GradientStop {
                position: 1
                color: view.color
            }
        }
    }
}
