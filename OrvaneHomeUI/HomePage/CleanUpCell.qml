import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// One cell of the clean-up section: a smart list's card, the rebuildable card, or a grey placeholder
// while the section is read.
Item {
    id: cell

    // The cell's row: { id, cell, card } for a list's card or a placeholder, { id, cell, figure, unit,
    // names, help, sentence } for the rebuildable space.
    required property var model
    property HomePageState home
    readonly property bool placeholder: model.cell === "placeholder"

    objectName: "cleanup." + model.id
    // The linter of this Qt version cannot see attached types' properties.
    // qmllint disable
    HomeFrames.name: "cleanup." + model.id
    // qmllint enable
    implicitWidth: 240
    implicitHeight: 164
    Accessible.ignored: placeholder

    // Each cell makes the one view it shows: a list's card, the placeholder, or the rebuildable card
    // (under the placeholder's see-through veil, no list's card shows through).
    Loader {
        anchors.fill: parent
        sourceComponent: cell.model.cell === "list" ? listCard
                       : cell.placeholder ? placeholder
                       : cell.model.cell === "rebuildable" ? rebuildableCard : null
    }

    // The views read this file's ids; ComponentBehavior: Bound, which would let qmllint see that, breaks
    // components made by a Loader on Qt 6.4. The linter of this Qt version cannot see attached types'
    // properties either (PageContext).
    // qmllint disable
    Component {
        id: listCard

        CleanUpCardView {
            objectName: "listCard"
            cleanUp: cell.model.card || ({ list: "forgottenDownloads", count: 0, bytes: 0, samples: [],
                                               detail: "", isPartial: false, figureNote: "" })
            enabled: !cell.placeholder
            activeFocusOnTab: enabled && visible
            Accessible.ignored: cell.placeholder
            onClicked: if (cell.home && !cell.placeholder) cell.home.goToList(cell.model.card.list)
        }
    }

    Component {
        id: placeholder

        HomePlaceholder { }
    }

    Component {
        id: rebuildableCard

        RebuildableCard {
            objectName: "rebuildableCard"
            // Its request is for the agent: where no agent can be asked, its only road would be the Storage
            // page, which sends the person back to Clean Up here, so the card only tells.
            acts: PageContext.asksOrvane
            activeFocusOnTab: visible && acts
            figure: cell.model.figure || ""
            unit: cell.model.unit || ""
            names: cell.model.names || ""
            help: cell.model.help || ""
            // The request's words glide between the card and the request field that shows them.
            Travel.request: cell.model.sentence || ""
            onClicked: if (cell.home) cell.home.askFreeSpace()
        }
    }
    // qmllint enable
}
