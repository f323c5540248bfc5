pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// The "Balance the Load" button of the Health page's heading: it opens the flow's popover and starts a
// check when the flow is idle. Whether the popover shows and where the flow stands live in the shared
// model, so every other way of showing the flow stays in step with this one. Closing the popover returns
// a finished flow to idle, keeps found choices for the next press and leaves a reading or work to finish.
SurfaceButton {
    id: button

    required property BalanceModel model
    required property ProcessLook look
    // The symbol alone; the words still serve as hover help and as the spoken name.
    property bool compact: false

    objectName: "balanceButton"
    text: button.compact ? "" : "Balance the Load"
    symbol: "scalemass"
    prominent: true
    large: true
    implicitWidth: button.compact ? button.implicitHeight + 10
                                  : Math.max(96, button.contentItem.implicitWidth + button.leftPadding
                                                 + button.rightPadding)
    leftPadding: button.compact ? 0 : 20
    rightPadding: button.compact ? 0 : 20
    Accessible.name: "Balance the Load"
    ToolTip.visible: button.hovered
    ToolTip.delay: 600
    ToolTip.text: "Balance the Load"

    onClicked: {
        button.model.presented = true
        if (button.model.phaseName === "idle")
            button.model.startCheck()
    }

    Component.onCompleted: if (button.model.presented) popover.open()

    Connections {
        target: button.model

        function onPresentedChanged() {
            if (button.model.presented) {
                popover.open()
                return
            }
            popover.close()
            // The model itself leaves a reading, a question or work in progress alone.
            if (button.model.phaseName !== "found")
                button.model.reset()
        }
    }

    Popup {
        id: popover

        objectName: "balancePopover"
        // Below the button, its trailing edge on the button's, kept inside the window.
        x: button.width - popover.width
        y: button.height + 6
        width: 420 + 2 * 16
        padding: Spacing.card
        margins: Spacing.standard
        modal: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onClosed: button.model.presented = false

        // Opaque under its glass: the page must not show through the list of what to change.
        background: SolidSurface {
            radius: 14
        }

        contentItem: BalanceView {
            model: button.model
            look: button.look
            compact: false
        }
    }
}
