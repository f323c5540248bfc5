pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// Where downloads came from: the first four places.
Column {
    id: section

    property HomePageState home

    spacing: 12
    HomeSectionHeader {
        width: parent.width
        title: qsTr("Downloaded from")
        detail: section.home ? section.home.sourcesDetail : ""
        seeAll: section.home ? section.home.sourcesSeeAll : false
        onSeeAllClicked: section.home.go({ "case": "sources" })
    }
    Grid {
        id: sourceGrid
        width: parent.width
        columns: 4
        columnSpacing: 12
        rowSpacing: 12
        Repeater {
            model: section.home ? section.home.sources : []
            HomeCard {
                required property var modelData
                width: (sourceGrid.width - 3 * 12) / 4
                implicitHeight: 148
                symbol: modelData.key === "email" ? "paperplane" : "arrow.down.circle"
                title: modelData.name
                figure: modelData.count
                unit: ""
                line: modelData.bytes
                samples: modelData.samples
                onClicked: section.home.go({ "case": "source", "key": modelData.key, "name": modelData.name })
            }
        }
    }
}
