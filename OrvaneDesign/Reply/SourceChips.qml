pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The sources of an answer as a wrapping row of chips (`items` from `WorldCards.answerSources`, or a list
// model with the same roles). A chip opens its page only when it came from the run's receipt and the
// host offers `openPage`.
FlowLayout {
    id: chips

    property var items: []
    // An array (or a list from C++) has a length; a model has none.
    readonly property bool itemsAreArray: typeof items.length === "number"
    readonly property int count: chipRepeater.count
    readonly property ReplyActionsValue actions: chips.PageContext.replyActions

    spacing: Spacing.close
    lineSpacing: 6
    visible: chips.count > 0
    Accessible.role: Accessible.Grouping
    Accessible.name: chips.count === 1 ? "Source" : "Sources"

    Repeater {
        id: chipRepeater

        model: chips.items

        AbstractButton {
            id: chip

            required property int index
            // A model's row (its roles, each told when it changes), or the array's entry.
            required property var model
            readonly property var entry: chips.itemsAreArray ? chips.items[index] : chip.model
            readonly property bool opens: chip.entry.opens && chips.actions.offers("openPage")

            implicitWidth: chip.contentItem.implicitWidth
            implicitHeight: chip.contentItem.implicitHeight
            enabled: chip.opens
            focusPolicy: chip.opens ? Qt.StrongFocus : Qt.NoFocus
            // Only a chip that may open calls the host, however the click came.
            onClicked: if (chip.opens) chips.actions.openPage(chip.entry.address)
            background: null
            contentItem: SourceChip {
                symbol: chip.entry.symbol
                source: chip.entry.title
                detail: chip.entry.detail
                link: chip.entry.address
                opacity: chip.down ? 0.7 : 1
            }
            Accessible.role: chip.opens ? Accessible.Button : Accessible.StaticText
            Accessible.name: chip.entry.detail.length > 0 ? chip.entry.title + ", " + chip.entry.detail
                                                              : chip.entry.title
            Accessible.description: chip.opens ? "Opens the page" : ""
        }
    }
}
