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
            model: section.home ? section.home.libraryCardRows : []
            LibraryCard {
                id: card

                // The card's row, by kind: its figures change in place as a summary arrives.
                required property var model
                objectName: "library." + model.kind
                // The linter of this Qt version cannot see attached types' properties.
                // qmllint disable
                HomeFrames.name: "library." + model.kind
                // qmllint enable
                kind: model.kind
                count: model.count
                bytes: model.bytes
                samples: model.samples
                share: model.share
                enabled: !model.placeholder
                // The figures a placeholder hid were never seen: the first ones shown take their place
                // without rolling from them (a row tells its placeholder's end last: HomePageState).
                rolls: !model.placeholder
                activeFocusOnTab: enabled
                Accessible.ignored: model.placeholder
                onClicked: section.home.goToKind(card.model.kind)

                // Made only while the card's figures are not known: a later start shows the kept ones.
                Repeater {
                    model: card.model.placeholder ? 1 : 0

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
