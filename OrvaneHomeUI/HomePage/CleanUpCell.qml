pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// One cell of the clean-up section: a smart list's card, the rebuildable card, or a grey placeholder
// while the section is read.
Item {
    id: cell

    required property var modelData
    property HomePageState home
    readonly property bool placeholder: modelData.cell === "placeholder"

    objectName: "cleanup." + modelData.id
    // The linter of this Qt version cannot see attached types' properties.
    // qmllint disable
    HomeFrames.name: "cleanup." + modelData.id
    // qmllint enable
    implicitWidth: 240
    implicitHeight: 164
    Accessible.ignored: placeholder

    CleanUpCardView {
        objectName: "listCard"
        anchors.fill: parent
        // Only a list's own card: the placeholder's veil is see-through glass.
        visible: cell.modelData.cell === "list"
        cleanUp: cell.modelData.card || ({ list: "forgottenDownloads", count: 0, bytes: 0, samples: [],
                                           detail: "", isPartial: false, figureNote: "" })
        enabled: !cell.placeholder
        activeFocusOnTab: enabled && visible
        Accessible.ignored: cell.placeholder
        onClicked: if (cell.home && !cell.placeholder) cell.home.goToList(cell.modelData.card.list)
    }

    HomePlaceholder {
        anchors.fill: parent
        visible: cell.placeholder
    }

    RebuildableCard {
        objectName: "rebuildableCard"
        anchors.fill: parent
        visible: cell.modelData.cell === "rebuildable"
        // Its request is for the agent: where no agent can be asked, its only road would be the Storage
        // page, which sends the person back to Clean Up here, so the card only tells.
        // qmllint disable
        acts: PageContext.asksOrvane
        // qmllint enable
        activeFocusOnTab: visible && acts
        figure: cell.modelData.figure || ""
        unit: cell.modelData.unit || ""
        names: cell.modelData.names || ""
        help: cell.modelData.help || ""
        // The request's words glide between the card and the request field that shows them.
        Travel.request: cell.modelData.sentence || ""
        onClicked: if (cell.home) cell.home.askFreeSpace()
    }
}
