pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// "Balance the load on this Mac" in the Health page's heading: it asks the agent to balance (with `run`)
// or starts Balance the Load's own check (with `model`), and its mark shows the work once it has gone on
// for 0.3 s and a check mark for 1.6 s after a balancing that ended well. While the work goes on it takes
// no presses; while it waits for the user's answer it is not busy, and the answer itself is given in the
// reply under the heading.
SurfaceButton {
    id: button

    property BalanceModel model: null
    property BalanceRun run: null

    readonly property bool busy: button.run !== null ? button.run.busy
                                 : button.model !== null
                                   && (button.model.phaseName === "reading" || button.model.phaseName === "working")

    objectName: "balance"
    text: "Balance the load on this computer"
    symbol: mark.state === "working" ? "circle.dotted"
          : mark.state === "done" ? "checkmark.circle.fill" : "gauge.with.dots.needle.33percent"
    large: true
    enabled: button.run !== null ? !button.run.isWorking : button.model !== null && !button.model.isBusy
    Accessible.description: "Moves your heavy background work onto the efficiency cores, and asks before quitting apps you aren't using."

    BalanceMark {
        id: mark

        busy: button.busy
        reduceMotion: Appearance.reduceMotion
    }

    Connections {
        target: button.model

        function onPhaseChanged() {
            if (button.model.phaseName === "done")
                mark.succeeded()
        }
    }

    Connections {
        target: button.run

        function onSucceeded() {
            mark.succeeded()
        }
    }

    onClicked: {
        if (button.run !== null) {
            button.run.ask()
            return
        }
        const phase = button.model.phaseName
        if (phase === "idle" || phase === "nothing" || phase === "done")
            button.model.startCheck()
    }
}
