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
            model: section.home ? section.home.sources : []
            SourceCard {
                required property var modelData
                width: (sourceGrid.width - 3 * sourceGrid.columnSpacing) / 4
                name: modelData.name
                symbol: FileBlocks.sourceSymbol(modelData.key)
                count: modelData.count
                bytes: modelData.bytes
                samples: modelData.samples
                onClicked: section.home.goToSource(modelData.key, modelData.name)
            }
        }
    }
}
