pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// The library by kind: one card per kind with its count, size and share of the library.
Column {
    id: section

    property HomePageState home

    spacing: Spacing.row
    SectionHeader {
        width: parent.width
        title: qsTr("Library")
    }
    CardRows {
        width: parent.width
        minimum: 320
        maximum: 6
        spacing: Spacing.row
        keepsRows: true
        key: 0
        Repeater {
            model: section.home ? section.home.libraryCards : []
            LibraryCard {
                id: card

                required property var modelData
                objectName: "library." + modelData.kind
                // The linter of this Qt version cannot see attached types' properties.
                // qmllint disable
                HomeFrames.name: "library." + modelData.kind
                // qmllint enable
                kind: modelData.kind
                count: modelData.count
                bytes: modelData.bytes
                samples: modelData.samples
                share: modelData.share
                enabled: !modelData.placeholder
                activeFocusOnTab: enabled
                Accessible.ignored: modelData.placeholder
                onClicked: section.home.goToKind(modelData.kind)

                // Made only while the card's figures are not known: a later start shows the kept ones.
                Repeater {
                    model: card.modelData.placeholder ? 1 : 0

                    HomePlaceholder {
                        // Over the whole card, padding included.
                        x: -card.padding
                        y: -card.padding
                        width: card.width
                        height: card.height
                    }
                }
            }
        }
    }
}
