pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The sources of an answer as a wrapping row of chips (`items` from `WorldCards.answerSources`). A chip
// opens its page only when it came from the run's receipt and the host offers `openPage`.
FlowLayout {
    id: chips

    property var items: []
    readonly property ReplyActionsValue actions: chips.PageContext.replyActions

    spacing: 6
    lineSpacing: 6
    visible: chips.items.length > 0
    Accessible.role: Accessible.Grouping
    Accessible.name: chips.items.length === 1 ? "Source" : "Sources"

    Repeater {
        model: chips.items

        AbstractButton {
            id: chip

            required property var modelData
            readonly property bool opens: chip.modelData.opens && chips.actions.offers("openPage")

            implicitWidth: chip.contentItem.implicitWidth
            implicitHeight: chip.contentItem.implicitHeight
            enabled: chip.opens
            focusPolicy: chip.opens ? Qt.StrongFocus : Qt.NoFocus
            // Only a chip that may open calls the host, however the click came.
            onClicked: if (chip.opens) chips.actions.openPage(chip.modelData.address)
            background: null
            contentItem: SourceChip {
                symbol: chip.modelData.symbol
                source: chip.modelData.title
                detail: chip.modelData.detail
                link: chip.modelData.address
                opacity: chip.down ? 0.7 : 1
            }
            Accessible.role: chip.opens ? Accessible.Button : Accessible.StaticText
            Accessible.name: chip.modelData.detail.length > 0 ? chip.modelData.title + ", " + chip.modelData.detail
                                                              : chip.modelData.title
            Accessible.description: chip.opens ? "Opens the page" : ""
        }
    }
}
