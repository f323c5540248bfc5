pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The content of the sheet that asks before a run removes items: the run's approval card, inset, 520
// points wide, its answer handed to the run model. The host presents and dismisses the sheet.
Item {
    id: sheet

    required property RemovalSheetState state

    implicitWidth: 520
    width: 520
    implicitHeight: card.implicitHeight + 40
    // Drawn into a layer of its own, so the card's layers stay steady while the sheet moves.
    layer.enabled: true

    QuestionCard {
        id: card

        objectName: "removal.card"
        x: 20
        y: 20
        width: sheet.width - 40
        visible: sheet.state.hasQuestion
        enabled: !sheet.state.answered
        model: sheet.state.card
        onConfirmed: sheet.state.confirm()
        onCancelled: sheet.state.cancel()
    }
}
