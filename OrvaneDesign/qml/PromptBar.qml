pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The request field: a capsule with the orb (regular size), the typed request, and a round send
// button beside it that turns into Stop while a run is under way. Return sends only when the request
// can be sent and nothing runs; the field never clears the text itself.
Item {
    id: promptBar

    property alias text: field.text
    property string placeholder: ""
    property bool isRunning: false
    property bool compact: false
    // Why the agent cannot run; empty when it can.
    property string unavailable: ""
    property int attachmentCount: 0
    property alias fieldFocus: field.focus

    readonly property bool canSend: PromptRules.canSend(field.text, unavailable)
    readonly property real capsuleHeight: compact ? 40 : 56

    signal sendRequested()
    signal stopRequested()

    function takeFocus(): void {
        field.forceActiveFocus();
    }

    implicitHeight: capsuleHeight
    implicitWidth: 480

    Item {
        id: capsule
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: send.left
        anchors.rightMargin: promptBar.compact ? 8 : 12

        DrawnSurface {
            anchors.fill: parent
            radius: height / 2
        }

        Row {
            anchors.fill: parent
            anchors.leftMargin: promptBar.compact ? 14 : 18
            anchors.rightMargin: promptBar.compact ? 14 : 18
            spacing: 14

            OrbView {
                visible: !promptBar.compact
                size: 26
                activity: "idle"
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }

            TextField {
                id: field
                width: parent.width - (promptBar.compact ? 0 : 26 + 14)
                anchors.verticalCenter: parent.verticalCenter
                enabled: promptBar.unavailable.length === 0
                placeholderText: PromptRules.prompt(promptBar.placeholder, promptBar.attachmentCount, promptBar.unavailable)
                placeholderTextColor: Appearance.tertiaryText
                color: Appearance.text
                font.family: Appearance.fontFamily
                font.pixelSize: promptBar.compact ? TextStyle.title3 : 20
                background: null
                leftPadding: 0
                rightPadding: 0
                Accessible.name: placeholderText
                onAccepted: {
                    if (!promptBar.isRunning && promptBar.canSend)
                        promptBar.sendRequested();
                }
            }
        }
    }

    RoundButton {
        id: send
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: promptBar.capsuleHeight - 16
        height: width
        enabled: promptBar.isRunning || promptBar.canSend
        opacity: enabled ? 1 : 0.45
        Accessible.name: promptBar.isRunning ? "Stop" : "Send"
        ToolTip.visible: hovered
        ToolTip.text: promptBar.isRunning ? "Stop (⌘.)" : "Send"
        onClicked: promptBar.isRunning ? promptBar.stopRequested() : promptBar.sendRequested()

        background: Rectangle {
            radius: width / 2
            color: send.down ? Qt.darker(Appearance.accent, 1.15) : Appearance.accent
        }

        contentItem: SymbolImage {
            name: promptBar.isRunning ? "stop.fill" : "arrow.up"
            pointSize: promptBar.compact ? 15 : 20
            color: Appearance.accentText
        }

        Shortcut {
            sequence: "Ctrl+."
            enabled: promptBar.isRunning
            onActivated: promptBar.stopRequested()
        }
    }
}
