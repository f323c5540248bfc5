pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// One turn of the agent page's thread: where the run came from, the owner's request and, a moment
// later for a new turn, the run's card. Found in the run model by id; while the page is hidden the turn
// keeps showing what it showed last. A run the model no longer holds shows nothing.
Item {
    id: turn

    required property RunModel model
    required property string runID
    property bool showsSteps: false
    // The newest turn's minimum height, so the thread's bottom edge puts its top at the top.
    property real minimumHeight: 0
    readonly property real naturalHeight: held.hasState ? stack.implicitHeight + 28 : 0

    implicitHeight: Math.max(naturalHeight, minimumHeight)
    visible: held.hasState

    HeldTurn {
        id: held
        model: turn.model
        runID: turn.runID
        pageShown: turn.PageContext.pageShowing ? turn.PageContext.pageShowing.isShown : true
        home: turn.PageContext.filesHome
    }

    TurnView {
        id: stack
        y: 14
        width: turn.width
        model: turn.model
        held: held
        showsSteps: turn.showsSteps
    }
}
