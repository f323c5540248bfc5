pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// The library by kind: one card per kind with its count, size and share.
Column {
    id: section

    property HomePageState home

    spacing: 12
    HomeSectionHeader { width: parent.width; title: qsTr("Library") }
    CardRows {
        width: parent.width
        minimum: 320
        maximum: 6
        spacing: 12
        keepsRows: true
        key: 0
        Repeater {
            model: section.home ? section.home.libraryCards : []
            HomeCard {
                required property var modelData
                objectName: "library." + modelData.kind
                // The linter of this Qt version cannot see attached types' properties.
                // qmllint disable
                HomeFrames.name: "library." + modelData.kind
                // qmllint enable
                symbol: modelData.symbol
                title: modelData.title
                figure: modelData.count
                unit: ""
                line: modelData.bytes
                samples: modelData.samples
                share: modelData.share
                placeholder: modelData.placeholder
                onClicked: section.home.go({ "case": "kind", "kind": modelData.kind })
            }
        }
    }
}
