pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The request field: a capsule with the orb (regular size), the attached files as chips, the typed
// request, and a round send button beside it that turns into Stop while a run is under way. Return
// sends only when the request can be sent and nothing runs; the field never clears the text itself.
// With `attachments` given (a list of file URLs, null for none), files dropped on the capsule are
// attached and a chip takes one away: the new list leaves as `attachmentsEdited`, for the owner to keep.
Item {
    id: promptBar

    property alias text: field.text
    property string placeholder: ""
    property bool isRunning: false
    property bool compact: false
    // Why the agent cannot run; empty when it can.
    property string unavailable: ""
    // The attached files (file URLs); null: the field takes no files and shows no chips.
    property var attachments: null
    readonly property int attachmentCount: promptBar.attachments ? promptBar.attachments.length : 0
    // A drag of files is over the capsule.
    readonly property bool dropping: drop.containsDrag
    property alias fieldFocus: field.focus

    readonly property bool canSend: PromptRules.canSend(field.text, unavailable)
    readonly property real capsuleHeight: compact ? 40 : 56

    signal sendRequested()
    signal stopRequested()
    signal attachmentsEdited(var files)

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
            spacing: Spacing.group

            OrbView {
                id: orb
                visible: !promptBar.compact
                size: 26
                activity: "idle"
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }

            AttachmentChips {
                id: chips
                anchors.verticalCenter: parent.verticalCenter
                visible: promptBar.attachmentCount > 0
                files: promptBar.attachments ? promptBar.attachments : []
                shown: 2
                onEdited: files => promptBar.attachmentsEdited(files)
            }

            TextField {
                id: field
                width: parent.width - (orb.visible ? orb.width + 14 : 0) - (chips.visible ? chips.width + 14 : 0)
                anchors.verticalCenter: parent.verticalCenter
                enabled: promptBar.unavailable.length === 0
                placeholderText: PromptRules.prompt(promptBar.placeholder, promptBar.attachmentCount, promptBar.unavailable)
                placeholderTextColor: Appearance.tertiaryText
                color: Appearance.text
                font.family: Appearance.fontFamily
                font.pixelSize: promptBar.compact ? TextStyle.title3 : 20
                background: null
                // The typed words glide to and from other places that show the same request.
                Travel.request: field.text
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

    // Files dropped on the capsule join the attachments, each once and only while it exists.
    DropArea {
        id: drop
        anchors.fill: capsule
        enabled: promptBar.attachments !== null && promptBar.unavailable.length === 0
        keys: ["text/uri-list"]
        onDropped: event => {
            const added = RequestListing.acceptedFiles(event.urls, promptBar.attachments);
            if (added.length === 0) {
                event.accepted = false;
                return;
            }
            event.acceptProposedAction();
            promptBar.attachmentsEdited(Array.from(promptBar.attachments).concat(added));
        }
    }

    Rectangle {
        anchors.fill: capsule
        radius: height / 2
        visible: promptBar.dropping
        color: "transparent"
        border.width: 2
        border.color: Appearance.accent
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
        ToolTip.text: promptBar.isRunning ? "Stop (Ctrl+.)" : "Send"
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

        FocusRing {
            controlRadius: send.width / 2
        }

        Shortcut {
            sequence: "Ctrl+."
            enabled: promptBar.isRunning
            onActivated: promptBar.stopRequested()
        }
    }
}
