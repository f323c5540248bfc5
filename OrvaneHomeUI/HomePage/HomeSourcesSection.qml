pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// Where downloads came from: the first four places, four to a row.
Column {
    id: section

    property HomePageState home

    spacing: Spacing.row
    SectionHeader {
        width: parent.width
        title: qsTr("Downloaded from")
        detail: section.home ? section.home.sourcesDetail : ""
        hasSeeAll: section.home ? section.home.sourcesSeeAll : false
        onSeeAll: section.home.goToSources()
    }
    Grid {
        id: sourceGrid
        objectName: "sourceCards"
        width: parent.width
        columns: 4
        columnSpacing: Spacing.row
        rowSpacing: Spacing.row
        Repeater {
            model: section.home ? section.home.sourceRows : []
            SourceCard {
                id: source

                // The card's row, by the place's key: its figures change in place as a reading goes on.
                required property var model
                objectName: "source." + model.key
                width: (sourceGrid.width - 3 * sourceGrid.columnSpacing) / 4
                name: model.name
                symbol: FileBlocks.sourceSymbol(model.key)
                count: model.count
                bytes: model.bytes
                samples: model.samples
                onClicked: section.home.goToSource(source.model.key, source.model.name)
            }
        }
    }
}
